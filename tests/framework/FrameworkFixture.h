#pragma once
// The framework tests' fixture: a fresh container, manual clock and process-wide state (MainLoopFixture),
// which among the rest gives each test an empty URL cache on its container and a main request queue with
// nothing in it and its default settings.

#include "support/MainLoopFixture.h"

namespace framework_tests {

using FrameworkFixture = testing_support::MainLoopFixture;

} // namespace framework_tests
