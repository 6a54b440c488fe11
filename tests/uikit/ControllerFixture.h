#pragma once
// Shared by the controller tests: a fresh main loop, sandbox and process-wide state (MainLoopFixture), a
// 320 x 480 window, and controllers that write their life-cycle messages into a journal so that a test can
// read the order they came in.

#include "support/MainLoopFixture.h"
#include "uikit/ViewController.h"
#include "uikit/Window.h"

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace kit_testing {

using Journal = std::vector<std::string>;

// Writes "<name> <message>" for each life-cycle message it gets.
class JournalController : public ui::ViewController {
public:
    ns::Ref<JournalController> initWithName(std::string name, std::shared_ptr<Journal> journal)
    {
        init();
        m_name = std::move(name);
        m_journal = std::move(journal);
        return self<JournalController>();
    }
    void viewDidLoad() override { write("load"); }
    void viewDidUnload() override { write("unload"); }
    void viewWillAppear(bool) override { write("willAppear"); }
    void viewDidAppear(bool) override { write("didAppear"); }
    void viewWillDisappear(bool) override { write("willDisappear"); }
    void viewDidDisappear(bool) override { write("didDisappear"); }

private:
    void write(const std::string& message) { m_journal->push_back(m_name + " " + message); }

    std::string m_name;
    std::shared_ptr<Journal> m_journal;
};

// Whether each controller's appearance messages in the journal keep the only order the platform allows:
// willAppear, didAppear, willDisappear, didDisappear, and again from the start.
inline ::testing::AssertionResult appearanceAlternates(const Journal& journal)
{
    static const std::vector<std::string> cycle { "willAppear", "didAppear", "willDisappear", "didDisappear" };
    std::map<std::string, std::size_t> next;
    for (const auto& line : journal) {
        auto space = line.find(' ');
        std::string name = line.substr(0, space);
        std::string message = line.substr(space + 1);
        auto position = std::find(cycle.begin(), cycle.end(), message);
        if (position == cycle.end())
            continue;
        std::size_t& expected = next[name];
        if (message != cycle[expected])
            return ::testing::AssertionFailure() << "\"" << line << "\" came where " << name << " " << cycle[expected] << " was due";
        expected = (expected + 1) % cycle.size();
    }
    return ::testing::AssertionSuccess();
}

class ControllerFixture : public testing_support::MainLoopFixture {
protected:
    ControllerFixture()
    {
        window = std::static_pointer_cast<ui::Window>(ns::alloc<ui::Window>()->initWithFrame(ui::Rect(0, 0, 320, 480)));
    }

    ns::Ref<JournalController> controller(const std::string& name)
    {
        return ns::alloc<JournalController>()->initWithName(name, journal);
    }
    // Makes the controller the window's root and shows the window.
    void showInWindow(const ns::Ref<ui::ViewController>& root)
    {
        window->setRootViewController(root);
        window->makeKeyAndVisible();
    }
    // The journal's lines since the last call.
    Journal takeJournal() { return std::exchange(*journal, {}); }

    std::shared_ptr<Journal> journal = std::make_shared<Journal>();
    ns::Ref<ui::Window> window;
};

} // namespace kit_testing
