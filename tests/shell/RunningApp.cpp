/*
 * Starts the app as a child process and lets the test watch its output, signal it, type to it and
 * collect its exit status. onScript writes the commands one per line to a file and appends
 * --script with its path. atTerminal makes a named pipe, keeps its descriptor and has a shell feed
 * the pipe to the app as standard input. The object owns that descriptor and closes it when
 * destroyed; -1 marks a script run, which type has nothing to write to.
 */
#include "RunningApp.h"

#include "foundation/FileIO.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <string_view>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace shell_tests {

RunningApp::RunningApp(std::vector<std::string> arguments, int terminal)
    : m_app(std::move(arguments))
    , m_terminal(terminal)
{
    EXPECT_TRUE(m_app.started());
}

RunningApp::~RunningApp()
{
    if (m_terminal >= 0)
        ::close(m_terminal);
}

std::unique_ptr<RunningApp> RunningApp::onScript(
    const std::vector<std::string>& arguments, const std::string& scriptPath, const std::vector<std::string>& commands)
{
    std::string script;
    for (const auto& command : commands)
        script += command + "\n";
    EXPECT_TRUE(ns::writeFileAtomically(scriptPath, std::string_view(script)));
    std::vector<std::string> started = arguments;
    started.insert(started.end(), { "--script", scriptPath });
    return std::unique_ptr<RunningApp>(new RunningApp(std::move(started), -1));
}

std::unique_ptr<RunningApp> RunningApp::atTerminal(const std::vector<std::string>& arguments, const std::string& pipePath)
{
    EXPECT_EQ(::mkfifo(pipePath.c_str(), 0600), 0) << pipePath;
    // Held for reading too: it opens at once, before the app opens its end, and a line typed after the app has
    // gone costs no SIGPIPE.
    const int terminal = ::open(pipePath.c_str(), O_RDWR | O_CLOEXEC);
    EXPECT_GE(terminal, 0) << pipePath;
    // $0 is the pipe's path and "$@" the program with its options. exec lets the app take over the
    // shell's process, so signal reaches the app itself.
    std::vector<std::string> started { "/bin/sh", "-c", "exec \"$@\" <\"$0\"", pipePath };
    started.insert(started.end(), arguments.begin(), arguments.end());
    return std::unique_ptr<RunningApp>(new RunningApp(std::move(started), terminal));
}

void RunningApp::type(const std::string& line)
{
    const std::string typed = line + "\n";
    std::string_view rest = typed;
    // Writes until the whole line is in: a short write goes on from where it stopped, an
    // interrupted one is retried, and any other failure ends the call.
    while (!rest.empty()) {
        const ssize_t written = ::write(m_terminal, rest.data(), rest.size());
        if (written < 0 && errno == EINTR)
            continue;
        ASSERT_GT(written, 0) << "cannot type " << line;
        rest.remove_prefix(static_cast<std::size_t>(written));
    }
}

bool RunningApp::waitForOutput(const std::string& text, double limitSeconds)
{
    return m_app.waitForOutput([&text](const std::string& output) { return output.find(text) != std::string::npos; }, limitSeconds);
}

void RunningApp::signal(int number) { EXPECT_EQ(::kill(m_app.pid(), number), 0); }

int RunningApp::waitForExit()
{
    // A run still going after the watchdog limit fails the test and answers -1.
    if (!m_app.waitForExit(kRunLimitSeconds)) {
        ADD_FAILURE() << "the app did not end; it showed:\n" << m_app.output();
        return -1;
    }
    return m_app.exitStatus();
}

} // namespace shell_tests
