/*
 * Builds the console test application and the fixture that drives it. The application is a tab bar
 * controller holding two navigation stacks: a table list and a form. Its controllers record what a
 * script provokes, such as rows asked for, text changes, returns, alert answers and URLs.
 * didFinishLaunchingWithOptions builds the whole tree and keeps its delegate in a weak global,
 * which lastDelegate reads. ConsoleFixture registers the delegate classes, launches one delegate
 * kind through the shared application and runs until idle. Only then does it feed script text to
 * its console and read the rendered screen.
 */
#include "ConsoleTestApp.h"

#include "foundation/Class.h"
#include "foundation/FileIO.h"
#include "foundation/RunLoop.h"
#include "foundation/Sandbox.h"
#include "uikit/Application.h"
#include "uikit/Button.h"
#include "uikit/Image.h"
#include "uikit/Label.h"
#include "uikit/NavigationController.h"
#include "uikit/PNGWriter.h"
#include "uikit/Screen.h"
#include "uikit/Switch.h"
#include "uikit/TabBar.h"
#include "uikit/TabBarItem.h"
#include "uikit/TableViewCell.h"
#include "uikit/TextField.h"
#include "uikit/Window.h"

#include <regex>

namespace console_test {

namespace {

// Held weakly, so this global does not keep the delegate alive on its own.
ns::Weak<TestAppDelegate> g_lastDelegate;

} // namespace

void ListController::loadView()
{
    // The table fills the application frame. The controller is both data source and delegate, so
    // row counts, cells, selections and drags all come back to it.
    table = std::static_pointer_cast<ui::TableView>(ns::alloc<ui::TableView>()->initWithFrame(ui::Screen::mainScreen().applicationFrame(), ui::TableViewStyle::Plain));
    table->setDataSource(self<ListController>());
    table->setDelegate(self<ListController>());
    setView(table);
}

std::int64_t ListController::numberOfRowsInSection(const ns::Ref<ui::TableView>&, std::int64_t)
{
    return kRows;
}

ns::Ref<ui::TableViewCell> ListController::cellForRowAtIndexPath(const ns::Ref<ui::TableView>& tableView, const ui::IndexPath& indexPath)
{
    // Starts at -1 and only grows. If a scroll makes the table ask for rows 0 to 12, it holds 12
    // afterwards, even when the table later asks for row 3 again.
    furthestRowAsked = std::max(furthestRowAsked, indexPath.row);
    // Cells are reused under the identifier "row". A new cell is made only when none is queued,
    // and it gets the same identifier so it can be dequeued later.
    auto cell = tableView->dequeueReusableCellWithIdentifier("row");
    if (!cell)
        cell = ns::alloc<ui::TableViewCell>()->initWithStyle(ui::TableViewCellStyle::Default, "row");
    // The label shows the row counted from one: row 0 reads "节目 1".
    cell->textLabel()->setText("节目 " + std::to_string(indexPath.row + 1));
    return cell;
}

std::optional<std::string> ListController::titleForHeaderInSection(const ns::Ref<ui::TableView>&, std::int64_t)
{
    // Every section gets the same header, whatever its index.
    return std::string("热门");
}

void ListController::didSelectRowAtIndexPath(const ns::Ref<ui::TableView>&, const ui::IndexPath& indexPath)
{
    // The pushed screen is a bare controller titled after the row counted from one. Without a
    // navigation controller around the list, a tap pushes nothing.
    auto detail = ns::alloc<ui::ViewController>()->init();
    detail->setTitle("详情 " + std::to_string(indexPath.row + 1));
    if (auto navigation = navigationController())
        navigation->pushViewController(detail, true);
}

void FormController::loadView()
{
    // A plain view the size of the application frame; the subviews are added in viewDidLoad.
    setView(ns::alloc<ui::View>()->initWithFrame(ui::Screen::mainScreen().applicationFrame()));
}

void FormController::viewDidLoad()
{
    field = std::static_pointer_cast<ui::TextField>(ns::alloc<ui::TextField>()->initWithFrame(ui::Rect(10, 10, 300, 31)));
    field->placeholder = "片名";
    field->setDelegate(self<FormController>());
    view()->addSubview(field);

    auto button = ui::Button::buttonWithType(ui::ButtonType::RoundedRect);
    button->setFrame(ui::Rect(10, 60, 100, 40));
    button->setTitle(std::string("提交"), ui::ControlStates::Normal);
    // A tap on the button calls submit, whose alert reports back through clickedButtonAtIndex.
    button->addTarget(ui::Action(self<FormController>(), &FormController::submit), ui::ControlEvent::TouchUpInside);
    view()->addSubview(button);

    // The switch is kept only as a subview; no field refers to it.
    auto toggle = std::static_pointer_cast<ui::Switch>(ns::alloc<ui::Switch>()->initWithFrame(ui::Rect(200, 60, 79, 27)));
    view()->addSubview(toggle);

    status = std::static_pointer_cast<ui::Label>(ns::alloc<ui::Label>()->initWithFrame(ui::Rect(10, 160, 300, 20)));
    status->setText("等待");
    view()->addSubview(status);
    // The label is filled in later, as a reply from a service would.
    ns::RunLoop::main()->postAfter(2, ns::weakTask(status, [](ui::Label& label) { label.setText("加载完成"); }));
}

bool FormController::shouldChangeCharactersInRange(const ns::Ref<ui::TextField>&, ui::TextRange, const std::string& replacement)
{
    // Each proposed replacement is recorded before the decision, refused ones included: "a1" is
    // recorded, then refused.
    changes.push_back(replacement);
    // Digits are refused, so that a test sees the delegate decide.
    return replacement.find_first_of("0123456789") == std::string::npos;
}

bool FormController::textFieldShouldReturn(const ns::Ref<ui::TextField>&)
{
    // Counts return presses; answering true lets the field go on with its own return handling.
    ++returns;
    return true;
}

void FormController::clickedButtonAtIndex(const ns::Ref<ui::AlertView>&, std::int64_t buttonIndex)
{
    // Answers are appended in the order they arrive, as the alert numbers its buttons.
    alertAnswers.push_back(buttonIndex);
}

void FormController::submit()
{
    // This controller is the alert's delegate. The alert has a cancel button "取消" and one other
    // button "好".
    auto alert = ns::alloc<ui::AlertView>()->initWithTitle("确认", "提交吗？", self<FormController>(), std::string("取消"), { "好" });
    alert->show();
}

void OverlayTabsController::viewDidLoad()
{
    // The base class runs first, so the tab bar exists before it is hidden.
    ui::TabBarController::viewDidLoad();
    tabBar()->setHidden(true);
    // Over the bottom of the screen, where the hidden bar would be.
    double top = ui::Screen::mainScreen().bounds().height() - kTabBarHeight;
    const char* names[] = { "tab_film", "tab_mine" };
    for (int i = 0; i < 2; ++i) {
        // Each image is written as an opaque 160 x 49 PNG in the temporary folder. A failed write
        // marks the test failed, but the button is still made.
        std::string path = ns::Sandbox::temporaryPath() + "/" + names[i] + ".png";
        if (!ns::writeFileAtomically(path, ui::PNGWriter::opaque(160, 49, 200, 0, 0)))
            ADD_FAILURE() << "cannot write " << path;
        auto button = ui::Button::buttonWithType(ui::ButtonType::Custom);
        // The buttons sit side by side: i = 0 spans x 0 to 160, i = 1 spans 160 to 320. Their tags
        // carry the tab index that select reads back.
        button->setFrame(ui::Rect(160.0 * i, top, 160, kTabBarHeight));
        button->tag = i;
        button->setImage(ui::Image::imageWithContentsOfFile(path), ui::ControlStates::Normal);
        button->addTarget(ui::Action(self<OverlayTabsController>(), &OverlayTabsController::select), ui::ControlEvent::TouchUpInside);
        view()->addSubview(button);
    }
}

void OverlayTabsController::select(const ns::Ref<ns::Object>& sender)
{
    // A sender that is not a view is ignored; otherwise its tag is taken as the tab index.
    if (auto view = std::dynamic_pointer_cast<ui::View>(sender))
        setSelectedIndex(static_cast<std::size_t>(view->tag));
}

bool TestAppDelegate::didFinishLaunchingWithOptions(ui::Application&, const ns::Dictionary&)
{
    // Recorded first, so lastDelegate finds this delegate even if building the tree below stops
    // early.
    g_lastDelegate = self<TestAppDelegate>();
    window = std::static_pointer_cast<ui::Window>(ns::alloc<ui::Window>()->initWithFrame(ui::Screen::mainScreen().bounds()));
    list = ns::alloc<ListController>();
    list->init();
    list->setTitle("电影");
    form = ns::alloc<FormController>();
    form->init();
    form->setTitle("设置");
    auto first = ns::alloc<ui::NavigationController>()->initWithRootViewController(list);
    first->setTabBarItem(ns::alloc<ui::TabBarItem>()->initWithTitle("电影", nullptr, 0));
    auto second = ns::alloc<ui::NavigationController>()->initWithRootViewController(form);
    second->setTabBarItem(ns::alloc<ui::TabBarItem>()->initWithTitle("设置", nullptr, 1));
    // The virtual overlayTabs picks the tab controller kind; OverlayAppDelegate answers true.
    if (overlayTabs())
        tabs = ns::alloc<OverlayTabsController>();
    else
        tabs = ns::alloc<ui::TabBarController>();
    tabs->init();
    // The order fixes the tab indices: the list is 0, the form is 1.
    tabs->setViewControllers({ first, second });
    window->setRootViewController(tabs);
    window->makeKeyAndVisible();
    return true;
}

bool TestAppDelegate::handleOpenURL(ui::Application&, const std::string& url)
{
    openedURLs.push_back(url);
    return true;
}

bool TestAppDelegate::openURL(ui::Application&, const std::string& url, const std::optional<std::string>&, const ns::Value&)
{
    openedFromOtherApps.push_back(url);
    return true;
}

ns::Ref<TestAppDelegate> lastDelegate()
{
    return g_lastDelegate.lock();
}

void registerDelegateClasses()
{
    ns::Class::of<TestAppDelegate>().registerName("ConsoleTestDelegate");
    ns::Class::of<OverlayAppDelegate>().registerName("ConsoleOverlayDelegate");
}

ConsoleFixture::ConsoleFixture()
{
    registerDelegateClasses();
}

void ConsoleFixture::launch(bool overlayTabs)
{
    if (overlayTabs)
        app = ns::alloc<OverlayAppDelegate>();
    else
        app = ns::alloc<TestAppDelegate>();
    // The console scripts only start after running until idle, so the work launching queued has
    // already run.
    ui::Application::sharedApplication().launch(app);
    console::Console::runUntilIdle();
}

int ConsoleFixture::run(const std::string& script)
{
    // The console writes into m_out, so output() gathers the output of every run so far.
    return console.runScriptText(script);
}

std::string ConsoleFixture::screen()
{
    std::ostringstream out;
    // A separate console on a local stream, so the rendered screen does not mix into output().
    console::Console(out).printScreen();
    return out.str();
}

int ConsoleFixture::numberOf(const std::string& screen, const std::string& text)
{
    std::smatch match;
    // The text becomes part of the pattern, and only the first match counts. A screen holding
    // "[12] 提交" gives 12 for "提交".
    const std::regex pattern("\\[([0-9]+)\\] " + text);
    return std::regex_search(screen, match, pattern) ? std::stoi(match[1]) : 0;
}

} // namespace console_test
