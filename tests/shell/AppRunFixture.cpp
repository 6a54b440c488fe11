#include "AppRunFixture.h"

#include "foundation/FileIO.h"

#include <gtest/gtest.h>

namespace shell_tests {

namespace {

constexpr double kAppRunLimitSeconds = 90;

} // namespace

AppRunFixture::AppRunFixture()
    : AppRunFixture(ZELVANO_DEFAULT_ONLINE_CONFIG)
{
}

AppRunFixture::AppRunFixture(const std::string& configPath)
    : m_services({ ZELVANO_SERVICES_PROGRAM, "--port", "0", "--config", configPath })
{
    const std::string prefix = "listening on ";
    m_services.waitForOutput([](const std::string& text) { return text.find('\n') != std::string::npos; }, 20);
    const std::string& line = m_services.output();
    if (line.rfind(prefix, 0) == 0)
        m_address = line.substr(prefix.size(), line.find('\n') - prefix.size());
}

int AppRunFixture::runApp(const std::vector<std::string>& commands, std::string home, const std::vector<std::string>& options)
{
    if (home.empty())
        home = container().home();
    std::string script = "expect tabbar_download.png\n";
    for (const auto& command : commands)
        script += command + "\n";
    script += "quit\n";
    const std::string scriptPath = container().scratch() + "/script.txt";
    EXPECT_TRUE(ns::writeFileAtomically(scriptPath, std::string_view(script)));
    std::vector<std::string> arguments { ZELVANO_APP_PROGRAM, "--home", home, "--services", m_address, "--script", scriptPath };
    arguments.insert(arguments.end(), options.begin(), options.end());
    testing_support::ChildProcess app(arguments);
    if (!app.waitForExit(kAppRunLimitSeconds)) {
        ADD_FAILURE() << "the app did not end; it showed:\n" << app.output();
        return -1;
    }
    m_shown = app.output();
    return app.exitStatus();
}

} // namespace shell_tests
