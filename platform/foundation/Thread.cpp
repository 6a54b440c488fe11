#include "foundation/Thread.h"

#include "foundation/Log.h"
#include "foundation/Timer.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <exception>
#include <list>
#include <memory>
#include <mutex>
#include <pthread.h>
#include <system_error>
#include <vector>

namespace ns {

namespace {

    // The Thread object of the calling thread, when a Thread started it; threads not started by a
    // Thread keep a Thread of their own in `adopted`.
    struct CurrentThread {
        Weak<Thread> started;
        Ref<Thread> adopted;
    };

    CurrentThread& currentThreadRecord()
    {
        thread_local CurrentThread record;
        return record;
    }

    // Sets the calling thread's operating-system name (at most 15 bytes are kept).
    void nameOperatingSystemThread(const std::string& name)
    {
        if (!name.empty())
            ::pthread_setname_np(::pthread_self(), name.substr(0, 15).c_str());
    }

    // Tells a waiting performer that its task ran, or, when the task is dropped unrun (its loop ended),
    // that it never will.
    struct Completion {
        std::mutex mutex;
        std::condition_variable done;
        bool finished = false; // guarded by mutex
        bool ran = false;      // guarded by mutex

        void finish(bool didRun)
        {
            {
                std::lock_guard lock(mutex);
                if (finished)
                    return;
                finished = true;
                ran = didRun;
            }
            done.notify_all();
        }

        bool wait()
        {
            std::unique_lock lock(mutex);
            done.wait(lock, [this] { return finished; });
            return ran;
        }
    };

    // How often the end of the process looks whether a thread it waits for has finished its body.
    constexpr auto kEndPollInterval = std::chrono::milliseconds(2);

    // The threads Thread objects started, for the end of the process.
    struct StartedThreads {
        std::mutex lock;
        std::vector<std::weak_ptr<Object>> threads; // guarded by lock
    };

    StartedThreads& startedThreads()
    {
        static auto* const started = new StartedThreads();
        return *started;
    }

    // The threads of detachNewThread's jobs; each job marks its own entry finished as it returns.
    struct DetachedJobs {
        struct Job {
            std::thread thread;
            bool finished = false;
        };
        std::mutex lock;
        std::condition_variable finished;
        std::list<Job> jobs; // guarded by lock

        // Joins the jobs that have finished; under the lock.
        void reapFinished()
        {
            for (auto job = jobs.begin(); job != jobs.end();) {
                if (job->finished && job->thread.get_id() != std::this_thread::get_id()) {
                    job->thread.join();
                    job = jobs.erase(job);
                } else {
                    ++job;
                }
            }
        }
    };

    DetachedJobs& detachedJobs()
    {
        static auto* const jobs = new DetachedJobs();
        return *jobs;
    }

    // Owned by the posted task: dropping the task unrun releases the waiter.
    class CompletionGuard {
    public:
        explicit CompletionGuard(std::shared_ptr<Completion> completion) : m_completion(std::move(completion)) {}
        ~CompletionGuard() { m_completion->finish(false); }
        CompletionGuard(const CompletionGuard&) = delete;
        CompletionGuard& operator=(const CompletionGuard&) = delete;

        void ran() { m_completion->finish(true); }

