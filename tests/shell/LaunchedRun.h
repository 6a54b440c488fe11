#pragma once
// The app started the way a person starts it: scripts/launch.sh, which starts the local services and runs the
// app on a script of console commands (then quit), with the build folder and the rest of its settings in its
// environment. What the run printed, the launcher's and the app's messages included, is kept.

#include <string>
#include <vector>

namespace shell_tests {

// A socket listening on a free loopback port; closed when it goes. The port lies below the system's range of
// ephemeral ports, so that once it is closed and handed to the launcher, no other test's connection or
// listener on port 0 takes it in the meantime.
class LoopbackListener {
public:
    LoopbackListener();
    ~LoopbackListener();
    LoopbackListener(const LoopbackListener&) = delete;
    LoopbackListener& operator=(const LoopbackListener&) = delete;

    // 0 when no port could be taken.
    int port() const { return m_port; }

private:
    int m_socket = -1;
    int m_port = 0;
};

struct LaunchedRun {
    // The launcher's exit status; -1 when it did not end in time (a test failure is recorded then).
    int status = -1;
    std::string printed;
};

// The build folder of the app under test (where launch.sh finds the app and the services).
std::string appBuildFolder();

// Runs launch.sh with the environment entries ("NAME=VALUE", ZELVANO_BUILD among them) and the app options,
// on the commands written as a script to scriptPath.
LaunchedRun launchApp(const std::vector<std::string>& environment, const std::vector<std::string>& commands,
    const std::string& scriptPath, const std::vector<std::string>& appOptions = {});

} // namespace shell_tests
