#pragma once
// What the two player screens share: a movie-player screen whose video never starts by itself but only when
// the screen's pre-roll advert step is over (or its time-out passed). A playback error closes the screen
// with the message "Network problem" (shown once); a movie that played to its end closes the screen too.
// A segment of a segment list (index 0 or more) that played to its end tells the screen's delegate the next
// index, so that the opener can play the next segment; a segment the user left, or one that failed, chains
// nothing, so a segmented video can always be left.
//
// The screen observes its own movie player's finish, state and load-state notifications from the time its
// view loads; every registration goes with the screen. The subclasses run the advert step with their advert
// client and hold their own delegate (not retained). Landscape only. Main thread only.

#include "media/MoviePlayerViewController.h"
#include "player/PlayerAdvertStep.h"

#include <cstdint>
#include <string>

namespace ns {
class Notification;
}

class PlayerVideoBaseViewController : public media::MoviePlayerViewController {
public:
    ~PlayerVideoBaseViewController() override;

    // The position of the played address in the opener's segment list: -1 for a single address, 0 when
    // the opener never sets it. Read only when the playback stops, so it may be set after presenting.
    std::int64_t playerVideoIndex() const { return m_playerVideoIndex; }
    void setPlayerVideoIndex(std::int64_t index) { m_playerVideoIndex = index; }
    // Set by a playback error for the rest of the screen's life (cleared when the view loads); while set,
    // no advert is asked for.
    bool playbackStoppedAfterError() const { return m_playbackStoppedAfterError; }

    // A system alert with the strings-table captions of the title and message and one cancel button
    // "Continue" (its caption), no delegate.
    void showPopupWithTitle(const std::string& title, const std::string& message);

    // Handlers of the movie player's notifications.
    void playbackDidFinish(const ns::Notification& notification);
    void playbackStateDidChange(const ns::Notification& notification);
    void loadStateDidChange(const ns::Notification& notification);

    void viewDidLoad() override;
    bool shouldAutorotate() override { return true; }
    // Landscape left and right.
    std::uint32_t supportedInterfaceOrientations() override;
    bool shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation orientation) override;

protected:
    // The subclasses' initWithContentURL: the base set-up, answering the screen as its own class.
    template <class Screen>
    ns::Ref<Screen> initScreenWithContentURL(const std::string& address)
    {
        return MoviePlayerViewController::initWithContentURL(address) ? self<Screen>() : nullptr;
    }
    // Tells the delegate, when there is one, that the segment ended and which index comes next.
    virtual void tellPlaybackEnded(std::int64_t nextIndex) = 0;

    // Starts (again) waiting for the advert client; when it has not answered within the time-out, the
    // movie plays.
    void beginAdvertStep();
    // The advert client answered; false when the time-out already ended the step (the answer is then
    // ignored: the movie plays already).
    [[nodiscard]] bool takeAdvertAnswer();
    // The advert step ends without an advert to show, or the user is done with it: the movie plays.
    void endAdvertStep();
    void playMovie();
    void pauseMovie();

private:
    void observeMoviePlayer();
    void dismissScreen();

    std::int64_t m_playerVideoIndex = 0;
    bool m_playbackStoppedAfterError = false;
    PlayerAdvertStep m_advertStep;
};
