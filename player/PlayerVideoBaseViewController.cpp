/*
 * Drives a movie-player screen through its player's notifications and a pre-roll advert step. When
 * the view loads, autoplay is turned off and the screen registers for its own player's finish,
 * playback-state and load-state notifications; the destructor drops every registration. Finish
 * notifications close the screen on an error or a normal end. State changes chain the next segment
 * through the subclass's tellPlaybackEnded, and the load-state registration is dropped once a
 * state is known. The movie starts only through playMovie, which runs when the advert step ends,
 * when its answer is taken, or when its time-out fires.
 */
#include "player/PlayerVideoBaseViewController.h"

#include "foundation/Bundle.h"
#include "foundation/Notification.h"
#include "foundation/NotificationCenter.h"
#include "foundation/ObserveNotification.h"
#include "media/MoviePlayerController.h"
#include "uikit/AlertView.h"

#include <limits>
#include <utility>

namespace {

// These are keys into the strings table, not the text shown; showPopupWithTitle localizes each one
// before display.
constexpr const char* kPlaybackErrorTitle = "Network problem";
constexpr const char* kPlaybackErrorMessage = "Internet connection is not established or video is unaccessible.";
constexpr const char* kPopupButton = "Continue";

ns::Ref<media::MoviePlayerController> notifiedMoviePlayer(const ns::Notification& notification)
{
    return notification.object().asObject<media::MoviePlayerController>();
}

} // namespace

PlayerVideoBaseViewController::~PlayerVideoBaseViewController()
{
    // Removes every registration made for this screen, so no notification reaches it after it is
    // gone.
    ns::NotificationCenter::defaultCenter().removeObserver(this);
}

void PlayerVideoBaseViewController::viewDidLoad()
{
    MoviePlayerViewController::viewDidLoad();
    // Reset on each load, so a view reloaded after a memory warning can show the error popup again
    // and ask for adverts again.
    m_playbackStoppedAfterError = false;
    // Without this the video could start before the advert step ends; only playMovie starts it.
    moviePlayer()->setShouldAutoplay(false);
    observeMoviePlayer();
}

void PlayerVideoBaseViewController::observeMoviePlayer()
{
    auto& center = ns::NotificationCenter::defaultCenter();
    // A view loaded again after a memory warning must not register twice.
    center.removeObserver(this);
    const auto self = this->self<PlayerVideoBaseViewController>();
    // Passing the player filters each registration to this screen's own player, so notifications
    // from other players never reach the handlers.
    const ns::Value player(moviePlayer());
    ns::observeNotification(self, media::kMoviePlayerPlaybackDidFinishNotification, &PlayerVideoBaseViewController::playbackDidFinish, player);
    ns::observeNotification(self, media::kMoviePlayerPlaybackStateDidChangeNotification,
        &PlayerVideoBaseViewController::playbackStateDidChange, player);
    ns::observeNotification(self, media::kMoviePlayerLoadStateDidChangeNotification, &PlayerVideoBaseViewController::loadStateDidChange, player);
}

void PlayerVideoBaseViewController::showPopupWithTitle(const std::string& title, const std::string& message)
{
    auto alert = ns::alloc<ui::AlertView>()->initWithTitle(ns::localizedString(title), ns::localizedString(message),
        nullptr, ns::localizedString(kPopupButton), {});
    alert->show();
}

void PlayerVideoBaseViewController::playbackDidFinish(const ns::Notification& notification)
{
    auto player = notifiedMoviePlayer(notification);
    // The reason arrives as an integer in the user info and is compared with the enum's integer
    // values. Any other reason, such as the user leaving, closes nothing.
    const auto reason = notification.userInfo()[media::kMoviePlayerPlaybackDidFinishReasonUserInfoKey].integerValue();
    if (reason == std::int64_t(media::MovieFinishReason::PlaybackError)) {
        // The flag makes the popup appear at most once per view load, even when more error
        // notifications follow.
        if (!m_playbackStoppedAfterError)
            showPopupWithTitle(kPlaybackErrorTitle, kPlaybackErrorMessage);
        if (player)
            player->stop();
        m_playbackStoppedAfterError = true;
        dismissScreen();
    } else if (reason == std::int64_t(media::MovieFinishReason::PlaybackEnded)) {
        // The movie is over: the screen leaves, as a movie screen does, and the opener may show the next one.
        dismissScreen();
    }
    // Runs for every reason, including those that closed nothing.
    if (player)
        player->setFullscreen(false, true);
}

void PlayerVideoBaseViewController::playbackStateDidChange(const ns::Notification& notification)
{
    auto player = notifiedMoviePlayer(notification);
    // Only a stop counts; playing, paused and the other states are ignored.
    if (!player || player->playbackState() != media::MoviePlaybackState::Stopped)
        return;
    // Only a segment that played to its end chains the next one.
    if (player->finishReason() != media::MovieFinishReason::PlaybackEnded)
        return;
    // -1 marks a single address, and the maximum value is excluded so that adding one cannot
    // overflow. For example, index 2 tells the delegate 3, and index -1 tells it nothing.
    if (m_playerVideoIndex < 0 || m_playerVideoIndex == std::numeric_limits<std::int64_t>::max())
        return;
    tellPlaybackEnded(m_playerVideoIndex + 1);
}

void PlayerVideoBaseViewController::dismissScreen()
{
    // Dismissed by its presenter, so that whatever shows over the screen (an advert) goes with it.
    if (auto presenter = presentingViewController())
        media::dismissMoviePlayerViewControllerAnimated(*presenter);
}

void PlayerVideoBaseViewController::loadStateDidChange(const ns::Notification& notification)
{
    auto player = notifiedMoviePlayer(notification);
    // Only the load-state registration is dropped, after the first known state; finish and
    // playback-state notifications keep arriving.
    if (player && player->loadState() != media::kMovieLoadStateUnknown)
        ns::NotificationCenter::defaultCenter().removeObserver(this, media::kMoviePlayerLoadStateDidChangeNotification);
}

std::uint32_t PlayerVideoBaseViewController::supportedInterfaceOrientations()
{
    return ui::InterfaceOrientationMask::Landscape;
}

bool PlayerVideoBaseViewController::shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation orientation)
{
    // Portrait and upside-down answer false, matching the landscape mask.
    return orientation == ui::InterfaceOrientation::LandscapeRight || orientation == ui::InterfaceOrientation::LandscapeLeft;
}

void PlayerVideoBaseViewController::beginAdvertStep()
{
    // Held weakly, so a pending time-out neither keeps a closed screen alive nor plays its movie.
    const ns::Weak<PlayerVideoBaseViewController> weak = self<PlayerVideoBaseViewController>();
    m_advertStep.begin([weak] {
        if (auto screen = weak.lock())
            screen->playMovie();
    });
}

bool PlayerVideoBaseViewController::takeAdvertAnswer()
{
    // True only while the step is still waiting; when it is false the caller must not show its
    // advert.
    return m_advertStep.answer();
}

void PlayerVideoBaseViewController::endAdvertStep()
{
    (void)m_advertStep.answer();
    playMovie();
}

void PlayerVideoBaseViewController::playMovie()
{
    moviePlayer()->play();
}

void PlayerVideoBaseViewController::pauseMovie()
{
    moviePlayer()->pause();
}
