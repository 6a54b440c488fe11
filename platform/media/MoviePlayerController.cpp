/*
 * Drives one movie's playback on the main thread. startReading builds a MovieReader whose
 * callbacks, called from the reading thread, are posted through onMainThread to didOpen,
 * didDeliver, didWaitForData and didFinish, and each of these ignores reports once the playback
 * has finished. The PlaybackClock and MovieFrameStore are shared with the reader: play and pause
 * run or hold the clock and then tell the reader through clockDidChange, and the view's frame
 * comes from the store at the clock's position. finish records the reason first, holds the clock,
 * drops the reader and only then posts its notifications.
 */
#include "media/MoviePlayerController.h"

#include "foundation/FlatDictionary.h"
#include "foundation/NotificationCenter.h"
#include "foundation/PathText.h"
#include "foundation/RunLoop.h"
#include "media/MovieFrameStore.h"
#include "media/MoviePlayerView.h"
#include "media/MovieReader.h"
#include "media/PlaybackClock.h"
#include "uikit/Screen.h"

#include <cmath>
#include <cstdio>

namespace media {

namespace {

// Runs a report of the reading thread on the main thread, while the player lives.
template <class Report>
void onMainThread(const ns::Weak<MoviePlayerController>& player, Report report)
{
    // The weak capture drops a report that arrives after the player is gone, instead of calling
    // into a freed object.
    ns::RunLoop::main()->post([player, report = std::move(report)] {
        if (auto strong = player.lock())
            report(*strong);
    });
}

} // namespace

std::string movieTimeText(double seconds)
{
    // NaN, infinities and negatives show as 0:00, and fractions are dropped: 3725.9 gives 3725, so
    // "1:02:05"; 75 gives "1:15".
    const long long whole = std::isfinite(seconds) && seconds > 0 ? static_cast<long long>(std::floor(seconds)) : 0;
    char text[32];
    if (whole >= 3600)
        std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", whole / 3600, whole / 60 % 60, whole % 60);
    else
        std::snprintf(text, sizeof text, "%lld:%02lld", whole / 60, whole % 60);
    return text;
}

MoviePlayerController::MoviePlayerController()
    : m_clock(std::make_shared<PlaybackClock>())
    , m_frames(std::make_shared<MovieFrameStore>())
{
}

MoviePlayerController::~MoviePlayerController() = default;

ns::Ref<MoviePlayerController> MoviePlayerController::initWithContentURL(const std::string& address)
{
    m_contentURL = address;
    return self<MoviePlayerController>();
}

std::string MoviePlayerController::contentName() const
{
    // The query and fragment are cut at the first "?" or "#" before the last path component is
    // taken, so "a/clip.mp4?x=1" yields the name from "a/clip.mp4".
    const std::string path = m_contentURL.substr(0, m_contentURL.find_first_of("?#"));
    return ns::lastPathComponent(path);
}

void MoviePlayerController::prepareToPlay()
{
    // Opening happens at most once; a finished player is never reopened.
    if (m_prepared || m_finishReason)
        return;
    m_prepared = true;
    startReading();
}

void MoviePlayerController::startReading()
{
    // The callbacks hold the player weakly, so the reader never keeps it alive.
    const ns::Weak<MoviePlayerController> weak = self<MoviePlayerController>();
    MovieReader::Events events;
    events.opened = [weak](double duration, ui::Size naturalSize) {
        onMainThread(weak, [duration, naturalSize](MoviePlayerController& player) { player.didOpen(duration, naturalSize); });
    };
    events.delivered = [weak](double playableDuration) {
        onMainThread(weak, [playableDuration](MoviePlayerController& player) { player.didDeliver(playableDuration); });
    };
    events.waiting = [weak](bool waiting) {
        onMainThread(weak, [waiting](MoviePlayerController& player) { player.didWaitForData(waiting); });
    };
    events.finished = [weak](MovieReader::End end, double endPosition) {
        // Every end other than Completed reports as PlaybackError.
        const auto reason = end == MovieReader::End::Completed ? MovieFinishReason::PlaybackEnded : MovieFinishReason::PlaybackError;
        onMainThread(weak, [reason, endPosition](MoviePlayerController& player) { player.didFinish(reason, endPosition); });
    };
    m_reader = std::make_unique<MovieReader>(m_contentURL, m_clock, m_frames, std::move(events), kNetworkTimeLimitSeconds);
    // A reader that cannot start finishes the playback at once; with no end position the clock
    // holds where it stands.
    if (!m_reader->start())
        finish(MovieFinishReason::PlaybackError, std::nullopt);
}

void MoviePlayerController::play()
{
    if (m_finishReason)
        return;
    if (!m_prepared)
        prepareToPlay();
    // prepareToPlay can finish the playback on the spot when the reader fails to start, so this is
    // checked again.
    if (m_finishReason)
        return;
    // Before the first packet has been read, the request is remembered and didOpen starts playing.
    if (m_loadState == kMovieLoadStateUnknown) {
        m_playWhenLoaded = true;
        return;
    }
    startPlaying();
}

void MoviePlayerController::startPlaying()
{
    if (m_playbackState == MoviePlaybackState::Playing)
        return;
    // The clock runs before the reader is told, so the reader paces against a running clock.
    m_clock->run();
    if (m_reader)
        m_reader->clockDidChange();
    setPlaybackState(MoviePlaybackState::Playing);
}

void MoviePlayerController::pause()
{
    // Cleared even while opening, so a pause cancels a play asked for before loading.
    m_playWhenLoaded = false;
    if (m_finishReason || m_playbackState != MoviePlaybackState::Playing)
        return;
    m_clock->hold();
    if (m_reader)
        m_reader->clockDidChange();
    setPlaybackState(MoviePlaybackState::Paused);
}

void MoviePlayerController::stop()
{
    // A player that was never prepared posts no finish notification.
    if (!m_prepared || m_finishReason)
        return;
    finish(MovieFinishReason::UserExited, std::nullopt);
}

void MoviePlayerController::setFullscreen(bool fullscreen, bool animated)
{
    m_fullscreen = fullscreen;
}

double MoviePlayerController::currentPlaybackTime() const
{
    return m_clock->position();
}

ns::Ref<ui::View> MoviePlayerController::view()
{
    if (!m_view)
        m_view = ns::alloc<MoviePlayerView>()->initWithPlayer(self<MoviePlayerController>(), ui::Screen::mainScreen().bounds());
    return m_view;
}

std::optional<MovieFrame> MoviePlayerController::frameAtCurrentTime() const
{
    return m_frames->frameAt(m_clock->position());
}

void MoviePlayerController::didOpen(double duration, ui::Size naturalSize)
{
    if (m_finishReason)
        return;
    m_duration = duration;
    m_naturalSize = naturalSize;
    // A handler may stop the player, or let it go: keep it for the rest of this report.
    const auto keep = self<MoviePlayerController>();
    setLoadState(kMovieLoadStatePlayable | kMovieLoadStatePlaythroughOK);
    // A handler of the load-state notification may have stopped the player, so the finish is
    // checked again before playing.
    if (!m_finishReason && (m_shouldAutoplay || m_playWhenLoaded))
        startPlaying();
}

void MoviePlayerController::didDeliver(double playableDuration)
{
    if (m_finishReason)
        return;
    // The playable duration only grows; a smaller report leaves it as it was.
    m_playableDuration = std::max(m_playableDuration, playableDuration);
    viewNeedsDisplay();
}

void MoviePlayerController::didWaitForData(bool waiting)
{
    if (m_finishReason)
        return;
    // Leaving the stall puts back the same bits didOpen set.
    setLoadState(waiting ? kMovieLoadStateStalled : kMovieLoadStatePlayable | kMovieLoadStatePlaythroughOK);
}

void MoviePlayerController::didFinish(MovieFinishReason reason, double endPosition)
{
    if (m_finishReason)
        return;
    finish(reason, endPosition);
}

void MoviePlayerController::finish(MovieFinishReason reason, std::optional<double> endPosition)
{
    // Notification handlers may release the player; this reference keeps it alive until both posts
    // are done.
    const auto keep = self<MoviePlayerController>();
    m_finishReason = reason;
    m_playWhenLoaded = false;
    // Without an end position (stop, a failed start) the position stays where the clock stands.
    m_clock->holdAt(endPosition.value_or(m_clock->position()));
    // The reading thread has nothing more to do: it ends here (a blocking read is cancelled).
    m_reader = nullptr;
    // Set directly rather than through setPlaybackState, so no state notification goes out before
    // the finish notification.
    m_playbackState = MoviePlaybackState::Stopped;
    viewNeedsDisplay();
    auto& center = ns::NotificationCenter::defaultCenter();
    ns::Dictionary userInfo;
    userInfo[kMoviePlayerPlaybackDidFinishReasonUserInfoKey] = static_cast<std::int64_t>(reason);
    center.postNotificationName(kMoviePlayerPlaybackDidFinishNotification, keep, std::move(userInfo));
    center.postNotificationName(kMoviePlayerPlaybackStateDidChangeNotification, keep);
}

void MoviePlayerController::setPlaybackState(MoviePlaybackState state)
{
    if (m_playbackState == state)
        return;
    m_playbackState = state;
    showAndPost(kMoviePlayerPlaybackStateDidChangeNotification);
}

void MoviePlayerController::setLoadState(unsigned loadState)
{
    if (m_loadState == loadState)
        return;
    m_loadState = loadState;
    showAndPost(kMoviePlayerLoadStateDidChangeNotification);
}

void MoviePlayerController::showAndPost(const char* notification)
{
    viewNeedsDisplay();
    const auto keep = self<MoviePlayerController>();
    ns::NotificationCenter::defaultCenter().postNotificationName(notification, keep);
}

void MoviePlayerController::viewNeedsDisplay()
{
    // Before view() has been called there is nothing to redraw.
    if (m_view)
        m_view->playerDidChange();
}

} // namespace media
