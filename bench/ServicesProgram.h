#pragma once
// The local services as a program of their own (zelvano-services), for benchmarks that keep the server's
// work out of the measured process: the program is found through $ZELVANO_SERVICES_PROGRAM or in the build
// tree beside the benchmark program, started on a free port of 127.0.0.1 with the given extra arguments,
// and stopped (SIGTERM, then waited for) with the object. Main thread.

#include "SpawnWithOutput.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <signal.h>
#include <string>
#include <sys/wait.h>
#include <system_error>
#include <unistd.h>
#include <utility>
#include <vector>

namespace bench {

class ServicesProgram {
public:
    explicit ServicesProgram(const std::vector<std::string>& arguments = {})
    {
        const std::string program = path();
        std::vector<std::string> words = { program, "--port", "0" };
        words.insert(words.end(), arguments.begin(), arguments.end());
        const SpawnedChild child = spawnWithOutput(std::move(words));
        if (!child) {
            std::fprintf(stderr, "cannot run %s\n", program.c_str());
            return;
        }
        m_pid = child.pid;
        std::string line;
        char c = 0;
        while (read(child.output, &c, 1) == 1 && c != '\n')
            line += c;
        close(child.output);
        const std::string prefix = "listening on ";
        if (line.rfind(prefix, 0) != 0) {
            std::fprintf(stderr, "unexpected first line from %s: %s\n", program.c_str(), line.c_str());
            return;
        }
        m_baseAddress = line.substr(prefix.size());
    }

    ~ServicesProgram()
    {
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
        }
    }

    ServicesProgram(const ServicesProgram&) = delete;
    ServicesProgram& operator=(const ServicesProgram&) = delete;

    // False when the program could not be started or did not say where it listens.
    bool isRunning() const { return !m_baseAddress.empty(); }
    // "http://127.0.0.1:PORT"
    const std::string& baseAddress() const { return m_baseAddress; }

private:
    static std::string path()
    {
        if (const char* configured = std::getenv("ZELVANO_SERVICES_PROGRAM"))
            return configured;
        std::error_code error;
        const auto self = std::filesystem::read_symlink("/proc/self/exe", error);
        return (self.parent_path().parent_path() / "testing" / "localservices" / "zelvano-services").string();
    }

    pid_t m_pid = 0;
    std::string m_baseAddress;
};

} // namespace bench
