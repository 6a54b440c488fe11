#include "LaunchedRun.h"

#include "foundation/FileIO.h"
#include "support/ChildProcess.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <random>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace shell_tests {

namespace {

constexpr int kFirstPort = 20000;
constexpr int kPortCount = 12000;
// A run's script may wait for paced downloads; on a busy machine the steps around it take their time too.
constexpr double kLaunchLimitSeconds = 240;

} // namespace

LoopbackListener::LoopbackListener()
{
    m_socket = socket(AF_INET, SOCK_STREAM, 0);
    // A random place to start from: two tests that look for a port at the same moment (their processes' ids
    // often neighbours) would otherwise walk the same ports and may both write the one they found.
    const int start = static_cast<int>(std::random_device {}() % kPortCount);
    for (int tried = 0; tried < kPortCount && m_port == 0; ++tried) {
        const int port = kFirstPort + (start + tried) % kPortCount;
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(static_cast<std::uint16_t>(port));
        if (bind(m_socket, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 && listen(m_socket, 1) == 0)
            m_port = port;
    }
}

LoopbackListener::~LoopbackListener() { close(m_socket); }

std::string appBuildFolder() { return std::filesystem::path(ZELVANO_APP_PROGRAM).parent_path().string(); }

LaunchedRun launchApp(const std::vector<std::string>& environment, const std::vector<std::string>& commands,
    const std::string& scriptPath, const std::vector<std::string>& appOptions)
{
    std::string script;
    for (const auto& command : commands)
        script += command + "\n";
    script += "quit\n";
    EXPECT_TRUE(ns::writeFileAtomically(scriptPath, std::string_view(script)));
    std::vector<std::string> arguments { "/usr/bin/env" };
    arguments.insert(arguments.end(), environment.begin(), environment.end());
    for (const char* part : { "/bin/sh", "-c", "exec \"$0\" \"$@\" 2>&1", ZELVANO_LAUNCH_SCRIPT, "--script" })
        arguments.emplace_back(part);
    arguments.push_back(scriptPath);
    arguments.insert(arguments.end(), appOptions.begin(), appOptions.end());
    testing_support::ChildProcess run(arguments);
    LaunchedRun launched;
    if (!run.waitForExit(kLaunchLimitSeconds)) {
        ADD_FAILURE() << "the run did not end; it showed:\n" << run.output();
        return launched;
    }
    launched.printed = run.output();
    launched.status = run.exitStatus();
    return launched;
}

} // namespace shell_tests
