#pragma once
// What the movie player's tests share: the test clips (as files, served over loopback HTTP with byte ranges, or
// let through only as far as the test says), a record of the notifications a player posts, and steps that drive
// it with the manual clock.

#include "support/HTTPTestServer.h"
#include "support/MainLoopFixture.h"

#include "foundation/NotificationCenter.h"
#include "media/MoviePlayerController.h"
#include "uikit/View.h"

#include <atomic>
#include <cstddef>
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
    // The clip over HTTP, as a slow line brings it: its bytes come only as far as letThrough allows (none at
    // first); the rest waits, the connection open, until the test lets it through (or ends).
    std::string gatedClipURL(const std::string& name);
    void letThrough(std::size_t bytes) { m_letThrough = bytes; }
    // How many of the clip's first bytes hold its packets up to the packet `index` (0 for the first, in the
    // order they are read).
    static std::size_t bytesThroughPacket(const std::string& name, int index);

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
    // The texts a view reads as, element by element.
    static std::vector<std::string> textsOf(const ns::Ref<ui::View>& view);
    // The number a test clip's frame shows; nothing when it reads as no number.
    static std::optional<int> numberShown(const media::MovieFrame& frame);

private:
    // Whether held connections stay open: until the test ends, before the server goes.
    std::atomic<bool> m_holding { true };
    std::atomic<std::size_t> m_letThrough { 0 };

protected:
    testing_support::HTTPTestServer server;

private:
    std::shared_ptr<PlayerJournal> m_journal = std::make_shared<PlayerJournal>();
    std::vector<ns::NotificationCenter::Observation> m_observations;
};

} // namespace media_testing
