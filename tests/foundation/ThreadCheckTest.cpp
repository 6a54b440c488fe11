#include "foundation/RunLoop.h"
#include "foundation/ThreadCheck.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

#ifndef NDEBUG
TEST(ThreadCheckDeathTest, ACallFromAnotherThreadStopsTheProcessAndSaysWhere)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    ns::checkMainThread("main-thread member");
    ns::checkRunLoop(*ns::RunLoop::main(), "main-loop member");

    EXPECT_DEATH(std::thread([] { ns::checkMainThread("Screen::reload"); }).join(), "Screen::reload: called on the wrong thread");
    EXPECT_DEATH(std::thread([] { ns::checkRunLoop(*ns::RunLoop::main(), "Engine::start"); }).join(),
        "Engine::start: called on the wrong thread");
}
#endif

} // namespace
