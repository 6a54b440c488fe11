#pragma once
// Runs operations on worker threads of its own, at most maxConcurrentOperationCount at a time (1 makes
// a serial queue). Among the operations that are ready, the one added first starts first. A suspended
// queue starts nothing new; operations already running go on. An operation leaves the queue when it
// finishes. Worker threads are made as needed, up to the width, and live until the queue is
// destroyed; destroying the queue cancels the operations that have not started (they finish without
// running), lets the running ones end and joins its threads.
//
// Any thread may call any member; waitUntilAllOperationsAreFinished must not be called from one of the
// queue's own operations.

#include "foundation/Object.h"
#include "foundation/Operation.h"
#include "foundation/ProcessEnd.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

namespace ns {

class OperationQueue : public Object {
public:
    // The width of a new queue: as many as the machine has processor cores, at least 2.
    static constexpr int kDefaultMaxConcurrentOperationCount = -1;

    OperationQueue();
    ~OperationQueue() override;

    // At the process's end (endProcessWork): every queue starts nothing more, and its workers are joined once
    // their running operations finished, up to the deadline.
    static void endAllQueues(ProcessEndDeadline deadline);

    // Queues the operation. One that is already in a queue, running or finished is refused (one log line).
    void addOperation(const Ref<Operation>& operation);
    void addOperationWithBlock(std::function<void()> block);

    // The operations that have not finished, running ones included, in the order they were added.
    std::vector<Ref<Operation>> operations() const;
    std::size_t operationCount() const;

    int maxConcurrentOperationCount() const;
    // A count below 1 restores the default.
    void setMaxConcurrentOperationCount(int count);

    bool isSuspended() const;
    void setSuspended(bool suspended);

    // Cancels every operation in the queue (see Operation::cancel).
    void cancelAllOperations();
    // Blocks until the queue holds no operation.
    void waitUntilAllOperationsAreFinished();

    // The queue's state, shared with its workers (defined in the queue's source).
    struct Core;

private:
    std::shared_ptr<Core> m_core;
};

} // namespace ns
