#pragma once
// What the movie player's tests share: the test clips (as files, or served over loopback HTTP with byte
// ranges), a record of the notifications a player posts, and steps that drive it with the manual clock.

#include "support/HTTPTestServer.h"
#include "support/MainLoopFixture.h"

#include "foundation/NotificationCenter.h"
#include "media/MoviePlayerController.h"

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace media_testing {

// The notifications one player posted, in order, and what the player showed when each arrived.
struct PlayerJournal {
    std::vector<media::MovieFinishReason> finishes;
    std::vector<media::MoviePlaybackState> states;
    std::vector<unsigned> loadStates;
    // Every notification's name, in the order posted.
    std::vector<std::string> names;
};

class MoviePlayerFixture : public testing_support::MainLoopFixture {
protected:
    MoviePlayerFixture();
    ~MoviePlayerFixture() override;

    // The clip's file ("clip-10s.mp4") and the bytes in it.
    static std::string clipPath(const std::string& name);
    static std::string clipBytes(const std::string& name);
    // The clip over HTTP, served with byte ranges at /clips/<name>.
    std::string clipURL(const std::string& name);
    // A movie over HTTP whose server sends the film clip's first bytes and then holds the connection open
    // until the client goes away (or the test ends).
    std::string hangingMovieURL();

    // A player of the address whose notifications are kept in journal().
    ns::Ref<media::MoviePlayerController> makePlayer(const std::string& address);
    // Keeps the player's notifications in journal().
    void watch(const ns::Ref<media::MoviePlayerController>& player);
    const PlayerJournal& journal() const { return *m_journal; }

    // Prepares (autoplay on) and spins until it plays.
    bool startPlaying(media::MoviePlayerController& player);
    // Moves the clock on, then spins until the player has handed over its packets up to the position (or has
    // finished), so that what it shows is the frame at the position.
    bool playFor(media::MoviePlayerController& player, double seconds);
    bool spinUntilFinished(media::MoviePlayerController& player);
    // Runs what the main loop has to do now, and what that posts in turn.
    static void runPendingWork();
    // The number a test clip's frame shows; nothing when it reads as no number.
    static std::optional<int> numberShown(const media::MovieFrame& frame);

private:
    // Whether held connections stay open: until the test ends, before the server goes.
    std::atomic<bool> m_holding { true };

protected:
    testing_support::HTTPTestServer server;

private:
    std::shared_ptr<PlayerJournal> m_journal = std::make_shared<PlayerJournal>();
    std::vector<ns::NotificationCenter::Observation> m_observations;
};

} // namespace media_testing
