// The movie readers' threads are kept for the next reader: a player that ends hands its thread back, a few
// wait, and a thread handed back carries nothing of the reader before, however that reader was let go. At the
// application's end the shutdown ends every reading thread, lent or waiting, before it returns.

#include "MoviePlayerFixture.h"

#include "foundation/Thread.h"
#include "media/MoviePlayerController.h"
#include "media/ReadingThreads.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>

namespace {

using media::MovieFinishReason;
using media::MoviePlaybackState;
using media::ReadingThreads;

class ReadingThreadsTest : public media_testing::MoviePlayerFixture {
protected:
    static ReadingThreads& threads() { return ReadingThreads::shared(); }

    // The thread the next reader takes: one made to wait now.
    static ns::Ref<ns::Thread> nextReadersThread()
    {
        auto thread = threads().take();
        threads().giveBack(thread);
        return thread;
    }

    // Plays the clip through to its end; the player's finish notifications as they came.
    std::vector<MovieFinishReason> playThrough(const std::string& address)
    {
        const std::size_t before = journal().finishes.size();
        auto player = makePlayer(address);
        if (!startPlaying(*player))
            return {};
        advance(player->duration() + 1);
        if (!spinUntilFinished(*player))
            return {};
        return { journal().finishes.begin() + static_cast<std::ptrdiff_t>(before), journal().finishes.end() };
    }

    // The reading threads the operating system runs in this process now (by their name, which it keeps to
    // 15 bytes).
    static std::size_t readingThreadsRunning()
    {
        std::size_t running = 0;
        for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
            std::string name;
            std::getline(std::ifstream(task.path() / "comm"), name);
            running += name == std::string("media.MovieReader").substr(0, 15);
        }
        return running;
    }
};

TEST_F(ReadingThreadsTest, AFinishedPlayersThreadWaitsForTheNextAndOnlyAFewWait)
{
    EXPECT_EQ(threads().idleCount(), 0u);
    const auto ended = std::vector<MovieFinishReason> { MovieFinishReason::PlaybackEnded };
    EXPECT_EQ(playThrough(clipPath("segment-1.mp4")), ended);
    EXPECT_EQ(threads().idleCount(), 1u);
    const auto waiting = nextReadersThread();
    EXPECT_EQ(playThrough(clipURL("segment-2.mp4")), ended);
    EXPECT_EQ(threads().idleCount(), 1u);
    EXPECT_EQ(nextReadersThread(), waiting) << "the next player read on the same thread";

    std::vector<ns::Ref<media::MoviePlayerController>> players;
    for (const char* clip : { "segment-1.mp4", "segment-2.mp4", "segment-3.mp4", "film.mp4" })
        players.push_back(makePlayer(clipPath(clip)));
    for (const auto& player : players)
        ASSERT_TRUE(startPlaying(*player));
    EXPECT_EQ(threads().idleCount(), 0u);
    advance(5);
    ASSERT_TRUE(spinUntil([&] { return std::all_of(players.begin(), players.end(), [](const auto& p) { return p->finishReason().has_value(); }); }));
    EXPECT_EQ(threads().idleCount(), ReadingThreads::kIdleLimit);
}

TEST_F(ReadingThreadsTest, AThreadHandedBackCarriesNothingOfThePlayerBefore)
{
    struct Case {
        std::string what;
        std::string address;
        // Brings the player to the moment it is let go at; false when it did not get there.
        std::function<bool(media::MoviePlayerController&)> bringToMoment;
        std::size_t timersThen; // the reader's timers on the thread at that moment
    };
    const std::vector<Case> cases = {
        { "while its timer waits for the next packet", clipPath("clip-10s.mp4"),
            [&](media::MoviePlayerController& player) { return startPlaying(player) && playFor(player, 1.05); }, 1 },
        { "while its address hangs", hangingMovieURL(),
            [&](media::MoviePlayerController& player) {
                player.prepareToPlay();
                return spinUntil([&] { return server.requestsInProgress() == 1; }, "the request is under way");
            },
            0 },
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        const auto thread = nextReadersThread();
        auto player = makePlayer(test.address);
        ASSERT_TRUE(test.bringToMoment(*player));
        EXPECT_EQ(threads().idleCount(), 0u) << "the player reads on the thread that waited";
        // The reader may be handing packets over on its thread just then, its timer not yet set again: wait.
        EXPECT_TRUE(spinUntil([&] { return thread->runLoop()->timerCount() == test.timersThen; }, "the reader's timers"));
        const std::size_t notified = journal().names.size();
        player = nullptr;

        EXPECT_EQ(threads().idleCount(), 1u);
        EXPECT_EQ(thread->runLoop()->timerCount(), 0u);
        // The next player reads on the same thread, and hears only of itself.
        EXPECT_EQ(playThrough(clipPath("segment-3.mp4")), std::vector<MovieFinishReason> { MovieFinishReason::PlaybackEnded });
        EXPECT_EQ(nextReadersThread(), thread);
        EXPECT_EQ(journal().names.size() - notified, 4u) << "loaded, playing, finished, stopped";
    }
}

TEST_F(ReadingThreadsTest, TheShutdownEndsEveryReadingAndJoinsEveryThreadBeforeItReturns)
{
    EXPECT_EQ(readingThreadsRunning(), 0u);
    // A player playing, one whose address hangs, and a thread waiting for the next reader.
    auto playing = makePlayer(clipURL("clip-10s.mp4"));
    ASSERT_TRUE(startPlaying(*playing));
    ASSERT_TRUE(playFor(*playing, 2));
    auto hanging = makePlayer(hangingMovieURL());
    hanging->prepareToPlay();
    ASSERT_TRUE(spinUntil([&] { return server.requestsInProgress() == 1; }, "the request is under way"));
    threads().giveBack(threads().take());
    // Each thread names itself as it starts.
    ASSERT_TRUE(spinUntil([] { return readingThreadsRunning() == 3; }, "three reading threads run"));
    const std::size_t notified = journal().names.size();

    threads().shutdown();
    EXPECT_EQ(readingThreadsRunning(), 0u) << "every reading thread has ended";
    EXPECT_EQ(threads().idleCount(), 0u);

    // The players stay as they were and hear nothing more; they may go at any time afterwards.
    advance(20);
    runPendingWork();
    EXPECT_EQ(playing->playbackState(), MoviePlaybackState::Playing);
    EXPECT_FALSE(playing->finishReason());
    EXPECT_TRUE(hanging->isOpening());
    EXPECT_EQ(journal().names.size(), notified);
    playing = nullptr;
    hanging = nullptr;
    ASSERT_TRUE(spinUntil([&] { return server.requestsInProgress() == 0; }, "the hanging request is given up"));

    // Nothing reads any more: a player prepared now fails as when no thread can start.
    auto late = makePlayer(clipPath("film.mp4"));
    late->prepareToPlay();
    EXPECT_EQ(late->finishReason(), MovieFinishReason::PlaybackError);
    EXPECT_EQ(readingThreadsRunning(), 0u);
    threads().shutdown();
}

} // namespace
