#pragma once
// One run of the curl command line as a child process, the reference the download benchmarks measure
// against: `curl -s -o FILE [-w FORMAT] URL`, spawned when the object is made, its standard output (the -w
// report) read through a pipe. finish() waits for it and answers how it ended, its report and the CPU time
// the child used (user and system, from wait4). Several may run at once. An object dropped unfinished kills
// and reaps its child. Main thread.

#include "SpawnWithOutput.h"

#include <chrono>
#include <signal.h>
#include <string>
#include <sys/resource.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace bench {

class CurlProcess {
public:
    struct Outcome {
        // Exited with status 0.
        bool succeeded = false;
        // What curl wrote on standard output.
        std::string report;
        double cpuSeconds = 0;
    };

    // writeOut: the -w format; empty for none.
    CurlProcess(const std::string& url, const std::string& path, const std::string& writeOut = {})
    {
        std::vector<std::string> words = { "curl", "-s", "-o", path };
        if (!writeOut.empty()) {
            words.push_back("-w");
            words.push_back(writeOut);
        }
        words.push_back(url);
        m_spawnedAt = std::chrono::steady_clock::now();
        const SpawnedChild child = spawnWithOutput(std::move(words));
        m_pid = child.pid;
        m_output = child.output;
    }

    ~CurlProcess()
    {
        if (m_pid > 0) {
            kill(m_pid, SIGKILL);
            finish();
        }
    }

    CurlProcess(const CurlProcess&) = delete;
    CurlProcess& operator=(const CurlProcess&) = delete;

    // When the child was spawned, the time base of its -w times.
    std::chrono::steady_clock::time_point spawnedAt() const { return m_spawnedAt; }

    // Reads the child's output to its end, then reaps it. Once only; a child that never started fails.
    Outcome finish()
    {
        Outcome outcome;
        if (m_pid <= 0)
            return outcome;
        char buffer[512];
        ssize_t count = 0;
        while ((count = read(m_output, buffer, sizeof buffer)) > 0)
            outcome.report.append(buffer, static_cast<std::size_t>(count));
        close(m_output);
        int status = 0;
        struct rusage usage {};
        const pid_t reaped = wait4(m_pid, &status, 0, &usage);
        m_pid = 0;
        outcome.succeeded = reaped > 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
        outcome.cpuSeconds = seconds(usage.ru_utime) + seconds(usage.ru_stime);
        return outcome;
    }

private:
    static double seconds(const timeval& time) { return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) / 1e6; }

    pid_t m_pid = 0;
    int m_output = -1;
    std::chrono::steady_clock::time_point m_spawnedAt;
};

} // namespace bench
