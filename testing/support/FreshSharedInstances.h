#pragma once
// For tests that do not use MainLoopFixture: resets every shared instance and record
// (ns::resetSharedInstancesForTesting) when made and again when destroyed. Declared as a fixture's first
// member, it resets before the other members are made (one that keeps a singleton's reference then holds the
// fresh one) and after they are gone. Test thread only.

namespace testing_support {

class FreshSharedInstances {
public:
    FreshSharedInstances();
    ~FreshSharedInstances();
    FreshSharedInstances(const FreshSharedInstances&) = delete;
    FreshSharedInstances& operator=(const FreshSharedInstances&) = delete;
};

} // namespace testing_support
