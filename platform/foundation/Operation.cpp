/*
 * Moves an operation through Pending, Executing and Finished under one lock, and calls the queue's
 * listener whenever readiness or state may have changed. start claims the Pending state, runs main
 * unless cancelled, and finishes synchronous operations; asynchronous ones finish later through
 * finish. markFinished takes the completion block, the weak dependents and the listener out under
 * the lock, calls them outside it, then sets m_settled so that waitUntilFinished wakes only after
 * all of them have run. Dependents are held weakly, dependencies strongly.
 */
#include "foundation/Operation.h"

#include <algorithm>
#include <utility>

namespace ns {

Operation::~Operation() = default;

Ref<Operation> Operation::blockOperationWithBlock(std::function<void()> block)
{
    auto operation = alloc<Operation>();
    operation->m_block = std::move(block);
    return operation;
}

void Operation::start()
{
    {
        std::lock_guard guard(m_lock);
        // Only the first caller gets past Pending; a second start, or one on a queued-and-finished
        // operation, returns here.
        if (m_state != State::Pending)
            return;
        m_state = State::Executing;
    }
    // Checked after claiming Executing, so a cancel made before this point skips main but still
    // finishes: the completion block runs and waiters wake.
    if (isCancelled()) {
        markFinished();
        return;
    }
    main();
    if (!isAsynchronous())
        markFinished();
}

void Operation::main()
{
    std::function<void()> block;
    {
        // Taken out so that whatever the block holds is released once it has run.
        std::lock_guard guard(m_lock);
        block = std::move(m_block);
    }
    if (block)
        block();
}

void Operation::cancel()
{
    // exchange makes repeated cancels tell the listener only once.
    if (m_cancelled.exchange(true))
        return;
    notifyListener();
}

bool Operation::isExecuting() const
{
    std::lock_guard guard(m_lock);
    return m_state == State::Executing;
}

bool Operation::isFinished() const
{
    std::lock_guard guard(m_lock);
    return m_state == State::Finished;
}

bool Operation::isReady() const
{
    std::vector<Ref<Operation>> dependencies;
    {
        std::lock_guard guard(m_lock);
        if (m_state != State::Pending)
            return false;
        // A cancelled operation is ready whatever its dependencies, so the queue can finish it at
        // once.
        if (isCancelled())
            return true;
        // Copied and checked outside this lock, since isFinished takes each dependency's own lock.
        dependencies = m_dependencies;
    }
    return std::all_of(dependencies.begin(), dependencies.end(),
        [](const Ref<Operation>& dependency) { return dependency->isFinished(); });
}

void Operation::addDependency(const Ref<Operation>& operation)
{
    if (!operation || operation.get() == this)
        return;
    {
        std::lock_guard guard(operation->m_lock);
        // A finished dependency records no dependent, as it will never notify again; isReady
        // already sees it finished.
        if (operation->m_state != State::Finished)
            operation->m_dependents.push_back(self<Operation>());
    }
    std::lock_guard guard(m_lock);
    if (std::find(m_dependencies.begin(), m_dependencies.end(), operation) == m_dependencies.end())
        m_dependencies.push_back(operation);
}

void Operation::removeDependency(const Ref<Operation>& operation)
{
    {
        std::lock_guard guard(m_lock);
        std::erase(m_dependencies, operation);
    }
    notifyListener();
}

std::vector<Ref<Operation>> Operation::dependencies() const
{
    std::lock_guard guard(m_lock);
    return m_dependencies;
}

void Operation::setCompletionBlock(std::function<void()> block)
{
    std::lock_guard guard(m_lock);
    m_completionBlock = std::move(block);
}

void Operation::waitUntilFinished()
{
    std::unique_lock lock(m_lock);
    m_settledCondition.wait(lock, [this] { return m_settled; });
}

void Operation::finish()
{
    if (!isAsynchronous() || !isExecuting())
        return;
    markFinished();
}

void Operation::markFinished()
{
    // The queue may hold the last reference and drop it when told below.
    Ref<Operation> keepAlive = self<Operation>();
    std::function<void()> completionBlock;
    std::vector<Weak<Operation>> dependents;
    std::function<void()> listener;
    {
        std::lock_guard guard(m_lock);
        // A second call returns here without running the completion block again.
        if (m_state == State::Finished)
            return;
        m_state = State::Finished;
        completionBlock = std::move(m_completionBlock);
        dependents = std::move(m_dependents);
        listener = m_queueListener;
    }
    if (completionBlock)
        completionBlock();
    for (const auto& weakDependent : dependents) {
        if (Ref<Operation> dependent = weakDependent.lock())
            dependent->notifyListener();
    }
    if (listener)
        listener();
    {
        std::lock_guard guard(m_lock);
        m_settled = true;
    }
    m_settledCondition.notify_all();
}

bool Operation::attachToQueue(std::function<void()> listener)
{
    std::lock_guard guard(m_lock);
    // A second queue, or a queue offered a running or finished operation, is refused.
    if (m_queued || m_state != State::Pending)
        return false;
    m_queued = true;
    m_queueListener = std::move(listener);
    return true;
}

void Operation::notifyListener()
{
    std::function<void()> listener;
    {
        std::lock_guard guard(m_lock);
        listener = m_queueListener;
    }
    if (listener)
        listener();
}

} // namespace ns
