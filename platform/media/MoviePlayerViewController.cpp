#include "media/MoviePlayerViewController.h"

#include "media/MoviePlayerController.h"
#include "uikit/View.h"

namespace media {

MoviePlayerViewController::MoviePlayerViewController() = default;
MoviePlayerViewController::~MoviePlayerViewController() = default;

ns::Ref<MoviePlayerViewController> MoviePlayerViewController::initWithContentURL(const std::string& address)
{
    init();
    m_moviePlayer = ns::alloc<MoviePlayerController>()->initWithContentURL(address);
    return self<MoviePlayerViewController>();
}

void MoviePlayerViewController::leave()
{
    // Hold the screen: its presenter lets it go on the dismissal.
    const auto keep = self<MoviePlayerViewController>();
    if (m_moviePlayer)
        m_moviePlayer->stop();
    if (presentingViewController())
        dismissViewControllerAnimated(true);
}

void MoviePlayerViewController::loadView()
{
    if (m_moviePlayer)
        setView(m_moviePlayer->view());
    else
        ui::ViewController::loadView();
}

void MoviePlayerViewController::viewDidDisappear(bool animated)
{
    ui::ViewController::viewDidDisappear(animated);
    // Gone for good, not merely covered by a screen presented over it: the playback ends with the screen.
    if (!presentingViewController() && m_moviePlayer)
        m_moviePlayer->stop();
}

std::uint32_t MoviePlayerViewController::supportedInterfaceOrientations()
{
    return ui::InterfaceOrientationMask::Landscape;
}

bool MoviePlayerViewController::shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation orientation)
{
    return orientation == ui::InterfaceOrientation::LandscapeLeft || orientation == ui::InterfaceOrientation::LandscapeRight;
}

void presentMoviePlayerViewControllerAnimated(ui::ViewController& presenter, const ns::Ref<MoviePlayerViewController>& screen)
{
    if (!screen)
        return;
    if (const auto& player = screen->moviePlayer())
        player->setFullscreen(true, true);
    // The screen's set-up (viewDidLoad) runs now, before the opener prepares the player, even where no window
    // shows the presentation.
    screen->view();
    presenter.presentViewController(screen, true);
}

void dismissMoviePlayerViewControllerAnimated(ui::ViewController& presenter)
{
    presenter.dismissViewControllerAnimated(true);
}

} // namespace media
