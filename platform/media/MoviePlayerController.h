#pragma once
// The movie player: plays the video at a content address (http:// or https://, file://, or a plain path)
// for real. prepareToPlay opens the address on a reading thread of the player's own (an HTTP open may
// block), reads the container's streams and duration, and reads the first packets; the load state then
// becomes playable (posted as the load-state notification the moment the first packet has been read). With
// shouldAutoplay (the default) the player then plays; without, it waits for play().
//
// Playing reads the packets paced by their timestamps against ns::Clock: a packet is read, held until the
// playback position reaches its time, handed over, and the next one is read. The position follows the clock
// while playing (under a manual clock a ten-second clip plays in no wall time) and stands still while paused.
// It never passes the packets read: when the data comes slower than the movie plays, the position waits at the
// end of what has come, and while a read waits for its bytes there the load state is Stalled (posted as the
// load-state notification; the view then says "加载中..."). Once the data is ahead of the position again the
// load state is playable again (posted too) and the position goes on from where it waited. The view shows
// the video frame at the position, decoded only when a picture of the screen is drawn.
//
// The playback finishes exactly once, with the finish notification carrying its reason under
// kMoviePlayerPlaybackDidFinishReasonUserInfoKey (an integer, MovieFinishReason):
// - PlaybackEnded when the position reaches the end of the stream, which it does only once the last packet
//   has been read and handed over;
// - PlaybackError when the address cannot be opened (or is not an http, https or file address), is not
//   media (an HTML page, a few bytes), or breaks off before its end (a truncated file, a connection cut); an
//   HTTP open or read that stalls fails after kNetworkTimeLimitSeconds of real time;
// - UserExited when stop() is called (by a screen, or by the console's `stop` / `back` on a presented
//   player screen).
// A finished player is Stopped and stays finished: play() and prepareToPlay() do nothing afterwards. On a
// finish the state is Stopped first, then the finish notification is posted, then the state notification
// (so a handler of either can read finishReason()).
//
// Every notification's object is the player; all of them, and every change a caller can see, happen on the
// main thread. Main thread only. The reading ends with the player: destroying the player cancels a blocking
// open or read and waits until its reading thread has left it (the thread then waits for the next player's
// reading), and nothing the reading left behind calls into the freed player. At the application's end,
// ReadingThreads::shutdown() ends every reading: see there what it leaves of a player still playing.

#include "foundation/Object.h"
#include "media/MovieFrame.h"
#include "uikit/Geometry.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace ui {
class View;
}

namespace media {

class MovieFrameStore;
class MoviePlayerView;
class MovieReader;
class PlaybackClock;

enum class MoviePlaybackState : std::int64_t {
    Stopped = 0,
    Playing = 1,
    Paused = 2,
    Interrupted = 3,
    SeekingForward = 4,
    SeekingBackward = 5,
};

// Load state bits.
inline constexpr unsigned kMovieLoadStateUnknown = 0;
inline constexpr unsigned kMovieLoadStatePlayable = 1;
inline constexpr unsigned kMovieLoadStatePlaythroughOK = 2;
inline constexpr unsigned kMovieLoadStateStalled = 4;

enum class MovieFinishReason : std::int64_t {
    PlaybackEnded = 0,
    PlaybackError = 1,
    UserExited = 2,
};

// Notification names; the object of each is the MoviePlayerController.
inline constexpr const char* kMoviePlayerPlaybackDidFinishNotification = "media.MoviePlayerPlaybackDidFinish";
inline constexpr const char* kMoviePlayerPlaybackStateDidChangeNotification = "media.MoviePlayerPlaybackStateDidChange";
inline constexpr const char* kMoviePlayerLoadStateDidChangeNotification = "media.MoviePlayerLoadStateDidChange";
// The finish notification's user-info key: the MovieFinishReason as an integer.
inline constexpr const char* kMoviePlayerPlaybackDidFinishReasonUserInfoKey = "MoviePlayerPlaybackDidFinishReasonUserInfoKey";

// "m:ss" (and "h:mm:ss" from an hour on) of a span in seconds, as the player shows positions and durations.
std::string movieTimeText(double seconds);

class MoviePlayerController : public ns::Object {
public:
    // Real seconds an HTTP open, or one read, may stall before the playback fails.
    static constexpr double kNetworkTimeLimitSeconds = 20;

