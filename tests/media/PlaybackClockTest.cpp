// The playback clock against the manual clock: its position never passes the data read nor the movie's end,
// it tells when it waits for data, and going on from the position leaves the wait behind.

#include "support/MainLoopFixture.h"

#include "foundation/Clock.h"
#include "media/PlaybackClock.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

class PlaybackClockTest : public testing_support::MainLoopFixture { };

TEST_F(PlaybackClockTest, ThePositionWaitsAtTheEndOfTheDataReadAndGoesOnFromThere)
{
    media::PlaybackClock clock;
    struct Step {
        std::string what;
        std::function<void()> act;
        double position;
        bool waiting;
    };
    const std::vector<Step> steps = {
        { "runs with nothing read yet", [&] { clock.run(); advance(0.5); }, 0.5, false },
        { "data up to 2 s", [&] { clock.readUpTo(2); advance(1); }, 1.5, false },
        { "reaches the data's end", [&] { advance(0.5); }, 2, true },
        { "runs on past it", [&] { advance(3); }, 2, true },
        { "less data than before changes nothing", [&] { clock.readUpTo(1); }, 2, true },
        // Without going on from the position, the time run past the data shows once data comes.
        { "more data comes", [&] { clock.readUpTo(3); }, 3, true },
        { "goes on from the position", [&] { clock.restartFromPosition(); }, 3, true },
        { "data up to 6 s", [&] { clock.readUpTo(6); advance(1); }, 4, false },
        { "held, it waits for nothing", [&] { clock.hold(); advance(5); }, 4, false },
        { "the movie ends at 5 s, all read", [&] { clock.limitTo(5); clock.run(); advance(3); }, 5, false },
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        EXPECT_DOUBLE_EQ(clock.position(), step.position);
        EXPECT_EQ(clock.isWaitingForData(), step.waiting);
    }
}

TEST_F(PlaybackClockTest, AClockHeldAtTheDataEndRunsOnFromThereWhenDataComes)
{
    media::PlaybackClock clock;
    clock.readUpTo(1);
    clock.run();
    advance(4);
    clock.hold();
    EXPECT_DOUBLE_EQ(clock.position(), 1);
    clock.readUpTo(10);
    EXPECT_DOUBLE_EQ(clock.position(), 1) << "a held clock stays where it stood";
    clock.run();
    EXPECT_EQ(clock.dateOf(2), ns::Clock::now() + 1);
    advance(1);
    EXPECT_DOUBLE_EQ(clock.position(), 2);
}

} // namespace
