#pragma once
// The end of the process. On a phone the system ends an application's process; here main() returns, and the
// static objects are destroyed after it. So that no thread meets that destruction, the process first finishes
// its work and ends every thread it started: endProcessWork() runs, on the main thread, once, at the end of
// main(), after the application was told it terminates, whatever ended the application (its own quit, or a
// signal: EndSignals.h). It ends the work in the order the work flows, so that nothing one part hands another
// is lost: first what makes work, each part finishing what it does or stopping at its next piece (long work
// looks at isProcessEnding), then what keeps the work's results, once nothing can hand it anything more:
//   1. the jobs of detachNewThread are waited for;
//   2. the tear-down of every shared instance of the work (SharedInstance, ProcessEndStage::WithWork), the
//      latest made first;
//   3. the steps registered with atProcessEnd, the latest registered first (a process-lived thread of a layer
//      above this one, such as the network thread);
//   4. the operation queues and the threads of the work (Thread); a thread serving its loop is cancelled, each
//      is given until the deadline to finish what it does, and joined; then the detached jobs, those started
//      meanwhile too, are joined;
//   5. the tear-down of every shared instance that keeps the work's results (ProcessEndStage::AfterWork), the
//      latest made first, and the threads of that stage that still run.
// The main loop's pending work runs after each step (after each tear-down, and while the jobs are waited for),
// so that what a stopped part handed over (a finished step's result, a statement for a store) reaches the next.
// The instances themselves stay. It answers how many threads of the process run besides the main thread
// afterwards (0 when all ended) and logs their names when there are any.
//
// Threads: atProcessEnd, isProcessEnding and the request from any thread (requestProcessEnd also from a signal
// handler); endProcessWork on the main thread.

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace ns {

// The moment by which the end of the process stops waiting for a thread to finish.
using ProcessEndDeadline = std::chrono::steady_clock::time_point;

// How long endProcessWork waits, at most, for the threads to finish their work.
constexpr double kProcessEndSeconds = 5;
// The deadline that many seconds from now.
ProcessEndDeadline processEndDeadline(double seconds = kProcessEndSeconds);

void atProcessEnd(std::function<void()> step);
std::size_t endProcessWork(double seconds = kProcessEndSeconds);

// Whether the end of the process has begun: true from the start of endProcessWork on (until a test's
// resetSharedInstancesForTesting). Long work on a thread of its own (a detached job) looks at it between its
// pieces and stops there, leaving nothing half made behind it.
bool isProcessEnding();
// Asks for the end from outside the application's own commands (a signal): the runner of the application loop
// (the console) looks at isProcessEndRequested and returns, as for its own quit, once the main loop wakes.
// Only sets the flag, so a signal handler may call it; whoever calls it also wakes the main loop.
void requestProcessEnd();
bool isProcessEndRequested();
// Forgets that the end began, and that it was asked for (resetSharedInstancesForTesting calls it).
void resetProcessEndingForTesting();

// The threads of the process besides the calling one, by name (the operating system's list).
std::vector<std::string> otherThreadNames();

} // namespace ns
