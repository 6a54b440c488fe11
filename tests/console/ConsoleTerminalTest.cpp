// The console at a terminal (what a person types, read on a thread of its own): lines that end in "\r\n", lines
// too long to take, and a screen that changes by itself while nothing is typed, which is printed again at
// most once a second with its last state shown.

#include "ConsoleTestApp.h"

#include "console/TerminalInput.h"
#include "foundation/FileIO.h"
#include "foundation/RunLoop.h"
#include "foundation/SharedInstance.h"
#include "uikit/Label.h"
#include "uikit/NavigationController.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <future>
#include <regex>
#include <string>
#include <thread>
#include <vector>

namespace console_test {
namespace {

constexpr std::size_t kLongestLine = console::TerminalInput::kLongestLine;
constexpr const char* kTooLong = "! line too long, dropped";

std::size_t occurrences(const std::string& text, const std::string& part)
{
    std::size_t count = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

std::size_t threadCount()
{
    auto tasks = std::filesystem::directory_iterator("/proc/self/task");
    return static_cast<std::size_t>(std::distance(begin(tasks), end(tasks)));
}

class ConsoleTerminalTest : public ConsoleFixture {
protected:
    // Runs the console at a terminal that sends the text and then ends; answers the exit status.
    int typeAtTerminal(const std::string& text)
    {
        const std::string path = container().scratch() + "/typed.txt";
        EXPECT_TRUE(ns::writeFileAtomically(path, std::string_view(text)));
        const int input = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        EXPECT_GE(input, 0);
        const int status = console.runTerminal(input);
        ::close(input);
        return status;
    }

    std::size_t films() const
    {
        return std::dynamic_pointer_cast<ui::NavigationController>(app->tabs->viewControllers()[0])->viewControllers().size();
    }
};

TEST_F(ConsoleTerminalTest, LinesEndingInCarriageReturnAndLineFeedAreUnderstood)
{
    launch();
    const std::size_t threadsBefore = threadCount();
    // The last line has no line end: the end of the input ends it.
    EXPECT_EQ(typeAtTerminal("tap 节目 3\r\nscreen\r\nback\r\ntab 2"), 0);
    EXPECT_NE(output().find("« 详情 3 »"), std::string::npos) << output();
    EXPECT_EQ(output().find("! "), std::string::npos) << output();
    EXPECT_EQ(films(), 1u);
    EXPECT_EQ(app->tabs->selectedIndex(), 1u);
    EXPECT_EQ(threadCount(), threadsBefore) << "the terminal's reader ended with the run";
}

// A line longer than the limit is dropped whole, with one message, however it arrives and ends; the lines
// after it run.
TEST_F(ConsoleTerminalTest, ALineOverTheLimitIsDroppedWhole)
{
    struct Case {
        const char* what;
        std::string typed;
        bool dropped;
    };
    const std::string limit(kLongestLine - 1, 'x');
    const Case kCases[] = {
        { "a comment as long as the limit", "#" + limit + "\ntab 2\n", false },
        { "as long as the limit, then \\r\\n", "#" + limit + "\r\ntab 2\n", false },
        { "one byte over", "#" + limit + "x\ntab 2\n", true },
        { "one byte over, then \\r\\n", "#" + limit + "x\r\ntab 2\n", true },
        // Far over the limit, with a command at its end that must not run on its own.
        { "far over, ending in a command", std::string(17 * 4096, 'x') + "tap 节目 3\ntab 2\n", true },
        { "over, and the input ends in it", "tab 2\n#" + limit + limit, true },
    };
    for (const auto& test : kCases) {
        SCOPED_TRACE(test.what);
        launch();
        m_out.str("");
        EXPECT_EQ(typeAtTerminal(test.typed), 0);
        EXPECT_EQ(occurrences(output(), kTooLong), test.dropped ? 1u : 0u) << output().substr(0, 2000);
        EXPECT_EQ(output().find("! unknown command"), std::string::npos);
        EXPECT_EQ(films(), 1u) << "nothing of the long line ran";
        EXPECT_EQ(app->tabs->selectedIndex(), 1u) << "the line after it ran";
        ns::resetSharedInstancesForTesting();
    }
}

// While nothing is typed, a label changes ten times a second for three seconds (each change a task from
// another thread, the clock moved a tenth of a second with it): the console prints the screen again at
// most once a second of the clock, and the last change is shown once the second after it is over.
TEST_F(ConsoleTerminalTest, AScreenThatChangesByItselfIsPrintedAtMostOnceASecondEndingWithItsLastState)
{
    launch();
    EXPECT_EQ(run("tab 2\n"), 0);
    auto counter = makeView<ui::Label>(ui::Rect(10, 200, 300, 20));
    app->form->view()->addSubview(counter);
    m_out.str("");

    constexpr int kChanges = 30;
    int typed[2];
    ASSERT_EQ(::pipe2(typed, O_CLOEXEC), 0);
    auto onMainThread = [](std::function<void()> work) {
        std::promise<void> done;
        ns::RunLoop::main()->post([&] {
            work();
            done.set_value();
        });
        done.get_future().wait();
    };
    std::thread changes([&] {
        for (int change = 1; change <= kChanges; ++change) {
            onMainThread([&, change] {
                counter->setText("第 " + std::to_string(change) + " 次");
                advance(0.1);
            });
        }
        onMainThread([&] { advance(1.0); });
        ::close(typed[1]);
    });
    EXPECT_EQ(console.runTerminal(typed[0]), 0);
    changes.join();
    ::close(typed[0]);

    std::vector<int> printed;
    static const std::regex shown("第 ([0-9]+) 次");
    const std::string out = output();
    for (auto it = std::sregex_iterator(out.begin(), out.end(), shown); it != std::sregex_iterator(); ++it)
        printed.push_back(std::stoi((*it)[1]));
    ASSERT_FALSE(printed.empty()) << out;
    // While the changes go on, a second (ten changes) between two prints; the last print comes once the
    // second after the last change is over, and shows it.
    for (std::size_t i = 1; i + 1 < printed.size(); ++i)
        EXPECT_GE(printed[i] - printed[i - 1], 10) << "printed again within a second, at change " << printed[i];
    EXPECT_LE(printed.size(), 4u);
    EXPECT_EQ(printed.back(), kChanges) << out;
}

} // namespace
} // namespace console_test
