// The installer's screens as its delegate shows them, under their navigation bars and over the tab bar, on a
// phone and a tablet: the settings panel stands whole between the bars (its switches and texts within their
// rows, the list scrolling to its last row on a phone), an app's versions keep their title clear of the back
// button, and the start of a download or a re-installation is told on the status bar.

#include "ShellFixture.h"

#include "device/Settings.h"
#include "foundation/Clock.h"
#include "foundation/NoticeName.h"
#include "foundation/Notification.h"
#include "foundation/RunLoop.h"
#include "foundation/Thread.h"
#include "installer/DownloadSettingView.h"
#include "installer/InstallerSettingsController.h"
#include "installer/PopBackView.h"
#include "installer/storeapps/DownFreeViewController.h"
#include "models/AppUpdateInfo.h"
#include "models/DownloadItemState.h"
#include "models/Notices.h"
#include "sdk/StatusBarOverlay.h"
#include "shell/AppInstallerDelegate.h"
#include "uikit/Application.h"
#include "uikit/BarButtonItem.h"
#include "uikit/Label.h"
#include "uikit/NavigationBar.h"
#include "uikit/NavigationController.h"
#include "uikit/NavigationItem.h"
#include "uikit/TabBar.h"
#include "uikit/TabBarController.h"
#include "uikit/TableView.h"
#include "uikit/TableViewCell.h"
#include "uikit/TextMetrics.h"
#include "uikit/Window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr std::size_t kSettingsTab = 4;

class InstallerScreensTest : public shell_tests::ShellFixture {
protected:
    void launch(int idiom)
    {
        device::Settings::shared().setValue("ServicesBase", ns::Value("http://127.0.0.1:9"));
        device::Settings::shared().setValue("DeviceIdiom", ns::Value(idiom));
        delegate = ns::alloc<AppInstallerDelegate>();
        ASSERT_TRUE(ui::Application::sharedApplication().launch(delegate));
        forumLookup = delegate->handler();
    }

    void TearDown() override
    {
        // The launch's requests to the closed port fail and let go of themselves first.
        if (delegate) {
            EXPECT_TRUE(spinUntil([&] { return !delegate->selfUpdateCheck() && forumLookup.expired(); }, "the launch's requests to end"));
        }
        ShellFixture::TearDown();
    }

    // The tab's navigation controller, selected and laid out.
    ns::Ref<ui::NavigationController> showTab(std::size_t index)
    {
        const auto tabs = delegate->tabController();
        tabs->setSelectedIndex(index);
        auto navigation = std::dynamic_pointer_cast<ui::NavigationController>(tabs->selectedViewController());
        layOut();
        return navigation;
    }
    void layOut() const { delegate->window()->layoutIfNeeded(); }

    // A view's frame on the window.
    ns::Ref<ui::View> window() const { return delegate->window(); }
    ui::Rect onWindow(const ns::Ref<ui::View>& view) const { return view->superview()->convertRectToView(view->frame(), window()); }

    ns::Ref<DownloadSettingView> settingsPanel()
    {
        const auto settings = std::dynamic_pointer_cast<InstallerSettingsController>(showTab(kSettingsTab)->topViewController());
        return settings ? settings->settingView() : nullptr;
    }

    // The room between the navigation bar and the tab bar, on the window.
    ui::Rect roomBetweenBars(const ns::Ref<ui::NavigationController>& navigation) const
    {
        const ui::Rect bar = onWindow(navigation->navigationBar());
        const ui::Rect tabBar = onWindow(delegate->tabController()->tabBar());
        return ui::Rect(0, bar.maxY(), tabBar.width(), tabBar.minY() - bar.maxY());
    }

    ns::Ref<AppInstallerDelegate> delegate;
    ns::Weak<ns::Object> forumLookup;
};

template <class T>
void collect(const ns::Ref<ui::View>& view, std::vector<ns::Ref<T>>& found)
{
    if (auto match = std::dynamic_pointer_cast<T>(view))
        found.push_back(match);
    for (const auto& child : view->subviews())
        collect(child, found);
}

template <class T>
std::vector<ns::Ref<T>> allOf(const ns::Ref<ui::View>& view)
{
    std::vector<ns::Ref<T>> found;
    collect(view, found);
    return found;
}

ns::Ref<ui::Label> labelShowing(const ns::Ref<ui::View>& view, const std::string& text)
{
    for (const auto& label : allOf<ui::Label>(view))
        if (label->text().find(text) != std::string::npos)
            return label;
    return nullptr;
}

// What the row shows lies within its content, and every text shows whole on its one line.
void expectWholeRow(const ns::Ref<ui::TableViewCell>& cell, const std::string& where)
{
    ASSERT_TRUE(cell) << where;
    const auto content = cell->contentView();
    for (const auto& view : content->subviews())
        EXPECT_LE(view->frame().maxX(), content->bounds().width()) << where << ": " << view->description();
    for (const auto& label : allOf<ui::Label>(content)) {
        if (label->text().empty())
            continue;
        EXPECT_EQ(label->displayedLines(), std::vector<std::string> { label->text() }) << where;
        EXPECT_LE(ui::TextMetrics::widthOfLine(label->text(), label->displayedFont()->pointSize()), label->bounds().width()) << where;
    }
}

