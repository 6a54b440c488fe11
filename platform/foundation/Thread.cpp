#include "foundation/Thread.h"

#include "foundation/Log.h"
#include "foundation/Timer.h"

#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <pthread.h>
#include <system_error>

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
    try {
        std::thread([job = std::move(job)]() {
            try {
                job();
            } catch (const std::exception& error) {
                log(std::string("Thread: a detached job threw: ") + error.what());
            } catch (...) {
                log("Thread: a detached job threw");
            }
        }).detach();
    } catch (const std::system_error& error) {
        log(std::string("Thread: could not start a detached job: ") + error.what());
        return false;
    }
    return true;
}

} // namespace ns
