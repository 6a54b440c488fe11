#include "foundation/RunLoop.h"
#include "foundation/ThreadCheck.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

#ifndef NDEBUG
void reloadScreen()
{
    ns::checkMainThread();
}

void startEngine()
{
    ns::checkRunLoop(*ns::RunLoop::main());
}

TEST(ThreadCheckDeathTest, ACallFromAnotherThreadStopsTheProcessAndSaysWhere)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    ns::checkMainThread();
    ns::checkRunLoop(*ns::RunLoop::main());

    // The report names the function that made the check, its file and line, without a label written by hand.
    EXPECT_DEATH(std::thread([] { reloadScreen(); }).join(),
        "reloadScreen .ThreadCheckTest.cpp:[0-9]+.: called on the wrong thread");
    EXPECT_DEATH(std::thread([] { startEngine(); }).join(),
        "startEngine .ThreadCheckTest.cpp:[0-9]+.: called on the wrong thread");
}
#endif

} // namespace
