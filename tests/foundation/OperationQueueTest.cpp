/*
 * Tests the operation queue: its concurrency width, order on a serial queue, suspension, the
 * operations list, dependencies across queues and unqueued operations, cancellation, asynchronous
 * operations and destruction. Board lets the test thread decide when operations inside their work
 * may leave, and records the order in which they worked. Many tests set the width to 1 or suspend
 * the queue so that the order is fixed.
 */
#include "foundation/Log.h"
#include "foundation/Operation.h"
#include "foundation/OperationQueue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

// Shared state for operations and the test thread: a counter of operations inside their work, the
// highest it reached, tokens that let blocked operations go on, and a journal of events. Waits give
// up after a watchdog time so that a fault fails the test instead of hanging it.
class Board {
public:
    static constexpr auto kWatchdog = std::chrono::seconds(30);

    // Called inside an operation: counts it in, waits for a token, counts it out.
    void enterAndWaitForToken(std::string event = {})
    {
        std::unique_lock lock(m_mutex);
        // m_inside counts only operations between entry and release; m_highest keeps its peak so a
        // test can check the queue's width.
        ++m_inside;
        m_highest = std::max(m_highest, m_inside);
        if (!event.empty())
            m_journal.push_back(std::move(event));
        // Wakes waitUntil on the test thread, which watches m_inside.
        m_changed.notify_all();
        if (!m_changed.wait_for(lock, kWatchdog, [&] { return m_tokens > 0; }))
            ADD_FAILURE() << "an operation waited for a token in vain";
        // Each token lets exactly one operation leave.
        --m_tokens;
        --m_inside;
        // m_left counts departures, so waitUntil can tell finished operations from ones not yet
        // started.
        ++m_left;
        m_changed.notify_all();
    }

    void note(std::string event)
    {
        std::lock_guard lock(m_mutex);
        m_journal.push_back(std::move(event));
        m_changed.notify_all();
    }

    void release(int count = 1)
    {
        std::lock_guard lock(m_mutex);
        m_tokens += count;
        m_changed.notify_all();
    }

    // Waits until exactly `inside` operations are inside and `left` have left.
    void waitUntil(int inside, int left = 0)
    {
        std::unique_lock lock(m_mutex);
        // The counts are exact, not minimums. A queue that overshot its width would never satisfy
        // the predicate and would fail after the watchdog time.
        if (!m_changed.wait_for(lock, kWatchdog, [&] { return m_inside == inside && m_left == left; }))
            ADD_FAILURE() << "expected " << inside << " operations inside and " << left << " gone, saw " << m_inside
                          << " and " << m_left;
    }

    int highest() const
    {
        std::lock_guard lock(m_mutex);
        return m_highest;
    }

    std::vector<std::string> journal() const
    {
        std::lock_guard lock(m_mutex);
        return m_journal;
    }

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    int m_inside = 0;
    int m_left = 0;
    int m_highest = 0;
    int m_tokens = 0;
    std::vector<std::string> m_journal;
};

// The block captures board by reference, so the board must outlive the operation's run.
ns::Ref<ns::Operation> noting(Board& board, std::string event)
{
    return ns::Operation::blockOperationWithBlock([&board, event] { board.note(event); });
}

std::size_t indexOf(const std::vector<std::string>& journal, const std::string& event)
{
    // Gives journal.size() when the event is absent.
    return static_cast<std::size_t>(std::find(journal.begin(), journal.end(), event) - journal.begin());
}

TEST(OperationQueue, NeverRunsMoreThanItsWidth)
{
    for (int width : { 1, 2, 3 }) {
        Board board;
        auto queue = ns::alloc<ns::OperationQueue>();
        queue->setMaxConcurrentOperationCount(width);
        constexpr int kOperations = 12;
        for (int i = 0; i < kOperations; ++i)
            queue->addOperationWithBlock([&board] { board.enterAndWaitForToken(); });
        // Let them through one at a time, each time only once the width is full.
        for (int done = 0; done < kOperations; ++done) {
            // At each step the width must be full, or hold as many as remain. With width 3 and 10
            // done, 2 remain, so min(3, 2) = 2 are inside and 10 are gone.
            board.waitUntil(std::min(width, kOperations - done), done);
            board.release();
        }
        queue->waitUntilAllOperationsAreFinished();
        // The peak equals the width: it was reached and never passed.
        EXPECT_EQ(board.highest(), width) << "width " << width;
        EXPECT_EQ(queue->operationCount(), 0u);
    }
}

