// The application main loop as the process entry calls it: its options, the delegate made by class name,
// the console run over a script, and the exit status.

#include "ConsoleTestApp.h"

#include "device/Settings.h"
#include "console/LaunchOptions.h"
#include "console/UIApplicationMain.h"
#include "foundation/FileIO.h"
#include "foundation/Log.h"
#include "foundation/Sandbox.h"
#include "foundation/SharedInstance.h"
#include "uikit/Application.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <sstream>

namespace console_test {
namespace {

class UIApplicationMainTest : public ConsoleFixture {
protected:
    // Runs the entry with the arguments (after the program name), standard output captured.
    int runMain(std::vector<std::string> arguments, const char* delegateClass = "ConsoleTestDelegate", const char* principal = nullptr)
    {
        // The program name goes first, in argv[0], ahead of the options as a process entry sees
        // them.
        arguments.insert(arguments.begin(), "zelvano");
        std::vector<char*> argv;
        for (auto& argument : arguments)
            argv.push_back(argument.data());
        // Argv ends with a null entry, and argc counts only the real arguments, program name
        // included.
        argv.push_back(nullptr);
        std::ostringstream captured;
        // Standard output goes into a string while the entry runs; the old buffer comes back
        // after, and m_printed keeps the text.
        auto* previous = std::cout.rdbuf(captured.rdbuf());
        int status = ui::UIApplicationMain(static_cast<int>(arguments.size()), argv.data(), principal, delegateClass);
        std::cout.rdbuf(previous);
        m_printed = captured.str();
        return status;
    }

    std::string writeScratch(const std::string& name, const std::string& text)
    {
        // Writes into the container's scratch folder. A failed write is recorded without stopping
        // the test, and the path is returned either way.
        std::string path = container().scratch() + "/" + name;
        EXPECT_TRUE(ns::writeFileAtomically(path, text));
        return path;
    }

