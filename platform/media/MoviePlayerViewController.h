#pragma once
// The full-screen screen of a movie player: its view is the player's view, and it offers the two landscape
// orientations (subclasses may answer otherwise). The screen is shown with
// presentMoviePlayerViewControllerAnimated and taken away with dismissMoviePlayerViewControllerAnimated (or
// any dismissal): once it has left the screen for good (dismissed, not merely covered by something presented
// over it) its player stops, finishing with UserExited unless it had finished already. The console's `stop`
// and `back` on a presented player screen call leave(): the player stops at once, then the screen goes.
//
// Subclasses override viewDidLoad, viewDidAppear, viewDidUnload and the rotation answers; they call the base
// first (viewDidDisappear too, which does the stop above). Main thread only.

#include "uikit/ViewController.h"

#include <cstdint>
#include <string>

namespace media {

class MoviePlayerController;

class MoviePlayerViewController : public ui::ViewController {
public:
    MoviePlayerViewController();
    ~MoviePlayerViewController() override;

    // The screen of a new player of the address (see MoviePlayerController::initWithContentURL).
    ns::Ref<MoviePlayerViewController> initWithContentURL(const std::string& address);
    const ns::Ref<MoviePlayerController>& moviePlayer() const { return m_moviePlayer; }

    // What a person's Done does: stops the player (UserExited) and dismisses the screen when it is presented.
    void leave();

    void loadView() override;
    void viewDidDisappear(bool animated) override;
    bool shouldAutorotate() override { return true; }
    std::uint32_t supportedInterfaceOrientations() override;
    bool shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation orientation) override;

private:
    ns::Ref<MoviePlayerController> m_moviePlayer;
};

// Presents the movie-player screen over the presenter, animated, as the platform shows a movie screen: the
// player is put in full-screen mode and the screen's view is loaded (viewDidLoad runs) at once. The opener sends
// prepareToPlay to its moviePlayer afterwards.
void presentMoviePlayerViewControllerAnimated(ui::ViewController& presenter, const ns::Ref<MoviePlayerViewController>& screen);
// Dismisses the movie-player screen the presenter shows (called on the screen itself, it dismisses itself).
void dismissMoviePlayerViewControllerAnimated(ui::ViewController& presenter);

} // namespace media