TEST(OperationQueue, SerialQueueRunsInTheOrderAdded)
{
    Board board;
    auto queue = ns::alloc<ns::OperationQueue>();
    queue->setMaxConcurrentOperationCount(1);
    std::vector<std::string> expected;
    for (int i = 0; i < 50; ++i) {
        expected.push_back(std::to_string(i));
        queue->addOperation(noting(board, expected.back()));
    }
    queue->waitUntilAllOperationsAreFinished();
    EXPECT_EQ(board.journal(), expected);
}

TEST(OperationQueue, SuspendedQueueStartsNothingUntilResumedAndRunningWorkGoesOn)
{
    Board board;
    auto queue = ns::alloc<ns::OperationQueue>();
    queue->setMaxConcurrentOperationCount(2);
    auto running = ns::Operation::blockOperationWithBlock([&board] { board.enterAndWaitForToken("running"); });
    queue->addOperation(running);
    // running is inside, waiting for a token, so it is executing when the queue is suspended.
    board.waitUntil(1);

    queue->setSuspended(true);
    EXPECT_TRUE(queue->isSuspended());
    std::vector<ns::Ref<ns::Operation>> waiting { noting(board, "a"), noting(board, "b"), noting(board, "c") };
    for (const auto& operation : waiting)
        queue->addOperation(operation);
    // Suspension does not stop what already runs; running leaves as soon as it gets the token.
    board.release();
    running->waitUntilFinished();

    EXPECT_EQ(board.journal(), std::vector<std::string> { "running" });
    // The three waiting operations are still listed in the order added, and none has started.
    EXPECT_EQ(queue->operations(), waiting);
    for (const auto& operation : waiting)
        EXPECT_FALSE(operation->isExecuting() || operation->isFinished());

    queue->setSuspended(false);
    queue->waitUntilAllOperationsAreFinished();
    EXPECT_EQ(board.journal().size(), 4u);
    EXPECT_TRUE(queue->operations().empty());
}

TEST(OperationQueue, OperationsListsWhatHasNotFinishedInOrder)
{
    Board board;
    auto queue = ns::alloc<ns::OperationQueue>();
    queue->setMaxConcurrentOperationCount(1);
    auto first = ns::Operation::blockOperationWithBlock([&board] { board.enterAndWaitForToken(); });
    auto second = noting(board, "second");
    queue->addOperation(first);
    queue->addOperation(second);
    board.waitUntil(1);

    // The list holds the executing operation as well as the waiting one: it counts what has not
    // finished, not what has not started.
    EXPECT_EQ(queue->operations(), (std::vector<ns::Ref<ns::Operation>> { first, second }));
    EXPECT_EQ(queue->operationCount(), 2u);
    EXPECT_TRUE(first->isExecuting());
    EXPECT_FALSE(second->isExecuting());

    board.release();
    // second runs only after first frees the single slot.
    second->waitUntilFinished();
    queue->waitUntilAllOperationsAreFinished();
    EXPECT_TRUE(queue->operations().empty());
    EXPECT_TRUE(first->isFinished() && second->isFinished());
}