    private:
        const std::shared_ptr<Completion> m_completion;
    };

} // namespace

Thread::Thread() : m_loop(Ref<RunLoop>(new RunLoop(false))), m_adopted(false), m_state(std::make_shared<State>()) {}

Thread::Thread(Adopt, Ref<RunLoop> loop)
    : m_loop(std::move(loop))
    , m_adopted(true)
    , m_state(std::make_shared<State>())
{
    m_state->executing = true;
}

Thread::~Thread()
{
    if (m_adopted)
        return;
    cancel();
    if (!m_thread.joinable())
        return;
    if (m_thread.get_id() == std::this_thread::get_id())
        m_thread.detach(); // the last reference went on the thread itself, which is ending its work
    else
        m_thread.join();
}

Ref<Thread> Thread::init()
{
    return initWithBlock([] { RunLoop::current()->serve(); });
}

Ref<Thread> Thread::initWithBlock(Body body)
{
    std::lock_guard lock(m_mutex);
    m_body = std::move(body);
    return self<Thread>();
}

bool Thread::start()
{
    std::lock_guard lock(m_mutex);
    if (m_started || m_adopted) {
        log("Thread: start refused, the thread '" + m_name + "' was started already");
        return false;
    }
    m_started = true;
    m_state->executing = true;
    {
        StartedThreads& started = startedThreads();
        std::lock_guard guard(started.lock);
        std::erase_if(started.threads, [](const std::weak_ptr<Object>& thread) { return thread.expired(); });
        started.threads.push_back(weak_from_this());
    }
    try {
        m_thread = std::thread([body = std::move(m_body), loop = m_loop, state = m_state, name = m_name,
                                   weakSelf = weak_from_this()]() {
            nameOperatingSystemThread(name);
            RunLoop::bindToCurrentThread(loop);
            currentThreadRecord().started = std::static_pointer_cast<Thread>(weakSelf.lock());
            if (body) {
                try {
                    body();
                } catch (const std::exception& error) {
                    log("Thread: the body of '" + name + "' threw: " + error.what());
                } catch (...) {
                    log("Thread: the body of '" + name + "' threw");
                }
            }
            loop->end();
            state->executing = false;
            state->finished = true;
        });
    } catch (const std::system_error& error) {
        m_state->executing = false;
        m_state->finished = true;
        log(std::string("Thread: could not start a thread: ") + error.what());
        return false;
    }
    return true;
}

void Thread::endStartedThreads(ProcessEndDeadline deadline, ProcessEndStage stage)
{
    std::vector<Ref<Thread>> running;
    {
        StartedThreads& started = startedThreads();
        std::lock_guard guard(started.lock);
        // The threads ended now leave the list; those of the later stage stay for it.
        std::erase_if(started.threads, [&running, stage](const std::weak_ptr<Object>& entry) {
            auto thread = std::dynamic_pointer_cast<Thread>(entry.lock());
            if (!thread)
                return true;
            if (stage == ProcessEndStage::WithWork && thread->endStage() != ProcessEndStage::WithWork)
                return false;
            running.push_back(std::move(thread));
            return true;
        });
    }
    for (const auto& thread : running)
        thread->cancel();
    for (const auto& thread : running) {
        if (!thread->joinBy(deadline))
            log("Thread: '" + thread->name() + "' still ran at the process's end");
    }
}

bool Thread::joinBy(ProcessEndDeadline deadline)
{
    while (!m_state->finished.load() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(kEndPollInterval);
    std::lock_guard lock(m_mutex);
    if (!m_thread.joinable() || m_thread.get_id() == std::this_thread::get_id())
        return true;
    if (!m_state->finished.load())
        return false;
    m_thread.join();
    return true;
}

void Thread::cancel()
{
    m_state->cancelled = true;
    if (!m_adopted)
        m_loop->cancelRuns();
}

std::string Thread::name() const
{
    std::lock_guard lock(m_mutex);
    return m_name;
}

void Thread::setName(std::string name)
{
    std::lock_guard lock(m_mutex);
    m_name = std::move(name);
}

void Thread::setEndStage(ProcessEndStage stage)
{
    m_endStage = stage;
}

ProcessEndStage Thread::endStage() const
{
    return m_endStage.load();
}

bool Thread::isMainThread()
{
    return RunLoop::main()->isCurrent();
}

Ref<Thread> Thread::mainThread()
{
    // Never destroyed, like the main loop.
    static auto* thread = new Ref<Thread>(alloc<Thread>(Adopt {}, RunLoop::main()));
    return *thread;
}

Ref<Thread> Thread::currentThread()
{
    if (isMainThread())
        return mainThread();
    CurrentThread& record = currentThreadRecord();
    if (auto started = record.started.lock())
        return started;
    if (!record.adopted)
        record.adopted = alloc<Thread>(Adopt {}, RunLoop::current());
    return record.adopted;
}

bool performOn(const Ref<RunLoop>& loop, RunLoop::Task task, Wait wait)
{
    if (!loop || !task)
        return false;
    if (wait == Wait::No)
        return loop->post(std::move(task));
    if (loop->isCurrent()) {
        task();
        return true;
    }
    auto completion = std::make_shared<Completion>();
    auto guard = std::make_shared<CompletionGuard>(completion);
    const bool queued = loop->post([task = std::move(task), guard]() {
        task();
        guard->ran();
    });
    guard.reset(); // from here on only the queued task holds it
    if (!queued)
        return false;
    return completion->wait();
}

bool performOn(const Ref<Thread>& thread, RunLoop::Task task, Wait wait)
{
    if (!thread)
        return false;
    return performOn(thread->runLoop(), std::move(task), wait);
}

bool performOnMainThread(RunLoop::Task task, Wait wait)
{
    return performOn(RunLoop::main(), std::move(task), wait);
}

Ref<Timer> performAfterDelay(double seconds, RunLoop::Task task)
{
    return RunLoop::current()->postAfter(seconds, std::move(task));
}

bool detachNewThread(std::function<void()> job)
{
    if (!job)
        return false;
    // Also at exit, for a process that ends without endProcessWork: the jobs are joined before the static
    // objects go (a handler registered now runs before the objects made earlier are destroyed).
    static const bool joinedAtExit = std::atexit([] { endDetachedJobs(processEndDeadline()); }) == 0;
    (void)joinedAtExit;
    DetachedJobs& jobs = detachedJobs();
    std::lock_guard guard(jobs.lock);
    jobs.reapFinished();
    auto entry = jobs.jobs.emplace(jobs.jobs.end());
    try {
        // The thread finds its entry only after the lock is released, so the entry is complete by then.
        entry->thread = std::thread([job = std::move(job), entry, &jobs]() {
            try {
                job();
            } catch (const std::exception& error) {
                log(std::string("Thread: a detached job threw: ") + error.what());
            } catch (...) {
                log("Thread: a detached job threw");
            }
            std::lock_guard finishing(jobs.lock);
            entry->finished = true;
            jobs.finished.notify_all();
        });
    } catch (const std::system_error& error) {
        jobs.jobs.erase(entry);
        log(std::string("Thread: could not start a detached job: ") + error.what());
        return false;
    }
    return true;
}

std::size_t runningDetachedJobCount()
{
    DetachedJobs& jobs = detachedJobs();
    std::lock_guard guard(jobs.lock);
    return static_cast<std::size_t>(
        std::count_if(jobs.jobs.begin(), jobs.jobs.end(), [](const DetachedJobs::Job& job) { return !job.finished; }));
}

void endDetachedJobs(ProcessEndDeadline deadline)
{
    DetachedJobs& jobs = detachedJobs();
    std::unique_lock guard(jobs.lock);
    const bool allFinished = jobs.finished.wait_until(guard, deadline, [&jobs] {
        return std::all_of(jobs.jobs.begin(), jobs.jobs.end(), [](const DetachedJobs::Job& job) { return job.finished; });
    });
    jobs.reapFinished();
    if (!allFinished)
        log("Thread: " + std::to_string(jobs.jobs.size()) + " detached job(s) still ran at the process's end");
}

} // namespace ns
