#pragma once
// A small application for the console tests: two tabs, each a navigation stack. The first tab lists
// programmes in a table (a tap pushes a screen titled after the row; the data source notes the rows it was
// asked for); the second is a form with a text field whose delegate notes every change, a button that
// shows an alert, a switch and a label that a timer fills in later. The overlay variant hides the tab
// bar and lays two image buttons over its area, as the application's own shell does.
//
// ConsoleFixture launches one of them through ui::Application with a fresh sandbox, the manual clock and
// every process-wide record cleared (MainLoopFixture), and drives it with script text through console::Console.

#include "console/Console.h"
#include "foundation/Object.h"
#include "support/MainLoopFixture.h"
#include "uikit/AlertView.h"
#include "uikit/ApplicationDelegate.h"
#include "uikit/TabBarController.h"
#include "uikit/TableView.h"
#include "uikit/TableViewDataSource.h"
#include "uikit/TableViewDelegate.h"
#include "uikit/TextFieldDelegate.h"
#include "uikit/ViewController.h"

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

namespace ui {
class Button;
class Label;
class TextField;
class Window;
}

namespace console_test {

class ListController : public ui::ViewController, public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    static constexpr std::int64_t kRows = 100;

    void loadView() override;
    std::int64_t numberOfRowsInSection(const ns::Ref<ui::TableView>& tableView, std::int64_t section) override;
    ns::Ref<ui::TableViewCell> cellForRowAtIndexPath(const ns::Ref<ui::TableView>& tableView, const ui::IndexPath& indexPath) override;
    std::optional<std::string> titleForHeaderInSection(const ns::Ref<ui::TableView>& tableView, std::int64_t section) override;
    void didSelectRowAtIndexPath(const ns::Ref<ui::TableView>& tableView, const ui::IndexPath& indexPath) override;
    void scrollViewWillBeginDragging(const ns::Ref<ui::ScrollView>& scrollView) override { ++dragsBegun; }

    ns::Ref<ui::TableView> table;
    std::int64_t furthestRowAsked = -1;
    int dragsBegun = 0;
};

class FormController : public ui::ViewController, public ui::TextFieldDelegate, public ui::AlertViewDelegate {
public:
    void loadView() override;
    void viewDidLoad() override;
    bool shouldChangeCharactersInRange(const ns::Ref<ui::TextField>& textField, ui::TextRange range, const std::string& replacement) override;
    bool textFieldShouldReturn(const ns::Ref<ui::TextField>& textField) override;
    void clickedButtonAtIndex(const ns::Ref<ui::AlertView>& alertView, std::int64_t buttonIndex) override;
    void submit();

    ns::Ref<ui::TextField> field;
    ns::Ref<ui::Label> status;
    std::vector<std::string> changes;
    int returns = 0;
    std::vector<std::int64_t> alertAnswers;
};

// Hides the platform tab bar and selects its tabs with two image buttons laid over the bar's area.
class OverlayTabsController : public ui::TabBarController {
public:
    void viewDidLoad() override;
    void select(const ns::Ref<ns::Object>& sender);
};

class TestAppDelegate : public ns::Object, public ui::ApplicationDelegate {
public:
    bool didFinishLaunchingWithOptions(ui::Application& application, const ns::Dictionary& options) override;
    bool handleOpenURL(ui::Application& application, const std::string& url) override;
    bool openURL(ui::Application& application, const std::string& url, const std::optional<std::string>& sourceApplication,
        const ns::Value& annotation) override;
    void willTerminate(ui::Application& application) override { terminated = true; }

    // Whether the tabs are the overlay kind.
    virtual bool overlayTabs() const { return false; }

    ns::Ref<ui::Window> window;
    ns::Ref<ui::TabBarController> tabs;
    ns::Ref<ListController> list;
    ns::Ref<FormController> form;
    // What reached the two-argument entry, and the four-argument one.
    std::vector<std::string> openedURLs;
    std::vector<std::string> openedFromOtherApps;
    bool terminated = false;
};

class OverlayAppDelegate : public TestAppDelegate {
public:
    bool overlayTabs() const override { return true; }
};

// The delegate UIApplicationMain made last (tests look at it after a run).
ns::Ref<TestAppDelegate> lastDelegate();
// Registers the two delegate classes under "ConsoleTestDelegate" and "ConsoleOverlayDelegate".
void registerDelegateClasses();

// A view of the class made with the frame.
template <class V>
ns::Ref<V> makeView(const ui::Rect& frame)
{
    return std::static_pointer_cast<V>(ns::alloc<V>()->initWithFrame(frame));
}

class ConsoleFixture : public testing_support::MainLoopFixture {
protected:
    ConsoleFixture();

    // Launches the application with a delegate of the kind.
    void launch(bool overlayTabs = false);
    // Runs the script through the console; answers its exit status. The output is kept in output().
    int run(const std::string& script);
    std::string output() const { return m_out.str(); }
    // The screen as the console renders it now.
    std::string screen();
    // The number the screen gives the element showing the text ("[7] 设置" gives 7); 0 when none.
    static int numberOf(const std::string& screen, const std::string& text);

    ns::Ref<TestAppDelegate> app;
    std::ostringstream m_out;
    console::Console console { m_out };
};

} // namespace console_test