TEST(OperationQueue, DependenciesOrderWorkAcrossQueuesAndUnqueuedOperations)
{
    Board board;
    auto wide = ns::alloc<ns::OperationQueue>();
    wide->setMaxConcurrentOperationCount(4);
    auto serial = ns::alloc<ns::OperationQueue>();
    serial->setMaxConcurrentOperationCount(1);

    auto download = noting(board, "download"); // run by hand, on no queue
    auto unpack = noting(board, "unpack");
    auto install = noting(board, "install");
    auto report = noting(board, "report");
    // A chain of download, unpack, install and report, with report also waiting for unpack
    // directly.
    install->addDependency(unpack);
    unpack->addDependency(download);
    report->addDependency(install);
    report->addDependency(unpack);

    // Dependents are queued before what they wait for exists on any queue.
    wide->addOperation(report);
    serial->addOperation(install);
    wide->addOperation(unpack);
    // Started by hand rather than by a queue; its finishing is what lets unpack become ready.
    download->start();

    report->waitUntilFinished();
    const auto journal = board.journal();
    ASSERT_EQ(journal.size(), 4u);
    EXPECT_LT(indexOf(journal, "download"), indexOf(journal, "unpack"));
    EXPECT_LT(indexOf(journal, "unpack"), indexOf(journal, "install"));
    EXPECT_LT(indexOf(journal, "install"), indexOf(journal, "report"));

    // download was unpack's only dependency, so removing it leaves none.
    unpack->removeDependency(download);
    EXPECT_EQ(unpack->dependencies().size(), 0u);
}

TEST(OperationQueue, ReadyOperationsOvertakeOnesWaitingForDependencies)
{
    Board board;
    auto queue = ns::alloc<ns::OperationQueue>();
    queue->setMaxConcurrentOperationCount(1);
    // A plain Operation used only as a gate: it is never queued and finishes only when the test
    // starts it.
    auto gate = ns::alloc<ns::Operation>();
    auto blocked = noting(board, "blocked");
    blocked->addDependency(gate);
    queue->addOperation(blocked);
    // With width 1 and blocked not ready, free and then last take the slot ahead of it, though
    // they were added later.
    queue->addOperation(noting(board, "free"));
    auto last = noting(board, "last");
    queue->addOperation(last);
    last->waitUntilFinished();
    EXPECT_EQ(board.journal(), (std::vector<std::string> { "free", "last" }));
    // Finishing the gate makes blocked ready, and it runs last.
    gate->start();
    queue->waitUntilAllOperationsAreFinished();
    EXPECT_EQ(board.journal().back(), "blocked");
}

TEST(OperationQueue, CancelledBeforeStartFinishesWithoutRunningMain)
{
    Board board;
    auto queue = ns::alloc<ns::OperationQueue>();
    // Suspended so that nothing starts before one is cancelled.
    queue->setSuspended(true);
    auto neverFinishes = ns::alloc<ns::Operation>();
    auto one = noting(board, "one");
    auto two = noting(board, "two");
    auto waitingForever = noting(board, "waiting");
    waitingForever->addDependency(neverFinishes);
    std::atomic<int> completions { 0 };
    for (const auto& operation : { one, two, waitingForever }) {
        operation->setCompletionBlock([&completions] { ++completions; });
        queue->addOperation(operation);
    }

    // Cancelled before it started, it finishes without its block running, yet its completion block
    // still runs.
    one->cancel();
    queue->setSuspended(false);
    two->waitUntilFinished();
    queue->cancelAllOperations(); // the cancelled waiter no longer waits for its dependency
    queue->waitUntilAllOperationsAreFinished();

    EXPECT_EQ(board.journal(), std::vector<std::string> { "two" });
    EXPECT_TRUE(one->isCancelled() && one->isFinished());
    EXPECT_TRUE(waitingForever->isCancelled() && waitingForever->isFinished());
    EXPECT_FALSE(two->isCancelled());
    // All three completion blocks ran: one and waitingForever were cancelled, and two ran
    // normally.
    EXPECT_EQ(completions, 3);
}

TEST(OperationQueue, AnOperationIsQueuedOnce)
{
    ns::LogCapture capture;
    auto queue = ns::alloc<ns::OperationQueue>();
    queue->setSuspended(true);
    auto operation = ns::alloc<ns::Operation>();
    queue->addOperation(operation);
    // A second add of the same operation, to this queue or to another, is refused and logs a line
    // containing "not added".
    queue->addOperation(operation);
    auto other = ns::alloc<ns::OperationQueue>();
    other->addOperation(operation);
    EXPECT_EQ(queue->operationCount(), 1u);
    EXPECT_EQ(other->operationCount(), 0u);
    EXPECT_TRUE(capture.contains("not added"));
}

