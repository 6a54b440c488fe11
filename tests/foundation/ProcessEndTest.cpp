// The end of the process: the shared instances are torn down latest first, with what a tear-down's thread handed
// to the main loop run before the next tear-down; then every thread the process started ends (a thread serving
// its loop, an operation queue's worker in the middle of an operation, a detached job), and the work each was
// doing is finished first. One test: ending every thread of the process is what the whole suite's process
// would see last.

#include "foundation/OperationQueue.h"
#include "foundation/ProcessEnd.h"
#include "foundation/RunLoop.h"
#include "foundation/SharedInstance.h"
#include "foundation/Thread.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace {

std::vector<std::string>& endJournal()
{
    static std::vector<std::string> lines;
    return lines;
}

// A singleton whose tear-down hands its last result to the main loop, as a worker does when it stops.
template <char Letter>
class HandsOver : public ns::Object {
public:
    static HandsOver& instance() { return ns::SharedInstance<HandsOver>::get(&HandsOver::tearDown); }
    ns::Ref<HandsOver> init() { return self<HandsOver>(); }

private:
    void tearDown()
    {
        endJournal().push_back(std::string("tear down ") + Letter);
        ns::RunLoop::main()->post([] { endJournal().push_back(std::string("handed over by ") + Letter); });
    }
};

// Some work that takes a moment, for a thread to be in the middle of it when the process ends.
void someWork() { std::this_thread::sleep_for(std::chrono::milliseconds(50)); }

TEST(ProcessEndTest, WorkInProgressFinishesAndEveryThreadEndsBeforeMainReturns)
{
    ns::resetSharedInstancesForTesting();
    ns::RunLoop::resetMainForTesting();
    endJournal().clear();
    auto sorted = [](std::vector<std::string> names) {
        std::sort(names.begin(), names.end());
        return names;
    };
    // A runtime may start a thread of its own with the first thread (a sanitizer does): it is there before.
    std::thread([] {}).join();
    const auto before = sorted(ns::otherThreadNames());

    HandsOver<'A'>::instance();
    HandsOver<'B'>::instance();

    auto serving = ns::alloc<ns::Thread>()->init();
    serving->setName("serving");
    ASSERT_TRUE(serving->start());
    std::atomic<bool> queueWorkDone { false };
    auto queue = ns::alloc<ns::OperationQueue>();
    std::atomic<bool> operationStarted { false };
    queue->addOperationWithBlock([&] {
        operationStarted = true;
        someWork();
        queueWorkDone = true;
    });
    std::atomic<bool> jobDone { false };
    ASSERT_TRUE(ns::detachNewThread([&jobDone] {
        someWork();
        jobDone = true;
    }));
    while (!operationStarted)
        std::this_thread::yield();

    const std::size_t left = ns::endProcessWork();

    EXPECT_EQ(endJournal(), (std::vector<std::string> { "tear down B", "handed over by B", "tear down A", "handed over by A" }));
    EXPECT_TRUE(queueWorkDone) << "the running operation finished";
    EXPECT_TRUE(jobDone) << "the detached job finished";
    EXPECT_TRUE(serving->isFinished()) << "the serving thread ended";
    EXPECT_EQ(sorted(ns::otherThreadNames()), before);
    EXPECT_EQ(left, before.size());
}

} // namespace
