#include "foundation/OperationQueue.h"

#include "foundation/Log.h"

#include <algorithm>
#include <condition_variable>
#include <list>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

namespace ns {

namespace {

int defaultWidth()
{
    return std::max(2, static_cast<int>(std::thread::hardware_concurrency()));
}

} // namespace

// The queue's state, shared with its worker threads and with the listeners its operations hold, so
// that an operation finishing on another thread never reaches a destroyed queue.
struct OperationQueue::Core : std::enable_shared_from_this<Core> {
    struct Entry {
        Ref<Operation> operation;
        bool dispatched = false; // handed to a worker; counted in running until it finishes
    };

    mutable std::mutex lock; // guards every member below
    std::condition_variable wake; // workers: an operation may be startable, or the queue is stopping
    std::condition_variable drained; // waiters: an operation left the queue
    std::list<Entry> entries; // not finished, in the order added
    int maxCount = kDefaultMaxConcurrentOperationCount;
    bool suspended = false;
    bool stopping = false;
    int running = 0;
    int idleWorkers = 0;
    std::vector<std::thread> workers;

    int width() const { return maxCount < 1 ? defaultWidth() : maxCount; }

    bool mayStart() const { return !stopping && !suspended && running < width(); }

    std::list<Entry>::iterator nextStartable()
    {
        if (!mayStart())
            return entries.end();
        return std::find_if(entries.begin(), entries.end(),
            [](const Entry& entry) { return !entry.dispatched && entry.operation->isReady(); });
    }

    // Makes workers until every operation that could start now has an idle one.
    void spawnWorkersIfNeeded()
    {
        if (!mayStart())
            return;
        const int slots = width() - running;
        int startable = 0;
        for (auto entry = entries.begin(); entry != entries.end() && startable < slots; ++entry) {
            if (!entry->dispatched && entry->operation->isReady())
                ++startable;
        }
        while (idleWorkers < startable && static_cast<int>(workers.size()) < width()) {
            ++idleWorkers;
            workers.emplace_back([core = shared_from_this()] { core->work(); });
        }
    }

    void work()
    {
        std::unique_lock guard(lock);
        for (;;) {
            auto next = entries.end();
            wake.wait(guard, [&] {
                next = nextStartable();
                return stopping || next != entries.end();
            });
            if (stopping) {
                --idleWorkers;
                return;
            }
            next->dispatched = true;
            ++running;
            --idleWorkers;
            Ref<Operation> operation = next->operation;
            guard.unlock();
            operation->start();
            operation.reset();
            guard.lock();
            ++idleWorkers;
        }
    }

    // At the process's end: starts nothing more, gives the running operations until the deadline to finish and
    // joins the workers. A worker whose operation is still running then is left (and said so).
    void end(ProcessEndDeadline deadline)
    {
        std::vector<std::thread> ending;
        bool finished = false;
        {
            std::unique_lock guard(lock);
            stopping = true;
            wake.notify_all();
            finished = drained.wait_until(guard, deadline, [this] { return running == 0; });
            ending = std::move(workers);
            workers.clear();
        }
        wake.notify_all();
        if (!finished)
            log("OperationQueue: an operation still ran at the process's end; its worker is left running");
        for (auto& worker : ending) {
            if (finished && worker.get_id() != std::this_thread::get_id())
                worker.join();
            else
                worker.detach();
        }
    }

    void operationChanged(const Operation* operation)
    {
        Ref<Operation> finished; // released after the lock
        {
            std::lock_guard guard(lock);
            if (operation->isFinished()) {
                auto entry = std::find_if(entries.begin(), entries.end(),
                    [&](const Entry& candidate) { return candidate.operation.get() == operation; });
                if (entry != entries.end()) {
                    if (entry->dispatched)
                        --running;
                    finished = std::move(entry->operation);
                    entries.erase(entry);
                    drained.notify_all();
                }
            }
            spawnWorkersIfNeeded();
        }
        wake.notify_all();
    }

