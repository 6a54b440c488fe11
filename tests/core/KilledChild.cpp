/*
 * Forks a child that first arms its end (a self-kill on a chosen write, or a file size limit) and
 * then runs the work. The parent waits for the child and reports whether it ended by the expected
 * signal. A normal exit, a different signal or a failed fork all report false.
 */
#include "KilledChild.h"

#include "core/PackageRepair.h"

#include <cerrno>
#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace killed_child {

namespace {

// Set only inside the child after the fork, so the parent's copy keeps 0.
int g_killAtWrite = 0;

void killAtChosenWrite(int writesSoFar)
{
    // The observer is given the running count of writes, and at the chosen one the child kills
    // itself.
    if (writesSoFar == g_killAtWrite)
        ::raise(SIGKILL);
}

// Forks, runs the preparation and the work in the child and answers whether the child ended by the signal.
bool runInChild(const std::function<void()>& prepare, const std::function<void()>& work, int expectedSignal)
{
    const pid_t child = ::fork();
    if (child == 0) {
        prepare();
        work();
        ::_exit(0);
    }
    // A failed fork answers false, the same as work that finished.
    if (child < 0)
        return false;
    int status = 0;
    pid_t ended = -1;
    // waitpid is retried when a signal interrupts it, so the child's status is still collected.
    do
        ended = ::waitpid(child, &status, 0);
    while (ended < 0 && errno == EINTR);
    // Only a child that is this one and ended by the expected signal counts; an exit through
    // _exit(0) gives false.
    return ended == child && WIFSIGNALED(status) && WTERMSIG(status) == expectedSignal;
}

} // namespace

bool runKilledAtWrite(int write, const std::function<void()>& work)
{
    return runInChild(
        [write] {
            g_killAtWrite = write;
            PackageRepair::setWriteObserverForTesting(killAtChosenWrite);
        },
        work, SIGKILL);
}

bool runWithFileSizeLimit(std::uint64_t bytes, const std::function<void()>& work)
{
    return runInChild(
        [bytes] {
            // Soft and hard limits are both set to the byte count.
            const rlimit limit { bytes, bytes };
            ::setrlimit(RLIMIT_FSIZE, &limit);
        },
        work, SIGXFSZ);
}

} // namespace killed_child
