#pragma once
// One unit of work, run once: by an OperationQueue, or on the calling thread by start(). Give a block
// (blockOperationWithBlock) or override main(). An operation waits for its dependencies, which may
// run on another queue or on none; it counts as ready once every dependency has finished, or at once
// when it is cancelled. A cancelled operation that has not started finishes without running main().
//
// An asynchronous operation (isAsynchronous() answers true) only begins its work in main() and calls
// finish() when the work ends, on any thread; until then it stays executing and keeps its place in
// its queue's width. Everything else finishes when main() returns.
//
// When an operation finishes, its completion block runs on the finishing thread, then the operations
// that depend on it and its queue learn of it. An operation holds its dependencies strongly.
// Any thread may call any member.

#include "foundation/Object.h"

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <vector>

namespace ns {

class OperationQueue;

class Operation : public Object {
public:
    Operation() = default;
    ~Operation() override;

    // An operation whose main() runs the block.
    static Ref<Operation> blockOperationWithBlock(std::function<void()> block);

    // Runs the operation on the calling thread: main() unless it was cancelled, then finishes (an
    // asynchronous operation that ran main() finishes later). Does nothing after the first call.
    void start();
    // The work. The default runs the block given at creation.
    virtual void main();
    virtual bool isAsynchronous() const { return false; }

    // Marks the operation cancelled; main() checks isCancelled() to stop early. Overrides call this one.
    virtual void cancel();
    bool isCancelled() const { return m_cancelled; }
    bool isExecuting() const;
    bool isFinished() const;
    // Not started, and cancelled or with every dependency finished.
    bool isReady() const;

    // This operation starts only after the other one has finished. Adding itself does nothing.
    void addDependency(const Ref<Operation>& operation);
    void removeDependency(const Ref<Operation>& operation);
    std::vector<Ref<Operation>> dependencies() const;

    // Runs once, when the operation finishes (cancelled or not), on the finishing thread.
    void setCompletionBlock(std::function<void()> block);

    // Blocks until the operation has finished and its completion block has run.
    void waitUntilFinished();

protected:
    // Ends an asynchronous operation that is executing; does nothing otherwise.
    void finish();

private:
    friend class OperationQueue;
    enum class State { Pending, Executing, Finished };

    void markFinished();
    // Called by the queue that takes the operation; false when it is queued, running or finished already.
    bool attachToQueue(std::function<void()> listener);
    // Tells the queue, if any, that readiness or state may have changed.
    void notifyListener();

    std::atomic<bool> m_cancelled { false };
    mutable std::mutex m_lock; // guards the members below
    std::condition_variable m_settledCondition;
    State m_state = State::Pending;
    bool m_settled = false; // finished, and the completion block, dependents and queue have been told
    bool m_queued = false;
    std::function<void()> m_block;
    std::function<void()> m_completionBlock;
    std::vector<Ref<Operation>> m_dependencies;
    std::vector<Weak<Operation>> m_dependents;
    std::function<void()> m_queueListener;
};

} // namespace ns