    MoviePlayerController();
    ~MoviePlayerController() override;

    // The player of the address; nothing is opened before prepareToPlay().
    ns::Ref<MoviePlayerController> initWithContentURL(const std::string& address);
    const std::string& contentURL() const { return m_contentURL; }
    // The movie's title as the app gave it, which the view shows; empty when none was given (the view then
    // shows none: an address is nothing a person is shown).
    const std::string& title() const { return m_title; }
    void setTitle(std::string title) { m_title = std::move(title); }
    // The last path component of the address, without its query or fragment: what the picture reads as at
    // the console, as any picture reads as its file name.
    std::string contentName() const;

    // Starts opening the address on the reading thread; a second call, or one after the finish, does nothing.
    void prepareToPlay();
    // Plays from the position (prepares first when that was not done; a play asked for while the address
    // opens starts once the first packet has been read).
    void play();
    // Stands the position still; play() goes on from there.
    void pause();
    // Ends the playback with UserExited (nothing happens when it has finished already, or was never prepared).
    void stop();

    MoviePlaybackState playbackState() const { return m_playbackState; }
    // The kMovieLoadState... bits.
    unsigned loadState() const { return m_loadState; }
    bool shouldAutoplay() const { return m_shouldAutoplay; }
    void setShouldAutoplay(bool autoplay) { m_shouldAutoplay = autoplay; }
    bool isFullscreen() const { return m_fullscreen; }
    void setFullscreen(bool fullscreen, bool animated);

    // Seconds the movie lasts; 0 until it is known.
    double duration() const { return m_duration; }
    // The playback position in seconds (0 before playing; the end once ended).
    double currentPlaybackTime() const;
    // Seconds of the movie whose packets have been read and handed over so far.
    double playableDuration() const { return m_playableDuration; }
    // The video's frame size in pixels; zero until known (and for a movie without video).
    ui::Size naturalSize() const { return m_naturalSize; }
    // Whether the address is being opened: prepared, the first packet not read yet, not finished.
    bool isOpening() const { return m_prepared && m_loadState == kMovieLoadStateUnknown && !m_finishReason; }
    // Whether the position waits at the end of the data read for more to come (the load state is Stalled).
    bool isStalled() const { return (m_loadState & kMovieLoadStateStalled) != 0; }
    // Why the playback finished; nothing while it has not.
    std::optional<MovieFinishReason> finishReason() const { return m_finishReason; }

    // The player's view: the frame at the position, the position and duration, the title when one was
    // given, and the Done and play/pause controls. Made on first use.
    ns::Ref<ui::View> view();

    // The frame at the position, decoded now from the packets handed over so far: the last frame whose time
    // is not after the position. Nothing before the first video packet, or for a movie without video. What
    // the view draws when a picture of the screen is made.
    std::optional<MovieFrame> frameAtCurrentTime() const;

private:
    // The reading thread's reports, on the main thread.
    void didOpen(double duration, ui::Size naturalSize);
    void didDeliver(double playableDuration);
    void didWaitForData(bool waiting);
    void didFinish(MovieFinishReason reason, double endPosition);

    void startReading();
    void startPlaying();
    void setPlaybackState(MoviePlaybackState state);
    void setLoadState(unsigned loadState);
    // A state changed: the view shows it, and the notification is posted.
    void showAndPost(const char* notification);
    void finish(MovieFinishReason reason, std::optional<double> endPosition);
    void viewNeedsDisplay();

    std::string m_contentURL;
    std::string m_title;
    MoviePlaybackState m_playbackState = MoviePlaybackState::Stopped;
    unsigned m_loadState = kMovieLoadStateUnknown;
    bool m_shouldAutoplay = true;
    bool m_fullscreen = false;
    bool m_prepared = false;
    bool m_playWhenLoaded = false;
    double m_duration = 0;
    double m_playableDuration = 0;
    ui::Size m_naturalSize {};
    std::optional<MovieFinishReason> m_finishReason;
    ns::Ref<MoviePlayerView> m_view;

    std::shared_ptr<PlaybackClock> m_clock;
    std::shared_ptr<MovieFrameStore> m_frames;
    // Declared last: destroyed first, it stops the reading and waits for its thread to leave it before the
    // rest goes.
    std::unique_ptr<MovieReader> m_reader;
};

} // namespace media
