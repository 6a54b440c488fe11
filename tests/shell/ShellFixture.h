#pragma once
// The shell tests' fixture: a fresh container and main loop with the manual clock, and every platform and app
// singleton the shell touches back to its first state, before and after the test (MainLoopFixture).

#include "support/MainLoopFixture.h"

namespace shell_tests {

class ShellFixture : public testing_support::MainLoopFixture {
protected:
    // Sets the simulated phone's system version ("6.1", "7.0").
    static void setSystemVersion(const char* version);
};

} // namespace shell_tests