    std::string m_printed;
};

TEST_F(UIApplicationMainTest, ScriptRunsAgainstTheDelegateNamedAndEndsWithItsStatus)
{
    // The script taps, checks a title and goes back. It must end with status 0 and a terminated
    // delegate, each command echoed after "> ".
    std::string script = writeScratch("ok.txt", "tap 节目 2\nexpect \"详情 2\"\nback\n");
    EXPECT_EQ(runMain({ "--home", container().home(), "--script", script, "--services", "http://127.0.0.1:9" }), 0);
    auto app = lastDelegate();
    ASSERT_TRUE(app);
    EXPECT_TRUE(app->terminated);
    EXPECT_NE(m_printed.find("> tap 节目 2"), std::string::npos) << m_printed;
    EXPECT_NE(m_printed.find("« 详情 2 »"), std::string::npos) << m_printed;
    // Both --home and --services must be applied: the sandbox home and the ServicesBase setting
    // take their values.
    EXPECT_EQ(ns::Sandbox::homeDirectory(), container().home());
    EXPECT_EQ(device::Settings::shared().text("ServicesBase"), "http://127.0.0.1:9");

    // Fresh shared instances for the second run; an expect that finds nothing gives status 1.
    ns::resetSharedInstancesForTesting();
    std::string failing = writeScratch("fail.txt", "expect 没有的东西 1\nquit\n");
    EXPECT_EQ(runMain({ "--script", failing }), 1);
}

// --delegate names the delegate's class in place of the one the process entry hands in, also when that is none.
TEST_F(UIApplicationMainTest, DelegateOptionChoosesTheDelegateClass)
{
    std::string script = writeScratch("s.txt", "quit\n");
    // Run once with a delegate class and once with none from the entry; either way the option's
    // class must be the delegate.
    for (const char* entryDelegate : { "ConsoleTestDelegate", static_cast<const char*>(nullptr) }) {
        ns::resetSharedInstancesForTesting();
        EXPECT_EQ(runMain({ "--script", script, "--delegate", "ConsoleOverlayDelegate" }, entryDelegate), 0);
        EXPECT_TRUE(std::dynamic_pointer_cast<OverlayAppDelegate>(ui::Application::sharedApplication().delegate()));
    }
}

TEST_F(UIApplicationMainTest, BadArgumentsExitWithTwoBeforeLaunching)
{
    std::string script = writeScratch("s.txt", "quit\n");
    // This file also serves as a parent folder in two cases. A path under a plain file cannot be
    // made, so --shots and --log fail.
    std::string notAPlist = writeScratch("bad.plist", "not a property list");
    struct Case {
        const char* what;
        std::vector<std::string> arguments;
        const char* delegateClass;
        const char* principal;
    };
    const Case kCases[] = {
        { "unknown option", { "--bogus" }, "ConsoleTestDelegate", nullptr },
        { "option without value", { "--script" }, "ConsoleTestDelegate", nullptr },
        { "option twice", { "--home", "/a", "--home", "/b" }, "ConsoleTestDelegate", nullptr },
        { "script that cannot be read", { "--script", "/nonexistent/script" }, "ConsoleTestDelegate", nullptr },
        { "settings that are not a plist", { "--script", script, "--settings", notAPlist }, "ConsoleTestDelegate", nullptr },
        { "unknown delegate class", { "--script", script }, "NoSuchDelegate", nullptr },
        { "unknown delegate class named by option", { "--script", script, "--delegate", "NoSuchDelegate" }, "ConsoleTestDelegate", nullptr },
        { "no delegate class", { "--script", script }, nullptr, nullptr },
        { "other principal class", { "--script", script }, "ConsoleTestDelegate", "MyApplication" },
        { "pictures folder that cannot be made", { "--script", script, "--shots", notAPlist + "/shots" }, "ConsoleTestDelegate", nullptr },
        { "log that cannot be written", { "--script", script, "--log", notAPlist + "/app.log" }, "ConsoleTestDelegate", nullptr },
    };
    for (const auto& test : kCases) {
        SCOPED_TRACE(test.what);
        // Each bad case exits 2 and leaves no delegate, so nothing launched.
        EXPECT_EQ(runMain(test.arguments, test.delegateClass, test.principal), 2);
        EXPECT_FALSE(ui::Application::sharedApplication().delegate());
    }
}

// --shots makes the folder and fills it with the pictures of the screens the script's commands changed.
TEST_F(UIApplicationMainTest, ShotsOptionWritesThePicturesOfTheScreens)
{
    std::string script = writeScratch("tabs.txt", "tab 2\nscreen\n");
    // Two folder levels that do not exist yet; the option must make both.
    std::string folder = container().scratch() + "/pictures/run";
    EXPECT_EQ(runMain({ "--script", script, "--shots", folder }), 0);
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // Directory order is not fixed, so names are sorted before comparing.
    std::sort(names.begin(), names.end());
    // Pictures are numbered with three digits from the start screen on: "tab 2" gives
    // "001-tab-2.png", and the later "screen" command adds none.
    EXPECT_EQ(names, (std::vector<std::string> { "000-start.png", "001-tab-2.png" }));
}

// --log keeps the log lines out of the screen's text: they go to the file, or with "-" to standard error.
TEST_F(UIApplicationMainTest, LogOptionSendsTheLogLinesToTheFileOrToStandardError)
{
    struct StandardErrorAtTheEnd {
        // The destructor sends the log back to standard error even if an assertion ends the test
        // early, so later tests do not write to this file.
        ~StandardErrorAtTheEnd() { ns::logToStandardError(); }
    } restore;
    const std::string script = writeScratch("s.txt", "screen\n");
    const std::string logPath = container().scratch() + "/zelvano.log";
    EXPECT_EQ(runMain({ "--script", script, "--log", logPath }), 0);
    // Logging after the entry returns still goes to the file, so the option outlives the run.
    ns::log("image reply is not an image");
    const auto logged = ns::readFile(logPath);
    ASSERT_TRUE(logged);
    EXPECT_EQ(std::string(logged->begin(), logged->end()), "image reply is not an image\n");
    EXPECT_EQ(m_printed.find("image reply"), std::string::npos) << m_printed;

    ns::resetSharedInstancesForTesting();
    EXPECT_EQ(runMain({ "--script", script, "--log", "-" }), 0);
    // Capture starts after the run, so only the next log line is caught.
    testing::internal::CaptureStderr();
    ns::log("advert banner: no network");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "advert banner: no network\n");
}

// A process entry applies the options before it makes its singletons; bad arguments apply nothing.
TEST_F(UIApplicationMainTest, OptionsApplyBeforeTheMainLoop)
{
    // This path has an "Application" folder, as applyArguments requires; the path below without
    // one is refused.
    std::string home = container().scratch() + "/Application/early";
    const char* const bad[] = { "zelvano", "--home", home.c_str(), "--bogus" };
    // One unknown option refuses the whole list, so the --home before it is not applied either.
    EXPECT_FALSE(console::LaunchOptions::applyArguments(4, bad));
    EXPECT_NE(ns::Sandbox::homeDirectory(), home);

    const std::string outside = container().scratch() + "/home";
    const char* const noContainer[] = { "zelvano", "--home", outside.c_str() };
    EXPECT_FALSE(console::LaunchOptions::applyArguments(3, noContainer)) << "a container path without \"Application\"";
    EXPECT_NE(ns::Sandbox::homeDirectory(), outside);

    const char* const good[] = { "zelvano", "--home", home.c_str(), "--services", "http://127.0.0.1:7" };
    // Applied without the main loop: home and ServicesBase change right away.
    EXPECT_TRUE(console::LaunchOptions::applyArguments(5, good));
    EXPECT_EQ(ns::Sandbox::homeDirectory(), home);
    EXPECT_EQ(device::Settings::shared().text("ServicesBase"), "http://127.0.0.1:7");
}

TEST(LaunchOptionsTest, ReadsEachOptionAndKeepsOtherArguments)
{
    // Unknown single-dash words and free words pass through to arguments in their order; the
    // recognized options with their values are taken out.
    const char* const argv[] = { "zelvano", "-NSDebug", "--home", "/h", "--script", "s", "--settings", "p.plist",
        "--services", "http://127.0.0.1:1", "--shots", "pictures", "--delegate", "AppInstallerDelegate", "--log", "-", "extra" };
    std::string error;
    // The error string is filled only when parsing fails; it is printed here when the assertion
    // fails.
    auto options = console::LaunchOptions::parse(static_cast<int>(std::size(argv)), argv, error);
    ASSERT_TRUE(options) << error;
    EXPECT_EQ(options->home, "/h");
    EXPECT_EQ(options->script, "s");
    EXPECT_EQ(options->settings, "p.plist");
    EXPECT_EQ(options->services, "http://127.0.0.1:1");
    EXPECT_EQ(options->shots, "pictures");
    EXPECT_EQ(options->delegate, "AppInstallerDelegate");
    EXPECT_EQ(options->log, "-");
    EXPECT_EQ(options->arguments, (std::vector<std::string> { "-NSDebug", "extra" }));
}

} // namespace
} // namespace console_test
