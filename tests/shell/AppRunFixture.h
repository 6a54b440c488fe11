#pragma once
// The app run as a program through its console against the local services (also programs): the fixture
// starts the services with an online configuration, runs the app in a container on a script of console
// commands and keeps what the app printed. MainLoopFixture gives the container and resets the singletons, so
// a test can read what the app left behind the way the app reads it.

#include "support/ChildProcess.h"
#include "support/MainLoopFixture.h"

#include <string>
#include <vector>

namespace shell_tests {

class AppRunFixture : public testing_support::MainLoopFixture {
protected:
    // Starts the services with the default online configuration.
    AppRunFixture();
    // Starts the services with the configuration file given.
    explicit AppRunFixture(const std::string& configPath);

    // Runs the app in a container (this test's, unless another is given) on a script of the console commands,
    // each on its own line, between waiting for the first screen (the tab bar) and quitting; answers its exit
    // status. Extra options (such as "--shots DIR") go on the app's command line.
    int runApp(const std::vector<std::string>& commands, std::string home = {}, const std::vector<std::string>& options = {});

    // The services' address ("http://127.0.0.1:PORT"), empty when they did not start.
    const std::string& servicesAddress() const { return m_address; }
    // What the last run printed.
    const std::string& shown() const { return m_shown; }

private:
    testing_support::ChildProcess m_services;
    std::string m_address;
    std::string m_shown;
};

} // namespace shell_tests
