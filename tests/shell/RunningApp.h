#pragma once
// The app run as a program (as AppRunFixture runs it) whose end the test brings about from outside while it runs:
// on a script, which the test signals in the middle of once the app printed a text (a command's "> COMMAND"
// line, say), or at a terminal the test types into (a named pipe as its standard input), where the test types
// `quit` or signals when it chooses. Used on the test thread.

#include "support/ChildProcess.h"

#include <memory>
#include <string>
#include <vector>

namespace shell_tests {

class RunningApp {
public:
    // The app's program and options, the program first: started on the commands written as a script to the path
    // (no `quit` is added), or at a terminal read from a named pipe made at the path.
    static std::unique_ptr<RunningApp> onScript(
        const std::vector<std::string>& arguments, const std::string& scriptPath, const std::vector<std::string>& commands);
    static std::unique_ptr<RunningApp> atTerminal(const std::vector<std::string>& arguments, const std::string& pipePath);
    ~RunningApp();
    RunningApp(const RunningApp&) = delete;
    RunningApp& operator=(const RunningApp&) = delete;

    // Types the line at the terminal.
    void type(const std::string& line);
    // Real seconds within which the app is expected to have done anything it is asked (a watchdog limit).
    static constexpr double kRunLimitSeconds = 240;

    // Waits until the app printed the text; false when it ended or the time ran out first.
    bool waitForOutput(const std::string& text, double limitSeconds = kRunLimitSeconds);
    // Sends the app the signal.
    void signal(int number);
    // Waits for the end, the terminal still open (a terminal that closes ends the app by itself); answers the exit
    // status, -1 when the app did not end by itself (a signal killed it) or in time (a test failure then).
    int waitForExit();
    const std::string& output() { return m_app.output(); }

private:
    RunningApp(std::vector<std::string> arguments, int terminal);

    testing_support::ChildProcess m_app;
    int m_terminal; // the writing end of the terminal's pipe; -1 for a script
};

} // namespace shell_tests