TEST_F(InstallerScreensTest, OnAPhoneTheSettingsStandBetweenTheBarsAndScrollToTheLastRow)
{
    launch(0);
    const auto panel = settingsPanel();
    ASSERT_TRUE(panel);
    const ui::Rect room = roomBetweenBars(showTab(kSettingsTab));
    const ui::Rect onScreen = onWindow(panel);
    EXPECT_GE(onScreen.minY(), room.minY());
    EXPECT_LE(onScreen.maxY(), room.maxY()) << "the panel runs under the tab bar";
    EXPECT_LE(onScreen.maxX(), room.maxX());

    // The list ends above the footer, which stands on the panel.
    const auto table = panel->contentTable();
    const auto footer = labelShowing(panel, "版本");
    ASSERT_TRUE(footer);
    EXPECT_LE(onWindow(table).maxY(), onWindow(footer).minY());
    EXPECT_LE(onWindow(footer).maxY(), onScreen.maxY());
    ASSERT_TRUE(table->scrollEnabled);

    // Every row whole, down to the last one, which the list scrolls to.
    for (std::int64_t section = 0; section < 3; ++section) {
        for (std::int64_t row = 0; row < panel->numberOfRowsInSection(table, section); ++row) {
            const auto path = ui::IndexPath::indexPathForRow(row, section);
            table->scrollToRowAtIndexPath(path, ui::TableViewScrollPosition::Bottom, false);
            layOut();
            const ui::Rect rect = table->rectForRowAtIndexPath(path);
            EXPECT_LE(rect.maxY(), table->contentOffset().y + table->bounds().height() + 0.5) << section << "/" << row;
            expectWholeRow(table->cellForRowAtIndexPath(path), std::to_string(section) + "/" + std::to_string(row));
        }
    }
    EXPECT_LE(table->contentSize().height - table->contentOffset().y, table->bounds().height() + 0.5) << "not at the list's end";
}

TEST_F(InstallerScreensTest, OnATabletThePopoverStandsWholeBetweenTheBarsWithOneTitle)
{
    launch(1);
    const auto panel = settingsPanel();
    ASSERT_TRUE(panel);
    const auto navigation = showTab(kSettingsTab);
    const ui::Rect room = roomBetweenBars(navigation);
    const ui::Rect onScreen = onWindow(panel);
    EXPECT_EQ(onScreen.size, ui::Size(InstallerSettingsController::kPanelWidth, InstallerSettingsController::kPanelHeight));
    // The close button stands out of the panel's corner by 12 points.
    EXPECT_GE(onScreen.minY() - 12, room.minY());
    EXPECT_LE(onScreen.maxY(), room.maxY()) << "the popover runs under the tab bar";
    const auto footer = labelShowing(panel, "版本");
    ASSERT_TRUE(footer);
    EXPECT_LE(onWindow(footer).maxY(), room.maxY());

    // The panel's own title is the only one over it: no green title panel says it again.
    EXPECT_TRUE(allOf<PopBackView>(navigation->topViewController()->view()).empty());
    for (std::int64_t section = 0; section < 3; ++section)
        for (std::int64_t row = 0; row < panel->numberOfRowsInSection(panel->contentTable(), section); ++row)
            expectWholeRow(panel->contentTable()->cellForRowAtIndexPath(ui::IndexPath::indexPathForRow(row, section)),
                std::to_string(section) + "/" + std::to_string(row));
}

TEST_F(InstallerScreensTest, OnAPhoneTheVersionsTitleStandsClearOfTheBackButton)
{
    launch(0);
    const auto navigation = showTab(0);
    auto app = ns::alloc<AppUpdateInfo>()->init();
    app->appId = 58100121;
    auto versions = ns::alloc<DownFreeViewController>()->initWithAppDetailInfo(app);
    navigation->pushViewController(versions, false);
    layOut();

    const auto item = versions->navigationItem();
    const auto title = item->titleView();
    ASSERT_TRUE(title && item->leftBarButtonItem() && item->leftBarButtonItem()->customView);
    const ui::Rect back = item->leftBarButtonItem()->customView->frame();
    EXPECT_GE(title->frame().minX(), back.maxX()) << "the title starts inside the back button";
    EXPECT_LE(title->frame().maxX(), navigation->navigationBar()->bounds().width());
}

TEST_F(InstallerScreensTest, AStartedDownloadOrReinstallationIsToldOnTheStatusBar)
{
    launch(0);
    auto& overlay = sdk::StatusBarOverlay::sharedInstance();
    auto notes = ns::alloc<AppUpdateInfo>()->init();
    notes->appName = "随手笔记";
    // A frozen item: the download engine leaves its start alone.
    notes->setState(DownloadItemStateFrozen);
    auto told = [&] {
        ns::RunLoop::main()->runUntil(ns::Date { ns::Clock::now() });
        return overlay.currentMessage() ? overlay.currentMessage()->text : std::string();
    };

    // The start of a download, heard on another thread, is told on the main thread.
    auto worker = ns::alloc<ns::Thread>()->init();
    ASSERT_TRUE(worker->start());
    ASSERT_TRUE(ns::performOn(worker, [&] { ns::postNotice(notice::kStartDownload, notes); }, ns::Wait::Yes));
    EXPECT_EQ(told(), "随手笔记 开始下载");
    worker->cancel();

    // The start of several downloads counts them; a re-installation says so.
    const ns::Array three { ns::Value(notes), ns::Value(notes), ns::Value(notes) };
    delegate->showStartNotifiMessage(ns::Notification(notice::kUpdateAllStartDownload.name, ns::Value(three)));
    EXPECT_EQ(told(), "共有3款软件 开始下载");
    delegate->showReStartNotifiMessage(ns::Notification(notice::kAppReInstalledStart.name, ns::Value(notes)));
    EXPECT_EQ(told(), "随手笔记 开始重新安装");

    // Other objects tell nothing.
    overlay.clearHistory();
    delegate->showStartNotifiMessage(ns::Notification(notice::kStartDownload.name, ns::Value("随手笔记")));
    delegate->showReStartNotifiMessage(ns::Notification(notice::kAppReInstalledStart.name, ns::Value(three)));
    told();
    EXPECT_TRUE(overlay.messageHistory().empty());
}

} // namespace
