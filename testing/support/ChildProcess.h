#pragma once
// A program run by a test: started with its arguments (and the test's environment), its standard output
// collected through a pipe, its end and exit status observed. Waiting polls the pipe with a real-time limit,
// so a stuck program fails the test instead of hanging it; the destructor kills a program still running.
// Used on the test thread.

#include <functional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace testing_support {

class ChildProcess {
public:
    explicit ChildProcess(std::vector<std::string> arguments);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool started() const { return m_pid > 0; }
    pid_t pid() const { return m_pid; }

    // What the program wrote so far.
    const std::string& output();
    // Waits until the output satisfies the condition; false when the program ended or the time ran out first.
    bool waitForOutput(const std::function<bool(const std::string&)>& condition, double limitSeconds);
    // Waits for the end; false when the time ran out (the program is then still running).
    bool waitForExit(double limitSeconds);
    bool hasExited();
    // The exit status of a program that ended normally; -1 otherwise.
    int exitStatus() const;
    // Asks the program to end (SIGTERM).
    void terminate();

private:
    void drain(int timeoutMilliseconds);

    pid_t m_pid = -1;
    int m_output = -1;
    std::string m_text;
    bool m_exited = false;
    int m_status = 0;
};

} // namespace testing_support
