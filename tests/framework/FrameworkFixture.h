#pragma once
// The framework tests' fixture: a fresh container and manual clock (MainLoopFixture), the shared URL
// cache pointed at that container and emptied, and the main request queue emptied with its settings
// back, before and after each test.

#include "framework/URLCache.h"
#include "framework/URLRequestQueue.h"
#include "support/MainLoopFixture.h"

namespace framework_tests {

class FrameworkFixture : public testing_support::MainLoopFixture {
protected:
    FrameworkFixture()
    {
        fw::URLRequestQueue::resetForTesting();
        fw::URLCache::resetForTesting();
    }
    ~FrameworkFixture() override
    {
        fw::URLRequestQueue::resetForTesting();
        fw::URLCache::resetForTesting();
    }
};

} // namespace framework_tests
