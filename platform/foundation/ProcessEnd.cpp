/*
 * Keeps the registry of process-end steps and two atomic flags, and drives the end of the process
 * in endProcessWork. That function sets processEnding, derives one deadline shared by every wait,
 * then stops the parts in turn, running the main loop's pending work after each so that what a
 * part handed on is delivered before the next part stops. Registered steps are taken out of the
 * registry under its lock and run outside it, latest first. otherThreadNames reads the kernel's
 * per-thread list under /proc to report which threads remain.
 */
#include "foundation/ProcessEnd.h"

#include "foundation/FileIO.h"
#include "foundation/Log.h"
#include "foundation/OperationQueue.h"
#include "foundation/RunLoop.h"
#include "foundation/SharedInstance.h"
#include "foundation/Text.h"
#include "foundation/Thread.h"

#include <dirent.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <utility>

namespace ns {

namespace {

struct ProcessEndSteps {
    std::mutex lock;
    std::vector<std::function<void()>> steps; // guarded by lock
};

ProcessEndSteps& processEndSteps()
{
    // Allocated once and never deleted, so the registry is not among the static objects destroyed
    // after main() returns.
    static auto* const steps = new ProcessEndSteps();
    return *steps;
}

// Atomics, so isProcessEnding and isProcessEndRequested may read them from any thread without a
// lock.
std::atomic<bool> processEnding { false };
// Set from a signal handler: a lock-free atomic, as such a handler may touch.
std::atomic<bool> processEndRequested { false };
static_assert(std::atomic<bool>::is_always_lock_free);

// Runs the main loop while the detached jobs finish, up to the deadline: a job may hand its result to the main
// loop, or wait for it.
void waitForDetachedJobs(ProcessEndDeadline deadline)
{
    // The time left may already be negative when earlier steps used the deadline up; it is clamped
    // to 0 before spinUntil gets it.
    const double seconds = std::chrono::duration<double>(deadline - std::chrono::steady_clock::now()).count();
    RunLoop::main()->spinUntil([] { return runningDetachedJobCount() == 0; }, std::max(seconds, 0.0));
}

} // namespace

void atProcessEnd(std::function<void()> step)
{
    ProcessEndSteps& registered = processEndSteps();
    std::lock_guard guard(registered.lock);
    registered.steps.push_back(std::move(step));
}

ProcessEndDeadline processEndDeadline(double seconds)
{
    // Converted through a double duration and cast to the clock's own tick, so fractional seconds
    // such as 0.5 keep their sub-second part.
    return std::chrono::steady_clock::now()
        + std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(seconds));
}

std::vector<std::string> otherThreadNames()
{
    std::vector<std::string> names;
    // The caller's kernel thread id as text, to match the directory names under /proc/self/task.
    const std::string own = std::to_string(::syscall(SYS_gettid));
    DIR* tasks = ::opendir("/proc/self/task");
    // Without /proc the list is empty, and endProcessWork then answers 0.
    if (!tasks)
        return names;
    while (const dirent* entry = ::readdir(tasks)) {
        const std::string id = entry->d_name;
        if (id == "." || id == ".." || id == own)
            continue;
        const auto name = readFile("/proc/self/task/" + id + "/comm");
        // The comm file ends with a newline, which trim removes; when it cannot be read the
        // numeric id is reported instead.
        names.push_back(name ? trim(std::string(name->begin(), name->end())) : id);
    }
    ::closedir(tasks);
    return names;
}

bool isProcessEnding()
{
    return processEnding.load();
}

void requestProcessEnd()
{
    processEndRequested = true;
}

bool isProcessEndRequested()
{
    return processEndRequested.load();
}

void resetProcessEndingForTesting()
{
    processEnding = false;
    processEndRequested = false;
}

std::size_t endProcessWork(double seconds)
{
    // Set first, so long work that looks at isProcessEnding stops at its next piece while the
    // waits below run.
    processEnding = true;
    // One deadline for every wait below: they share the given seconds instead of each getting the
    // full amount.
    const auto deadline = processEndDeadline(seconds);
    const auto runMainLoop = [] { RunLoop::main()->runUntilIdle(); };
    // The work, what makes work first.
    waitForDetachedJobs(deadline);
    endSharedInstances(ProcessEndStage::WithWork, runMainLoop);
    std::vector<std::function<void()>> steps;
    {
        ProcessEndSteps& registered = processEndSteps();
        std::lock_guard guard(registered.lock);
        // Swapping empties the registry under the lock, so steps run without holding it; a step
        // registered while they run is not run by this call.
        steps.swap(registered.steps);
    }
    for (auto step = steps.rbegin(); step != steps.rend(); ++step) {
        (*step)();
        runMainLoop();
    }
    OperationQueue::endAllQueues(deadline);
    runMainLoop();
    // Each of these waits only for what is left of the same deadline.
    Thread::endStartedThreads(deadline, ProcessEndStage::WithWork);
    runMainLoop();
    // Jobs detached by the steps above are waited for again before endDetachedJobs ends them.
    waitForDetachedJobs(deadline);
    endDetachedJobs(deadline);
    runMainLoop();
    // Then what keeps the work's results: nothing is left to hand it anything.
    endSharedInstances(ProcessEndStage::AfterWork, runMainLoop);
    Thread::endStartedThreads(deadline, ProcessEndStage::AfterWork);
    // Counted after every stage, so the answer covers only threads that outlived all of them.
    const auto left = otherThreadNames();
    if (!left.empty())
        log("ProcessEnd: threads still running at the end: " + join(left, ", "));
    return left.size();
}

} // namespace ns
