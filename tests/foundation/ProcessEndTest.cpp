// The end of the process: the work ends before what keeps its results. The jobs of their own are waited for, with
// what they hand the main loop run meanwhile; the shared instances of the work are torn down latest first, with
// what a tear-down's thread handed to the main loop run before the next tear-down; then every thread the work
// started ends (a thread serving its loop, an operation queue's worker in the middle of an operation, a detached
// job), and the work each was doing is finished first; only then is a store that takes the work's results torn
// down, so that nothing handed to it is lost. A Ctrl-C once the end was asked for, or during it, ends the process
// at once. Ending every thread of the process is what the whole suite's process would see last, so each test
// starts from a reset.

#include "foundation/EndSignals.h"
#include "foundation/OperationQueue.h"
#include "foundation/ProcessEnd.h"
#include "foundation/RunLoop.h"
#include "foundation/SharedInstance.h"
#include "foundation/Thread.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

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

// What a store took, line by line, from any thread.
class StoreLedger {
public:
    static StoreLedger& shared()
    {
        static StoreLedger ledger;
        return ledger;
    }
    void add(std::string line)
    {
        std::lock_guard guard(m_lock);
        m_lines.push_back(std::move(line));
    }
    std::vector<std::string> lines()
    {
        std::lock_guard guard(m_lock);
        return m_lines;
    }
    void clear()
    {
        std::lock_guard guard(m_lock);
        m_lines.clear();
    }

private:
    std::mutex m_lock;
    std::vector<std::string> m_lines;
};

// A store whose thread of its own runs what the work hands it, and keeps the work's results: it ends after the work.
class EndingStore : public ns::Object {
public:
    static EndingStore& instance()
    {
        return ns::SharedInstance<EndingStore>::get(&EndingStore::tearDown, ns::ProcessEndStage::AfterWork);
    }
    ns::Ref<EndingStore> init()
    {
        m_thread = ns::alloc<ns::Thread>()->init();
        m_thread->setName("ending store");
        m_thread->setEndStage(ns::ProcessEndStage::AfterWork);
        m_thread->start();
        return self<EndingStore>();
    }

    // Hands the statement to the store's thread; one that finds the thread gone is dropped, and noted so.
    void hand(const std::string& statement)
    {
        if (!ns::performOn(m_thread, [statement] { StoreLedger::shared().add("stored " + statement); }, ns::Wait::No))
            StoreLedger::shared().add("dropped " + statement);
    }

private:
    void tearDown()
    {
        ns::performOn(m_thread, [] { StoreLedger::shared().add("closed"); }, ns::Wait::Yes);
        m_thread->cancel();
    }

    ns::Ref<ns::Thread> m_thread; // set by init, then only read
};

// An engine of the work that hands its last result to the store as it is torn down.
class EndingEngine : public ns::Object {
public:
    static EndingEngine& instance() { return ns::SharedInstance<EndingEngine>::get(&EndingEngine::tearDown); }
    ns::Ref<EndingEngine> init() { return self<EndingEngine>(); }

private:
    void tearDown() { EndingStore::instance().hand("from the engine"); }
};

// Waits, on a worker, until the end of the process has begun (a watchdog limit); answers whether it did.
bool processEndBegins()
{
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!ns::isProcessEnding() && std::chrono::steady_clock::now() < limit)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return ns::isProcessEnding();
}

// Every kind of work hands the store something as it ends, some of it after the end began, some through the main
// loop; the engine was made before the store, so that the latest made first would tear the store down first.
TEST(ProcessEndTest, TheWorkEndsBeforeTheStoreItHandsItsResultsTo)
{
    ns::resetSharedInstancesForTesting();
    ns::RunLoop::resetMainForTesting();
    StoreLedger::shared().clear();
    EndingEngine::instance();
    EndingStore::instance();

    std::atomic<bool> jobSawTheEnd { false };
    ASSERT_TRUE(ns::detachNewThread([&jobSawTheEnd] {
        jobSawTheEnd = processEndBegins();
        someWork();
        EndingStore::instance().hand("from the job");
        ns::RunLoop::main()->post([] { EndingStore::instance().hand("handed on by the main loop"); });
    }));
    auto queue = ns::alloc<ns::OperationQueue>();
    std::atomic<bool> operationStarted { false };
    queue->addOperationWithBlock([&operationStarted] {
        operationStarted = true;
        processEndBegins();
        someWork();
        EndingStore::instance().hand("from an operation");
    });
    auto worker = ns::alloc<ns::Thread>()->initWithBlock([] {
        while (!ns::Thread::currentThread()->isCancelled())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        EndingStore::instance().hand("from a thread");
    });
    worker->setName("ending worker");
    ASSERT_TRUE(worker->start());
    while (!operationStarted)
        std::this_thread::yield();

    ns::endProcessWork();

    const auto left = ns::otherThreadNames();
    EXPECT_EQ(std::count(left.begin(), left.end(), "ending store") + std::count(left.begin(), left.end(), "ending worker"), 0);
    EXPECT_TRUE(jobSawTheEnd) << "the job was told the end began";
    const auto lines = StoreLedger::shared().lines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "closed") << "the store ends last";
    EXPECT_EQ(std::set<std::string>(lines.begin(), lines.end()),
        (std::set<std::string> { "stored from the job", "stored handed on by the main loop", "stored from the engine",
            "stored from an operation", "stored from a thread", "closed" }));
}

// A reset for tests tears the store down after the work too.
TEST(ProcessEndTest, AResetTearsTheStoreDownAfterTheWork)
{
    ns::resetSharedInstancesForTesting();
    StoreLedger::shared().clear();
    EndingEngine::instance();
    EndingStore::instance();
    ns::resetSharedInstancesForTesting();
    EXPECT_EQ(StoreLedger::shared().lines(), (std::vector<std::string> { "stored from the engine", "closed" }));
}

// A second Ctrl-C ends the process at once, by the signal: once the first asked for the end, and while the end runs
// (the watch gone with the application loop, a job holding the end up).
TEST(ProcessEndDeathTest, ASecondCtrlCEndsTheProcessAtOnce)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    auto waitUntil = [](const std::function<bool()>& condition) {
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!condition() && std::chrono::steady_clock::now() < limit)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    };
    EXPECT_EXIT(
        {
            ns::EndSignalWatch watch;
            ::kill(::getpid(), SIGINT);
            waitUntil(ns::isProcessEndRequested);
            ::kill(::getpid(), SIGINT);
            waitUntil([] { return false; });
            std::_Exit(0);
        },
        testing::KilledBySignal(SIGINT), "");
    EXPECT_EXIT(
        {
            {
                ns::EndSignalWatch watch;
                ::kill(::getpid(), SIGINT);
                waitUntil(ns::isProcessEndRequested);
            }
            ns::detachNewThread([] {
                processEndBegins();
                ::kill(::getpid(), SIGINT);
                std::this_thread::sleep_for(std::chrono::seconds(20));
            });
            ns::endProcessWork(30);
            std::_Exit(0);
        },
        testing::KilledBySignal(SIGINT), "");
}

} // namespace
