#pragma once
// Shared by the player screens' tests: the local services in process (their advert service answering as
// the test chooses, their clips as the videos), the online parameters as an earlier refresh left them, a
// 320 x 480 window whose root screen opens the player screens as the openers do, a delegate of both screens
// that writes what it is told, and steps that drive a screen through its advert step and its playback with
// the manual clock.

#include "localservices/AdvertService.h"
#include "localservices/LocalServices.h"
#include "player/PlayerVideoAdViewDelegate.h"
#include "player/PlayerVideoBaseViewController.h"
#include "player/PlayerVideoViewDelegate.h"
#include "stage/ServicesWindowFixture.h"
#include "uikit/ViewController.h"
#include "uikit/Window.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace player_testing {

// The two screens, as the openers choose them.
enum class PlayerClass { Interstitial, FullScreenAdvert };
std::string playerClassName(PlayerClass playerClass);

// A delegate of both screens: "view N" for the interstitial screen's report, "ad N" for the other's.
class PlayerVideoJournal : public ns::Object, public PlayerVideoViewDelegate, public PlayerVideoAdViewDelegate {
public:
    void PlayerVideoViewPlaybackEnded(std::int64_t nextIndex) override { journal.push_back("view " + std::to_string(nextIndex)); }
    void PlayerVideoAdViewPlaybackEnded(std::int64_t nextIndex) override { journal.push_back("ad " + std::to_string(nextIndex)); }

    std::vector<std::string> journal;
};

class PlayerVideoScreenFixture : public testing_support::ServicesWindowFixture {
protected:
    // What the advert service answers for every id: "fill", "nofill", "failing" or "silent".
    void setAdvertAnswer(const std::string& answer);
    // The online parameters, as the analytics client finds them at their first use in the test.
    void setOnlineParameters(const std::map<std::string, std::string>& parameters);

    // A clip of the local services ("film.mp4"), and an address of theirs that answers 404.
    std::string clipAddress(const std::string& name) const;
    std::string deadAddress() const;

    // Opens a screen from the root screen as the openers do and lets its presentation finish: the screen
    // has appeared and begun its advert step.
    ns::Ref<PlayerVideoBaseViewController> open(PlayerClass playerClass, const std::string& address,
        std::int64_t index = 0, const ns::Ref<ns::Object>& delegate = nullptr);
    // Lets an animated transition (a presentation, a dismissal) finish.
    void finishTransition();

    // The asks of that format ("interstitial", "fullscreen") the advert service recorded.
    std::vector<localservices::AdvertService::Ask> asks(const std::string& format);
    bool waitForAsks(const std::string& format, std::size_t count);

    bool waitUntilLoaded(const PlayerVideoBaseViewController& screen);
    bool waitUntilPlaying(const PlayerVideoBaseViewController& screen);
    static bool isPlaying(const PlayerVideoBaseViewController& screen);
    // Moves the clock on, a second at a time, until the movie has finished.
    bool playToEnd(const PlayerVideoBaseViewController& screen);

};

} // namespace player_testing
