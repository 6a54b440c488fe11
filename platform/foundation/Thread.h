#pragma once
// A thread with its own run loop. Made with alloc<Thread>() and initWithBlock(body) (the body usually
// schedules a repeating keep-alive timer and runs the loop) or init() (the body serves the loop until the
// thread is cancelled). The loop exists from creation, so work posted before start() waits for it.
//
// cancel() marks the thread cancelled and makes its loop's runs return at once (runOnce answers false),
// so a body that runs its loop ends. The Thread object owns the operating-system thread: destroying it
// cancels the thread and joins it (a body that never returns would block that destruction). The running
// thread does not keep its Thread object alive. When the body returns, the loop ends: work still queued
// is dropped and its waiting performers are released.
//
// Threads: every member may be called on any thread.

#include "foundation/Object.h"
#include "foundation/ProcessEnd.h"
#include "foundation/ProcessEndStage.h"
#include "foundation/RunLoop.h"

#include <atomic>
#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace ns {

enum class Wait { No, Yes };

class Thread : public Object {
public:
    using Body = std::function<void()>;

    Thread();
    ~Thread() override;

    // A thread that serves its run loop until cancelled.
    Ref<Thread> init();
    // A thread that runs `body`; the thread ends when the body returns.
    Ref<Thread> initWithBlock(Body body);

    // Starts the thread; a second start, or a start that the system refuses, logs a line and answers false.
    bool start();
    // Marks the thread cancelled; for a thread this object started, its loop's runs also return. The
    // main thread and threads no Thread started are only marked.
    void cancel();

    bool isCancelled() const { return m_state->cancelled.load(); }
    bool isExecuting() const { return m_state->executing.load(); }
    bool isFinished() const { return m_state->finished.load(); }
    std::string name() const;
    // Set before start() to name the operating-system thread too.
    void setName(std::string name);
    // When the end of the process stops the thread (WithWork unless set): a thread that takes the work's results
    // (a store's) is kept until the work has ended, and its owner's tear-down stops it then.
    void setEndStage(ProcessEndStage stage);
    ProcessEndStage endStage() const;
    Ref<RunLoop> runLoop() const { return m_loop; }

    // True on the process's initial thread, whose loop is RunLoop::main().
    static bool isMainThread();
    static Ref<Thread> mainThread();
    // The Thread object of the calling thread; threads not started by a Thread get one of their own.
    static Ref<Thread> currentThread();

    // At the process's end (endProcessWork): cancels the threads a Thread started that still run, and joins
    // each once its body returned, up to the deadline; one still running then is left (and said so). The
    // WithWork stage ends those of that stage, AfterWork every one still running.
    static void endStartedThreads(ProcessEndDeadline deadline, ProcessEndStage stage);

private:
    struct Adopt {};

public:
    // The Thread object of the main thread or of a thread no Thread started (only Thread makes these).
    Thread(Adopt, Ref<RunLoop> loop);

private:
    // What the running thread shares with its Thread object; the running thread never touches the
    // object itself, which may be destroyed (and detach) on that very thread.
    struct State {
        std::atomic<bool> cancelled { false };
        std::atomic<bool> executing { false };
        std::atomic<bool> finished { false };
    };

    Body m_body; // handed to the thread at start
    const Ref<RunLoop> m_loop;
    const bool m_adopted;
    const std::shared_ptr<State> m_state;
    std::atomic<ProcessEndStage> m_endStage { ProcessEndStage::WithWork };
    std::thread m_thread; // set by start(), under m_mutex
    mutable std::mutex m_mutex; // guards the name, the body and the start
    std::string m_name;
    bool m_started = false;

    // Joins the thread once its body returned, waiting up to the deadline; false when it still runs then.
    bool joinBy(ProcessEndDeadline deadline);
};

// Runs the task on the thread's loop. Wait::No queues it; Wait::Yes blocks until it has run, or runs it
// at once when called on that thread itself (no deadlock). Answers whether the task was queued (Wait::No)
// or ran (Wait::Yes): false for a null thread or one whose loop has ended, which never blocks.
bool performOn(const Ref<Thread>& thread, RunLoop::Task task, Wait wait);
// The same on any loop.
bool performOn(const Ref<RunLoop>& loop, RunLoop::Task task, Wait wait);
bool performOnMainThread(RunLoop::Task task, Wait wait);
// A one-shot timer on the calling thread's loop; invalidate it to cancel.
Ref<Timer> performAfterDelay(double seconds, RunLoop::Task task);
// Runs a short job on a new thread of its own, which ends with the job. False when no thread could start. The end
// of the process waits for the jobs before it ends anything else; a long job looks at isProcessEnding between its
// pieces and stops there.
bool detachNewThread(std::function<void()> job);
// How many jobs of detachNewThread are still running.
std::size_t runningDetachedJobCount();
// At the process's end (endProcessWork): waits for the jobs of detachNewThread still running, up to the
// deadline, and joins their threads; one still running then is left (and said so).
void endDetachedJobs(ProcessEndDeadline deadline);

} // namespace ns
