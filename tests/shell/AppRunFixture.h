#pragma once
// The app run as a program through its console against the local services (also programs): the fixture
// starts the services with an online configuration, runs the app in a container on a script of console
// commands and keeps what the app printed. MainLoopFixture gives the container and resets the singletons, so
// a test can read what the app left behind the way the app reads it.

#include "support/ChildProcess.h"
#include "support/MainLoopFixture.h"

#include <functional>
#include <string>
#include <vector>

namespace shell_tests {

class AppRunFixture : public testing_support::MainLoopFixture {
protected:
    // Starts the services with the default online configuration.
    AppRunFixture();
    // Starts the services with the configuration file given.
    explicit AppRunFixture(const std::string& configPath);
    ~AppRunFixture() override;

    // Runs the app in a container (this test's, unless another is given) on a script of the console commands,
    // each on its own line, between waiting for the first screen (setFirstScreen) and quitting; answers its exit
    // status. Extra options (such as "--shots DIR") go on the app's command line.
    int runApp(const std::vector<std::string>& commands, std::string home = {}, const std::vector<std::string>& options = {});

    // For the next run alone: once the app has printed the text (a command's line "> COMMAND" is printed as the
    // command starts), the action runs in the test while the app goes on; a run that never prints it fails.
    void whenPrinted(std::string text, std::function<void()> action)
    {
        m_awaitedText = std::move(text);
        m_whenPrinted = std::move(action);
    }

    // What the first screen shows, which runApp waits for (the video application's tab bar by default).
    void setFirstScreen(std::string text) { m_firstScreen = std::move(text); }

    // Runs the script with the pictures of its screens written to the scratch folder's "shots".
    int runWithShots(const std::vector<std::string>& commands);
    std::size_t shotCount();
    // Lays the settings (the entries of a property-list dictionary) over the bundle's for the app's runs.
    void useSettings(const std::string& entries);

    // An online configuration of the test's own: its path (in the system's temporary folder, as it is written
    // before the fixture's container exists; the services read it again at every request), and the file
    // written with the text. The fixture removes it.
    static std::string onlineConfigPath();
    static std::string writtenOnlineConfig(const std::string& text);

    // Settings under which the scheduler ticks and the install step waits as in the app, only sooner.
    static constexpr const char* kQuickEngineSettings = "<key>SchedulerTickSeconds</key><real>0.3</real>"
                                                        "<key>InstallCheckDelaySeconds</key><real>1</real>";
    // An online configuration with the my-videos tab on, no adverts, and the clips at 2000 bytes a second, so
    // that a film's clip (about 88 KB) takes some 45 s: its download still runs when a run ends.
    static constexpr const char* kPacedDownloadsConfig
        = R"({"player_tab": "YES", "adverts": {"answer": "nofill"}, "videos": {"rate": 2000}})";

    // The commands that open the detail page of a film through a search by its name.
    static std::vector<std::string> openDetailOf(const std::string& name);
    // How many times the text stands in the output.
    static std::size_t occurrences(const std::string& output, const std::string& text);
    // What the run printed from the command on: the screens that command and the ones after it showed (empty
    // when the command did not run).
    static std::string printedFrom(const std::string& shown, const std::string& command);
    // What the command printed, up to the next command.
    static std::string printedBy(const std::string& shown, const std::string& command);

    // The services' address ("http://127.0.0.1:PORT"), empty when they did not start.
    const std::string& servicesAddress() const { return m_address; }
    // What the last run printed.
    const std::string& shown() const { return m_shown; }

private:
    testing_support::ChildProcess m_services;
    std::string m_address;
    std::string m_shown;
    std::string m_firstScreen = "tabbar_download.png";
    std::string m_awaitedText;
    std::function<void()> m_whenPrinted;
};

} // namespace shell_tests
