/*
 * Spawns the program with its standard output on a pipe whose read end is non-blocking. Output is
 * gathered into m_text only when drain runs, which output, waitForOutput and waitForExit call.
 * Both waits alternate between checking their condition or hasExited and polling the pipe for at
 * most 100 ms, until a steady-clock deadline. hasExited reaps the child once with a non-blocking
 * waitpid and keeps its status for exitStatus.
 */
#include "support/ChildProcess.h"

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace testing_support {

namespace {

using Clock = std::chrono::steady_clock;

Clock::time_point deadlineAfter(double seconds)
{
    return Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
}

int remainingMilliseconds(Clock::time_point deadline)
{
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    // Capped at 100 ms so the loops check hasExited again at least that often; 350 ms left polls
    // for 100 ms, and a passed deadline polls for 0.
    return left > 0 ? static_cast<int>(std::min<long long>(left, 100)) : 0;
}

} // namespace

ChildProcess::ChildProcess(std::vector<std::string> arguments)
{
    int ends[2];
    // On an empty argument list or a failed pipe both handles stay -1: started() is false and
    // drain does nothing.
    if (arguments.empty() || pipe(ends) != 0)
        return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child gets the write end as its standard output and closes its copy of the read end.
    posix_spawn_file_actions_adddup2(&actions, ends[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, ends[0]);
    std::vector<char*> argv;
    for (auto& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    // posix_spawn takes argv[0] as the program's path, without a PATH search; on failure m_pid is
    // -1 but the pipe is still kept.
    if (posix_spawn(&m_pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
        m_pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    // The parent keeps only the read end, so the pipe reports end of file once the child closes
    // its output.
    close(ends[1]);
    m_output = ends[0];
    // Non-blocking, so drain's read loop stops when the pipe is empty instead of waiting for more.
    fcntl(m_output, F_SETFL, fcntl(m_output, F_GETFL) | O_NONBLOCK);
}

ChildProcess::~ChildProcess()
{
    // A program still running is killed and reaped, so it does not outlive the object.
    if (m_pid > 0 && !hasExited()) {
        kill(m_pid, SIGKILL);
        waitpid(m_pid, nullptr, 0);
    }
    if (m_output >= 0)
        close(m_output);
}

void ChildProcess::drain(int timeoutMilliseconds)
{
    if (m_output < 0)
        return;
    pollfd ready { m_output, POLLIN, 0 };
    if (poll(&ready, 1, timeoutMilliseconds) <= 0)
        return;
    char buffer[4096];
    ssize_t count;
    // Reads until the non-blocking pipe is empty or closed, once poll has reported data.
    while ((count = read(m_output, buffer, sizeof buffer)) > 0)
        m_text.append(buffer, static_cast<std::size_t>(count));
}

const std::string& ChildProcess::output()
{
    drain(0);
    return m_text;
}

bool ChildProcess::waitForOutput(const std::function<bool(const std::string&)>& condition, double limitSeconds)
{
    const auto deadline = deadlineAfter(limitSeconds);
    while (true) {
        drain(0);
        if (condition(m_text))
            return true;
        // A last read after an exit or a time-out, so output written just before the end still
        // counts.
        if (hasExited() || Clock::now() >= deadline)
            return condition(output());
        drain(remainingMilliseconds(deadline));
    }
}

bool ChildProcess::waitForExit(double limitSeconds)
{
    const auto deadline = deadlineAfter(limitSeconds);
    while (!hasExited()) {
        if (Clock::now() >= deadline)
            return false;
        drain(remainingMilliseconds(deadline));
    }
    // Collects what the child wrote before it ended.
    drain(0);
    return true;
}

bool ChildProcess::hasExited()
{
    // The status is read only once; m_exited keeps the answer, since a reaped pid cannot be waited
    // for again.
    if (m_pid > 0 && !m_exited && waitpid(m_pid, &m_status, WNOHANG) == m_pid)
        m_exited = true;
    return m_exited;
}

int ChildProcess::exitStatus() const
{
    // Also -1 for a program still running or one ended by a signal.
    return m_exited && WIFEXITED(m_status) ? WEXITSTATUS(m_status) : -1;
}

void ChildProcess::terminate()
{
    if (m_pid > 0 && !hasExited())
        kill(m_pid, SIGTERM);
}

} // namespace testing_support
