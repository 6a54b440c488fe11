#pragma once
// The end of the process. On a phone the system ends an application's process; here main() returns, and the
// static objects are destroyed after it. So that no thread meets that destruction, the process first finishes
// its work and ends every thread it started: endProcessWork() runs, on the main thread, once, at the end of
// main(), after the application was told it terminates:
//   1. every shared instance's tear-down (SharedInstance), the latest made first, each followed by the main
//      loop's pending work, so that what a stopped thread handed over (a finished step's result, a statement
//      for a database thread torn down later) is not lost; the instances themselves stay;
//   2. the steps registered with atProcessEnd, the latest registered first (a process-lived thread of a layer
//      above this one, such as the network thread);
//   3. every thread a Thread, an operation queue or detachNewThread started and still running: cancelled where
//      it runs a loop, given until the deadline to finish what it does, and joined.
// It answers how many threads of the process run besides the main thread afterwards (0 when all ended) and
// logs their names when there are any.
//
// Threads: atProcessEnd from any thread; endProcessWork on the main thread.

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
// Forgets that the end began (resetSharedInstancesForTesting calls it).
void resetProcessEndingForTesting();

// The threads of the process besides the calling one, by name (the operating system's list).
std::vector<std::string> otherThreadNames();

} // namespace ns
