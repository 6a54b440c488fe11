// Ctrl-C, SIGTERM and a closed terminal (SIGHUP) end the console's run as `quit` does, whether it runs a script or
// reads a terminal, at the prompt or in the middle of a command that runs the loop (`wait`, `expect`): the run
// answers 0 and nothing after it runs. The application loop's entry watches for them from the launch on. The
// clock is the real one here, as a command that waits is broken off while it waits; a timer of the main loop sends
// the signal to the process while the run goes on.

#include "ConsoleTestApp.h"

#include "console/UIApplicationMain.h"
#include "foundation/Clock.h"
#include "foundation/EndSignals.h"
#include "foundation/FileIO.h"
#include "foundation/RunLoop.h"
#include "foundation/Timer.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace console_test {
namespace {

constexpr int kEndSignals[] = { SIGINT, SIGTERM, SIGHUP };

class ConsoleEndSignalTest : public ConsoleFixture {
protected:
    // The signal comes to the process from the main loop once the run is under way.
    static ns::Ref<ns::Timer> signalSoon(int number)
    {
        return ns::RunLoop::main()->postAfter(0.2, [number] { ::kill(::getpid(), number); });
    }

    ns::Clock::Scope m_realClock { nullptr };
};

TEST_F(ConsoleEndSignalTest, AScriptEndsInTheMiddleOfACommandAsItsQuitWould)
{
    for (const char* command : { "wait 600", "expect 没有的东西 600" }) {
        for (const int signal : kEndSignals) {
            SCOPED_TRACE(std::string(command) + ", " + ::strsignal(signal));
            launch();
            m_out.str("");
            ns::EndSignalWatch watch;
            const auto timer = signalSoon(signal);
            EXPECT_EQ(run(std::string(command) + "\ntab 2\n"), 0);
            EXPECT_EQ(app->tabs->selectedIndex(), 0u) << "nothing ran after the command";
            EXPECT_EQ(output().find("! expected"), std::string::npos) << output();
            ns::resetSharedInstancesForTesting();
        }
    }
}

TEST_F(ConsoleEndSignalTest, ATerminalEndsAtThePromptAsItsQuitWould)
{
    for (const int signal : kEndSignals) {
        SCOPED_TRACE(::strsignal(signal));
        launch();
        int typed[2];
        ASSERT_EQ(::pipe2(typed, O_CLOEXEC), 0);
        {
            ns::EndSignalWatch watch;
            const auto timer = signalSoon(signal);
            // Nothing is typed, and the terminal stays open.
            EXPECT_EQ(console.runTerminal(typed[0]), 0);
        }
        ::close(typed[0]);
        ::close(typed[1]);
        ns::resetSharedInstancesForTesting();
    }
}

// The entry watches for the signals itself: the application is told it terminates, and the status is 0.
TEST_F(ConsoleEndSignalTest, TheApplicationLoopEndsOnASignalAsOnQuit)
{
    const std::string script = container().scratch() + "/waiting.txt";
    ASSERT_TRUE(ns::writeFileAtomically(script, std::string_view("wait 600\ntab 2\n")));
    std::vector<std::string> arguments { "zelvano", "--home", container().home(), "--script", script, "--services", "http://127.0.0.1:9" };
    std::vector<char*> argv;
    for (auto& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    const auto timer = signalSoon(SIGTERM);
    std::ostringstream printed;
    auto* previous = std::cout.rdbuf(printed.rdbuf());
    const int status = ui::UIApplicationMain(static_cast<int>(arguments.size()), argv.data(), nullptr, "ConsoleTestDelegate");
    std::cout.rdbuf(previous);
    EXPECT_EQ(status, 0) << printed.str();
    ASSERT_TRUE(lastDelegate());
    EXPECT_TRUE(lastDelegate()->terminated);
    EXPECT_EQ(printed.str().find("> tab 2"), std::string::npos) << printed.str();
}

} // namespace
} // namespace console_test
