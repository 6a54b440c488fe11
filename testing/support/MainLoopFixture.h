#pragma once
// The base fixture for tests that use run loops, timers or threads: a fresh temporary container, a
// manual clock installed for the test, every shared instance and record reset (ns::SharedInstance) and then
// the main loop reset, before and after the test, a spin helper with a generous real-time limit, and a
// watchdog that aborts the test program (naming the test) when a test hangs outside any spin (a deadlocked
// wait, say), so that CI fails instead of stalling. The resets after the test run while its container and
// clock are still in place, before they go. Used on the test thread, which is the main thread.

#include "foundation/Clock.h"
#include "foundation/ManualClock.h"
#include "support/TempContainer.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace testing_support {

class MainLoopFixture : public ::testing::Test {
protected:
    // Real seconds a spin may take before it gives up and fails the test.
    static constexpr double kSpinLimitSeconds = 20;
    // Real seconds a whole test may take before the watchdog aborts the program.
    static constexpr double kWatchdogSeconds = 100;

    // A fixture whose tests run whole programs for minutes gives its own watchdog limit.
    explicit MainLoopFixture(double watchdogSeconds = kWatchdogSeconds);
    ~MainLoopFixture() override;

    TempContainer& container() { return m_container; }
    ns::ManualClock& clock() { return *m_clock; }
    // Moves the manual clock on; due main-loop timers fire before it returns.
    void advance(double seconds) { m_clock->advance(seconds); }

    // Runs the main loop until the condition holds. When it does not within the limit, the test fails
    // with a message naming `what`, and the answer is false.
    bool spinUntil(const std::function<bool()>& condition, const std::string& what = "the condition",
        double limitSeconds = kSpinLimitSeconds);

private:
    class Watchdog;

    static void resetProcessState();

    TempContainer m_container;
    std::shared_ptr<ns::ManualClock> m_clock;
    ns::Clock::Scope m_clockScope;
    std::unique_ptr<Watchdog> m_watchdog;
};

} // namespace testing_support