    void changeSettings(auto change)
    {
        {
            std::lock_guard guard(lock);
            change();
            spawnWorkersIfNeeded();
        }
        wake.notify_all();
    }
};

namespace {

// Every queue's state while the queue lives, for the end of the process.
struct LiveQueues {
    std::mutex lock;
    std::vector<std::weak_ptr<OperationQueue::Core>> cores; // guarded by lock
};

LiveQueues& liveQueues()
{
    static auto* const queues = new LiveQueues();
    return *queues;
}

} // namespace

OperationQueue::OperationQueue()
    : m_core(std::make_shared<Core>())
{
    LiveQueues& queues = liveQueues();
    std::lock_guard guard(queues.lock);
    std::erase_if(queues.cores, [](const std::weak_ptr<Core>& core) { return core.expired(); });
    queues.cores.push_back(m_core);
}

void OperationQueue::endAllQueues(ProcessEndDeadline deadline)
{
    std::vector<std::shared_ptr<Core>> cores;
    {
        LiveQueues& queues = liveQueues();
        std::lock_guard guard(queues.lock);
        for (const auto& core : queues.cores) {
            if (auto live = core.lock())
                cores.push_back(std::move(live));
        }
        queues.cores.clear();
    }
    for (const auto& core : cores)
        core->end(deadline);
}

OperationQueue::~OperationQueue()
{
    std::vector<std::thread> workers;
    std::vector<Ref<Operation>> pending;
    {
        std::lock_guard guard(m_core->lock);
        m_core->stopping = true;
        workers = std::move(m_core->workers);
        for (const auto& entry : m_core->entries) {
            if (!entry.dispatched)
                pending.push_back(entry.operation);
        }
    }
    m_core->wake.notify_all();
    for (auto& worker : workers) {
        // The queue may be released by one of its own operations; that worker ends by itself.
        if (worker.get_id() == std::this_thread::get_id())
            worker.detach();
        else
            worker.join();
    }
    for (const auto& operation : pending) {
        operation->cancel();
        operation->start();
    }
}

void OperationQueue::addOperation(const Ref<Operation>& operation)
{
    if (!operation)
        return;
    // The operation may release this queue as soon as it is in the list; the core stays with us.
    const std::shared_ptr<Core> core = m_core;
    std::weak_ptr<Core> weakCore = core;
    const Operation* key = operation.get();
    bool attached = operation->attachToQueue([weakCore, key] {
        if (auto core = weakCore.lock())
            core->operationChanged(key);
    });
    if (!attached) {
        log("operation queue: " + operation->description() + " is queued, running or finished already; not added");
        return;
    }
    {
        std::lock_guard guard(core->lock);
        core->entries.push_back({ operation });
        // Started by hand in the meantime: its finish found no entry to remove.
        if (operation->isFinished())
            core->entries.pop_back();
        core->spawnWorkersIfNeeded();
    }
    core->wake.notify_all();
}

void OperationQueue::addOperationWithBlock(std::function<void()> block)
{
    addOperation(Operation::blockOperationWithBlock(std::move(block)));
}

std::vector<Ref<Operation>> OperationQueue::operations() const
{
    std::lock_guard guard(m_core->lock);
    std::vector<Ref<Operation>> snapshot;
    snapshot.reserve(m_core->entries.size());
    for (const auto& entry : m_core->entries)
        snapshot.push_back(entry.operation);
    return snapshot;
}

std::size_t OperationQueue::operationCount() const
{
    std::lock_guard guard(m_core->lock);
    return m_core->entries.size();
}

int OperationQueue::maxConcurrentOperationCount() const
{
    std::lock_guard guard(m_core->lock);
    return m_core->maxCount;
}

void OperationQueue::setMaxConcurrentOperationCount(int count)
{
    m_core->changeSettings([&] { m_core->maxCount = count < 1 ? kDefaultMaxConcurrentOperationCount : count; });
}

bool OperationQueue::isSuspended() const
{
    std::lock_guard guard(m_core->lock);
    return m_core->suspended;
}

void OperationQueue::setSuspended(bool suspended)
{
    m_core->changeSettings([&] { m_core->suspended = suspended; });
}

void OperationQueue::cancelAllOperations()
{
    for (const auto& operation : operations())
        operation->cancel();
}

void OperationQueue::waitUntilAllOperationsAreFinished()
{
    std::unique_lock guard(m_core->lock);
    m_core->drained.wait(guard, [this] { return m_core->entries.empty(); });
}

} // namespace ns
