#include "AppRunFixture.h"

#include "foundation/FileIO.h"
#include "foundation/FileManager.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <utility>

#include <unistd.h>

namespace shell_tests {

namespace {

// A run's script may wait up to a minute and a half in one step for downloads paced by the services; on a busy
// machine the steps around it take their time too. The limits catch a run that hangs.
constexpr double kAppRunLimitSeconds = 240;
constexpr double kTestLimitSeconds = 480;

} // namespace

AppRunFixture::AppRunFixture()
    : AppRunFixture(ZELVANO_DEFAULT_ONLINE_CONFIG)
{
}

AppRunFixture::AppRunFixture(const std::string& configPath)
    : MainLoopFixture(kTestLimitSeconds)
    , m_services({ ZELVANO_SERVICES_PROGRAM, "--port", "0", "--config", configPath })
{
    const std::string prefix = "listening on ";
    // A sanitized program starting among many others on a busy machine may take a while to print its line;
    // the limit only ends a run whose services never start.
    m_services.waitForOutput([](const std::string& text) { return text.find('\n') != std::string::npos; }, 90);
    const std::string& line = m_services.output();
    if (line.rfind(prefix, 0) == 0)
        m_address = line.substr(prefix.size(), line.find('\n') - prefix.size());
}

AppRunFixture::~AppRunFixture()
{
    unsetenv("ZELVANO_SETTINGS");
    std::error_code ignored;
    std::filesystem::remove(onlineConfigPath(), ignored);
}

std::string AppRunFixture::onlineConfigPath()
{
    return (std::filesystem::temp_directory_path() / ("zelvano-onlineconfig-" + std::to_string(getpid()) + ".json")).string();
}

std::string AppRunFixture::writtenOnlineConfig(const std::string& text)
{
    EXPECT_TRUE(ns::writeFileAtomically(onlineConfigPath(), std::string_view(text)));
    return onlineConfigPath();
}

void AppRunFixture::useSettings(const std::string& entries)
{
    const std::string settings = container().scratch() + "/settings.plist";
    ASSERT_TRUE(ns::writeFileAtomically(settings,
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>" + entries + "</dict></plist>\n"));
    setenv("ZELVANO_SETTINGS", settings.c_str(), 1);
}

int AppRunFixture::runWithShots(const std::vector<std::string>& commands)
{
    const std::string shots = container().scratch() + "/shots";
    EXPECT_TRUE(ns::FileManager::defaultManager().createDirectoryAtPath(shots, true));
    return runApp(commands, {}, { "--shots", shots });
}

std::size_t AppRunFixture::shotCount()
{
    return ns::FileManager::defaultManager().contentsOfDirectoryAtPath(container().scratch() + "/shots").size();
}

std::vector<std::string> AppRunFixture::openDetailOf(const std::string& name)
{
    // A result row reads as the name, two blanks and the stars; the search field as "search: " and the name. The
    // results come after the typing: the numbered row ("] " before the name) is waited for, as the list under
    // them shows the name too.
    return { "tap buttonbar_search.png", "type " + name, "expect \"] " + name + "  \"", "tap \"" + name + "  \"", "expect 剧情简介",
        // The play button is numbered (tappable) once its address is resolved.
        "expect \"] 标清播放\"" };
}

std::size_t AppRunFixture::occurrences(const std::string& output, const std::string& text)
{
    std::size_t count = 0;
    for (auto at = output.find(text); at != std::string::npos; at = output.find(text, at + text.size()))
        ++count;
    return count;
}

std::string AppRunFixture::printedFrom(const std::string& shown, const std::string& command)
{
    const auto at = shown.find("> " + command);
    return at == std::string::npos ? std::string() : shown.substr(at);
}

std::string AppRunFixture::printedBy(const std::string& shown, const std::string& command)
{
    const std::string from = printedFrom(shown, command);
    const auto next = from.find("\n> ", 1);
    return next == std::string::npos ? from : from.substr(0, next);
}

int AppRunFixture::runApp(const std::vector<std::string>& commands, std::string home, const std::vector<std::string>& options)
{
    if (home.empty())
        home = container().home();
    std::string script = "expect \"" + m_firstScreen + "\"\n";
    for (const auto& command : commands)
        script += command + "\n";
    script += "quit\n";
    const std::string scriptPath = container().scratch() + "/script.txt";
    EXPECT_TRUE(ns::writeFileAtomically(scriptPath, std::string_view(script)));
    std::vector<std::string> arguments { ZELVANO_APP_PROGRAM, "--home", home, "--services", m_address, "--script", scriptPath };
    arguments.insert(arguments.end(), options.begin(), options.end());
    testing_support::ChildProcess app(arguments);
    if (auto action = std::exchange(m_whenPrinted, {})) {
        const std::string awaited = std::exchange(m_awaitedText, {});
        if (app.waitForOutput([&awaited](const std::string& text) { return text.find(awaited) != std::string::npos; }, kAppRunLimitSeconds))
            action();
        else
            ADD_FAILURE() << "the app never printed " << awaited;
    }
    if (!app.waitForExit(kAppRunLimitSeconds)) {
        ADD_FAILURE() << "the app did not end; it showed:\n" << app.output();
        return -1;
    }
    m_shown = app.output();
    return app.exitStatus();
}

} // namespace shell_tests