// Starts its work on another thread and finishes from there, as a network transfer does. The thread
// belongs to the test, which joins it: the operation's last reference may well go on that very thread
// (the queue lets go of a finished operation on the finishing thread), and a thread object must never
// be joined or destroyed from its own thread.
class Transfer : public ns::Operation {
public:
    Transfer(Board& board, std::thread& worker)
        : m_board(board)
        , m_worker(worker)
    {
    }

    // An asynchronous operation stays executing after main returns, until it calls finish itself.
    bool isAsynchronous() const override { return true; }

    void main() override
    {
        // main returns at once. The worker thread does the work, and its finish() ends the
        // operation.
        m_worker = std::thread([this] {
            m_board.enterAndWaitForToken("transfer");
            finish();
        });
    }

private:
    Board& m_board;
    // A reference to the test's thread object, so that the test can join it.
    std::thread& m_worker;
};

TEST(OperationQueue, AsynchronousOperationHoldsItsPlaceUntilItFinishes)
{
    Board board;
    std::thread transferThread;
    auto queue = ns::alloc<ns::OperationQueue>();
    queue->setMaxConcurrentOperationCount(1);
    auto transfer = ns::alloc<Transfer>(board, transferThread);
    auto after = noting(board, "after");
    auto install = noting(board, "install");
    install->addDependency(transfer);
    queue->addOperation(transfer);
    // after shares the serial queue's one slot, which the transfer holds until finish, not merely
    // until main returns.
    queue->addOperation(after);
    auto installs = ns::alloc<ns::OperationQueue>();
    installs->addOperation(install);

    board.waitUntil(1);
    EXPECT_TRUE(transfer->isExecuting());
    // Both are still counted: the executing transfer and after, waiting behind it.
    EXPECT_EQ(queue->operationCount(), 2u);
    EXPECT_FALSE(after->isExecuting() || after->isFinished());
    EXPECT_FALSE(install->isExecuting() || install->isFinished());

    board.release();
    queue->waitUntilAllOperationsAreFinished();
    installs->waitUntilAllOperationsAreFinished();
    const auto journal = board.journal();
    EXPECT_EQ(journal.front(), "transfer");
    EXPECT_EQ(journal.size(), 3u);
    // Joined here on the test thread, only after both queues have finished.
    transferThread.join();
}

TEST(OperationQueue, DestroyingTheQueueCancelsPendingWorkAndJoins)
{
    Board board;
    auto queue = ns::alloc<ns::OperationQueue>();
    auto neverFinishes = ns::alloc<ns::Operation>();
    auto running = ns::Operation::blockOperationWithBlock([&board] { board.enterAndWaitForToken("running"); });
    auto pending = noting(board, "pending");
    // pending can never become ready on its own, since neverFinishes is never started.
    pending->addDependency(neverFinishes);
    auto elsewhere = noting(board, "elsewhere"); // on another queue, waits for the pending one
    elsewhere->addDependency(pending);
    auto other = ns::alloc<ns::OperationQueue>();
    other->addOperation(elsewhere);
    queue->addOperation(running);
    queue->addOperation(pending);
    board.waitUntil(1);

    // Destroyed from another thread because destruction waits for running to finish, which needs
    // the release that follows.
    std::thread destroyer([&queue] { queue.reset(); });
    board.release();
    destroyer.join();

    EXPECT_TRUE(running->isFinished());
    // Destruction cancelled pending, which then finished without running its block.
    EXPECT_TRUE(pending->isCancelled() && pending->isFinished());
    elsewhere->waitUntilFinished();
    // elsewhere ran although pending was cancelled: a dependency that finished cancelled still
    // releases its dependents.
    EXPECT_EQ(board.journal(), (std::vector<std::string> { "running", "elsewhere" }));
}

TEST(OperationQueue, QueueReleasedByItsOwnOperation)
{
    auto queue = ns::alloc<ns::OperationQueue>();
    ns::Weak<ns::OperationQueue> weak = queue;
    // The block drops the test's only reference to the queue from within the queue's own
    // operation.
    auto last = ns::Operation::blockOperationWithBlock([&queue] { queue.reset(); });
    queue->addOperation(last);
    last->waitUntilFinished();
    // The queue was already destroyed once its last operation finished, and that destruction did
    // not block on itself.
    EXPECT_TRUE(weak.expired());
}

} // namespace
