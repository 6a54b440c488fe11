// The installer's tablet manager view over the engine's lists (filled through the engine's commands): its
// header buttons by the tables' copies and the edit button's states, the headers and sections of both tables,
// the loaded rows by state with their strips, expanding and collapsing, the clear-all alert, the strip's
// actions, deleting a queue row, the buttons following a pulled table, and the engine's delegate.

#include "InstallTestSupport.h"
#include "MyVideosEngineLists.h"

#include "catalogue/CachedVideoRecord.h"
#include "device/Settings.h"
#include "downloads/DownloadManager.h"
#include "downloads/InstallationManager.h"
#include "downloads/screens/AlertTableView.h"
#include "downloads/screens/CustomProgressView_iphone.h"
#include "downloads/screens/DownloadingCellViewiPhone.h"
#include "foundation/Class.h"
#include "foundation/FileManager.h"
#include "foundation/OperationQueue.h"
#include "foundation/RunLoop.h"
#include "installer/tablet/AppDownloadingTableView.h"
#include "installer/tablet/AppLoadedTableView.h"
#include "installer/tablet/DownloadCellView.h"
#include "installer/tablet/DownloadManagerView.h"
#include "installer/tablet/DownloadManagerViewController.h"
#include "installer/tablet/ExpandCellView.h"
#include "models/AppUpdateInfo.h"
#include "models/DownloadItemState.h"
#include "models/Notices.h"
#include "models/TracCategory.h"
#include "uikit/AlertView.h"
#include "uikit/Application.h"
#include "uikit/Button.h"
#include "uikit/Image.h"
#include "uikit/ImageView.h"
#include "uikit/Label.h"
#include "uikit/TableViewCellEditingControl.h"
#include "uikit/ViewDescription.h"
#include "uikit/Window.h"

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

namespace tablet_manager_tests {

using install_tests::NoticeRecorder;
using my_videos_tests::holds;

// Each test starts with a 1024 by 768 screen in the settings, an active application, a key window
// and a new manager view inside it. The helpers below fill the engine's lists, run the main loop,
// and read headers, rows, strips and alerts back from the view.
class TabletManagerViewTest : public install_tests::InstallFixture {
protected:
    TabletManagerViewTest()
    {
        // The settings are written before the window and the view are built, so both are made
        // under this screen size.
        device::Settings::shared().setValue("DeviceIdiom", ns::Value(std::int64_t(1)));
        device::Settings::shared().setValue("ScreenWidth", ns::Value(std::int64_t(1024)));
        device::Settings::shared().setValue("ScreenHeight", ns::Value(std::int64_t(768)));
        // The application must be active: a later test shows that the loaded table's reloads wait
        // while it is inactive.
        ui::Application::sharedApplication().becomeActive();
        window = std::static_pointer_cast<ui::Window>(ns::alloc<ui::Window>()->initWithFrame(ui::Rect(0, 0, 1024, 768)));
        window->makeKeyAndVisible();
        // The view starts 20 points down and is 748 tall, filling the rest of the 1024 by 768
        // window; the button frames checked later are in this view's coordinates.
        view = std::static_pointer_cast<DownloadManagerView>(ns::alloc<DownloadManagerView>()->initWithFrame(ui::Rect(0, 20, 1024, 748)));
        window->addSubview(view);
    }
    // The derived destructor body runs before the base fixture's teardown, so the view and window
    // are released while the engine still exists.
    ~TabletManagerViewTest() override
    {
        view = nullptr;
        window = nullptr;
    }

    // Every helper and test reaches this one engine instance, so each case empties or fills its
    // lists before it checks anything.
    static DownloadManager& engine() { return DownloadManager::getInstance(); }
    // Both tables belong to the view, so these references are only good while view is set.
    const ns::Ref<AppDownloadingTableView>& queueTable() const { return view->downloadingTable(); }
    const ns::Ref<AppLoadedTableView>& loadedTable() const { return view->loadedTable(); }

    // A video queued by the engine's start, then in the state given.
    static ns::Ref<AppUpdateInfo> queue(std::uint64_t appId, std::int32_t state, const std::string& address = "http://127.0.0.1:9/v.mp4")
    {
        // The item is queued through the engine's start before its state is forced. Each test can
        // then put a queued row in any state it needs, for example Downloading for the pause
        // check.
        auto item = CachedVideoRecord::makeItem(appId, "video " + std::to_string(appId), 10, address);
        my_videos_tests::queueItem(item);
        item->setState(state);
        return item;
    }
    // An item with its stored row put at the end of the local list, in the state given.
    static ns::Ref<AppUpdateInfo> local(std::uint64_t appId, std::int32_t state)
    {
        // The name and size are set before the item enters the local list, so the first reload
        // already shows "video N" and the "12.5M" that the version label checks.
        auto item = storedVideo(appId);
        item->appName = "video " + std::to_string(appId);
        item->setAppSize("12.5M");
        item->setState(state);
        my_videos_tests::cacheItem(item);
        return item;
    }
    // Runs what the main loop holds now: the engine's listsChanged and the reloads posted before.
    void drain()
    {
        // A marker is posted behind whatever the main loop already holds. Once it has run, the
        // listsChanged calls and reloads queued ahead of it have had their turn.
        bool ran = false;
        ns::RunLoop::main()->post([&ran] { ran = true; });
        spinUntil([&] { return ran; }, "the main loop's queue");
        // Laying out afterwards lets the button frames and superviews match the reload. The first
        // test drops the view, and this check skips the layout once that has happened.
        if (view)
            view->layoutIfNeeded();
    }
    static std::string headerText(const ns::Ref<ui::TableView>& table, std::int64_t section)
    {
        // An empty section has no header view and yields "", which matches the empty-list cases
        // with a height of 0.
        const auto header = table->headerViewForSection(section);
        if (!header)
            return {};
        // The first label among the header's subviews gives the text. A header with no label
        // yields "(no label)", which no case expects, so it fails the comparison.
        for (const auto& subview : header->subviews())
            if (auto label = std::dynamic_pointer_cast<ui::Label>(subview))
                return label->text();
        return "(no label)";
    }
    static double headerHeight(const ns::Ref<ui::TableView>& table, std::int64_t section)
    {
        return table->rectForHeaderInSection(section).height();
    }
    // A button counts as shown only while it is a direct subview of the manager view. The tests
    // therefore expect the view to show and hide its header buttons by adding and removing them.
    bool shown(const ns::Ref<ui::Button>& button) const { return button->superview() == view; }
    ns::Ref<DownloadCellView> loadedRow(std::int64_t section, std::int64_t row) const
    {
        // Null when the table gives no cell at that path or a cell of another class. That is why
        // the expand test only checks a cell when one comes back.
        return std::dynamic_pointer_cast<DownloadCellView>(loadedTable()->cellForRowAtIndexPath(ui::IndexPath { section, row }));
    }
    static std::vector<std::string> buttonImages(const ExpandCellView& strip)
    {
        std::vector<std::string> names;
        // The names come in the strip's button order. Later tests rely on that order: index 0
        // deletes, index 1 re-downloads or re-installs, and index 2 shares.
        for (const auto& button : strip.buttons())
            names.push_back(ui::imageNameOf(button->backgroundImageForState(ui::ControlStates::Normal)));
        return names;
    }
    static ns::Ref<ui::AlertView> frontAlert()
    {
        const auto alerts = ui::AlertView::shownAlerts();
        // The last shown alert is taken as the front one; the result is null when no alert is up.
        return alerts.empty() ? nullptr : alerts.back();
    }

    ns::Ref<ui::Window> window;
    ns::Ref<DownloadManagerView> view;
};

TEST_F(TabletManagerViewTest, TheViewIsTheEnginesDelegateUntilItGoes)
{
    // The view starts listening as soon as it is made, before any list is filled.
    EXPECT_TRUE(view->isListeningToEngine());
    const std::weak_ptr<DownloadManagerView> gone = view;
    // The view is the window's only added subview, so front() is the view. Removing it leaves the
    // local reference as its last owner.
    window->subviews().front()->removeFromSuperview();
    view = nullptr;
    // The weak reference expires here only if nothing else, the engine included, still owns the
    // view.
    EXPECT_TRUE(gone.expired()) << "the engine does not keep its delegate";
    // Changes of the lists and the view's notices reach nothing that has gone.
    queue(1, DownloadItemStateWaiting);
    // These changes must reach nothing that has gone; the test passes by running through the drain
    // without touching the freed view.
    ns::postNotice(notice::kWaitDownloadCountUpdate);
    drain();
}

TEST_F(TabletManagerViewTest, ButtonsAndQueueHeaderFollowTheTablesCopies)
{
    // The edit button and the queue header follow the queue, while the clear button follows the
    // local list. The last case repeats the first to check that everything shown by the earlier
    // cases goes away again.
    const struct {
        int queued;
        int local;
        bool editShown;
        bool clearShown;
        std::string queueHeader;
        double queueHeaderHeight;
    } cases[] = {
        { 0, 0, false, false, "", 0 },
        { 2, 0, true, false, "  共2部影片", 27 },
        { 0, 3, false, true, "", 0 },
        { 1, 1, true, true, "  共1部影片", 27 },
        { 0, 0, false, false, "", 0 },
    };
    // Ids keep rising across cases, so no case reuses an item from an earlier one.
    std::uint64_t nextId = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.queued) + " queued, " + std::to_string(c.local) + " local");
        // Emptying first keeps the counts of one case from adding to the next.
        my_videos_tests::emptyLists();
        for (int i = 0; i < c.queued; ++i)
            queue(nextId++, DownloadItemStateWaiting);
        for (int i = 0; i < c.local; ++i)
            local(nextId++, DownloadItemStateLocalPackage);
        // The view learns of the new lists through the engine's listsChanged on the main loop, so
        // nothing can be read before the drain.
        drain();
        EXPECT_EQ(queueTable()->numberOfRowsInSection(0), c.queued);
        EXPECT_EQ(shown(view->editBtn()), c.editShown);
        EXPECT_EQ(shown(view->deleteAllBtn()), c.clearShown);
        EXPECT_EQ(headerText(queueTable(), 0), c.queueHeader);
        EXPECT_EQ(headerHeight(queueTable(), 0), c.queueHeaderHeight);
    }
}

TEST_F(TabletManagerViewTest, EditingEndsAndTheTitleReturnsWhenTheQueueEmpties)
{
    auto item = queue(1, DownloadItemStateWaiting);
    drain();
    const auto& edit = view->editBtn();
    ASSERT_TRUE(shown(edit));
    EXPECT_EQ(edit->titleForState(ui::ControlStates::Normal), "编辑");

    // One tap turns editing on and flips the title from "编辑" to "完成".
    edit->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    EXPECT_TRUE(queueTable()->isEditing());
    EXPECT_EQ(edit->titleForState(ui::ControlStates::Normal), "完成");
    EXPECT_TRUE(edit->isEnabled());

    // A disabled button does nothing.
    edit->setEnabled(false);
    // editData is called directly with the button disabled, and editing is expected to stay on.
    view->editData(edit);
    EXPECT_TRUE(queueTable()->isEditing());
    edit->setEnabled(true);

    // Removing the last queued item while editing is on should hide the button, end the editing
    // and reset the title, even though the title was "完成".
    ASSERT_TRUE(engine().removeQueuedItem(item));
    drain();
    EXPECT_FALSE(shown(edit));
    EXPECT_FALSE(queueTable()->isEditing());
    EXPECT_EQ(edit->titleForState(ui::ControlStates::Normal), "编辑");

    // Shown again, it starts a new editing from "编辑".
    queue(2, DownloadItemStateWaiting);
    drain();
    ASSERT_TRUE(shown(edit));
    // Two taps turn editing on and then off, which shows that the second round starts from "编辑"
    // and not from the earlier "完成".
    edit->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    edit->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    EXPECT_FALSE(queueTable()->isEditing());
    EXPECT_EQ(edit->titleForState(ui::ControlStates::Normal), "编辑");
}

TEST_F(TabletManagerViewTest, LoadedSectionsAndHeadersFollowTheInstallingAndLocalLists)
{
    // When nothing is installing, the table has one section, the local one, with an empty header
    // if there are no local items. An installing item adds a "  处理中" section in front. For
    // example, {2, 3} gives section 0 with 2 rows and section 1 with 3 rows headed "  共有3个影片".
    const struct {
        int installing;
        int local;
        std::vector<std::string> headers;
        std::vector<double> heights;
    } cases[] = {
        { 0, 0, { "" }, { 0 } },
        { 0, 2, { "  共有2个影片" }, { 27 } },
        { 1, 0, { "  处理中", "" }, { 27, 0 } },
        { 2, 3, { "  处理中", "  共有3个影片" }, { 27, 27 } },
    };
    std::uint64_t nextId = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.installing) + " installing, " + std::to_string(c.local) + " local");
        my_videos_tests::emptyLists();
        for (int i = 0; i < c.installing; ++i)
            putInstalling(storedVideo(nextId++));
        for (int i = 0; i < c.local; ++i)
            local(nextId++, DownloadItemStateLocalPackage);
        drain();
        // The local rows sit in the last section in both layouts, so sections - 1 is their index
        // whether or not anything is installing.
        const auto sections = std::int64_t(c.headers.size());
        ASSERT_EQ(loadedTable()->numberOfSections(), sections);
        EXPECT_EQ(loadedTable()->numberOfRowsInSection(sections - 1), c.local);
        if (c.installing > 0) {
            EXPECT_EQ(loadedTable()->numberOfRowsInSection(0), c.installing);
        }
        for (std::int64_t s = 0; s < sections; ++s) {
            EXPECT_EQ(headerText(loadedTable(), s), c.headers[std::size_t(s)]) << "section " << s;
            EXPECT_EQ(headerHeight(loadedTable(), s), c.heights[std::size_t(s)]) << "section " << s;
        }
        // Installing rows never bring up the clear-all button; only a non-empty local list does.
        EXPECT_EQ(shown(view->deleteAllBtn()), c.local > 0) << "the clear-all button goes by the local list";
    }
}

TEST_F(TabletManagerViewTest, LoadedRowsShowTheirItemWithTheMarkAndStripOfItsState)
{
    // Each state picks the row's mark image and its strip buttons. A plain local package has no
    // mark, and the unverified one offers re-download where the others offer restore and share.
    const struct {
        std::int32_t state;
        std::string mark;
        std::vector<std::string> buttons;
    } cases[] = {
        { DownloadItemStateUnverified, "downerror_ipad.png", { "deleteipa.png", "redownloadipa.png" } },
        { DownloadItemStateUnsupported, "installerror_ipad.png", { "deleteipa.png", "restoreapp.png", "wifishareipa.png" } },
        { DownloadItemStateLocalPackage, "", { "deleteipa.png", "restoreapp.png", "wifishareipa.png" } },
    };
    std::vector<ns::Ref<AppUpdateInfo>> items;
    // The ids follow the case order, so items[i] holds cases[i].state.
    for (std::size_t i = 0; i < std::size(cases); ++i)
        items.push_back(local(i + 1, cases[i].state));
    // The first title carries an HTML entity, and its row is expected to show "A & B", so the
    // row's title is the decoded name.
    items.front()->appName = "A &amp; B";
    // Twice, the second time in the reverse order: a reused row keeps nothing of its former item.
    for (bool reversed : { false, true }) {
        my_videos_tests::emptyLists();
        for (std::size_t i = 0; i < items.size(); ++i)
            my_videos_tests::cacheItem(items[reversed ? items.size() - 1 - i : i]);
        drain();
        for (std::size_t i = 0; i < items.size(); ++i) {
            // In the reversed pass, row 0 holds items[2], so index maps each row back to its item
            // and case.
            const std::size_t index = reversed ? items.size() - 1 - i : i;
            const auto& c = cases[index];
            SCOPED_TRACE("state " + std::to_string(c.state));
            auto row = loadedRow(0, std::int64_t(i));
            ASSERT_TRUE(row);
            EXPECT_EQ(row->app(), items[index]);
            EXPECT_EQ(row->titleLabel()->text(), index == 0 ? "A & B" : items[index]->appName);
            EXPECT_EQ(row->versionLabel()->text(), "当前版本: 1.0 | 12.5M");
            EXPECT_EQ(row->stateMark() ? ui::imageNameOf(row->stateMark()->image()) : "", c.mark);
            if (row->stateMark()) {
                // When a mark is shown, it has the same frame whatever the state.
                EXPECT_EQ(row->stateMark()->frame(), ui::Rect(370, 10, 69, 68));
            }
            ASSERT_TRUE(row->expandView());
            EXPECT_EQ(buttonImages(*row->expandView()), c.buttons);
            EXPECT_EQ(row->expandView()->appObject, items[index]);
            // The strip starts at y 90, just under the 90-point row, and is 77 tall: 90 + 77 =
            // 167, the expanded height the next test checks.
            EXPECT_EQ(row->expandView()->frame(), ui::Rect(0, 90, 500, 77));
            EXPECT_TRUE(row->expandView()->isHidden()) << "collapsed";
            EXPECT_TRUE(row->arrowView()->isHidden()) << "collapsed";
        }
    }
}

TEST_F(TabletManagerViewTest, TappingExpandsOneRowAtATimeAndTappingItAgainCollapsesIt)
{
    // One installing item pushes the ten local rows into section 1, and its own row in section 0
    // checks that processing rows never expand.
    putInstalling(storedVideo(100));
    for (std::uint64_t id = 1; id <= 10; ++id)
        local(id, DownloadItemStateLocalPackage);
    drain();
    const auto& table = loadedTable();
    auto heights = [&] {
        std::vector<double> rows;
        for (std::int64_t row = 0; row < 10; ++row)
            rows.push_back(table->rectForRowAtIndexPath(ui::IndexPath { 1, row }).height());
        return rows;
    };
    auto expectExpanded = [&](std::int64_t expanded) {
        for (std::int64_t row = 0; row < 10; ++row) {
            SCOPED_TRACE("row " + std::to_string(row));
            // An expanded row is 167 points tall (the 90-point row plus the 77-point strip), and
            // every other row stays at 90.
            EXPECT_EQ(heights()[std::size_t(row)], row == expanded ? 167 : 90);
            if (auto cell = loadedRow(1, row)) {
                EXPECT_EQ(cell->expandView()->isHidden(), row != expanded);
                EXPECT_EQ(cell->arrowView()->isHidden(), row != expanded);
            }
        }
        EXPECT_EQ(table->expandedRow(), expanded);
    };

    // A tap on the processing row expands nothing and leaves expandedRow at -1.
    table->tapRowAtIndexPath(ui::IndexPath { 0, 0 });
    expectExpanded(-1);
    EXPECT_EQ(table->rectForRowAtIndexPath(ui::IndexPath { 0, 0 }).height(), 90) << "a processing row";

    table->tapRowAtIndexPath(ui::IndexPath { 1, 1 });
    expectExpanded(1);
    // Tapping row 5 while row 1 is open closes row 1, so at most one row is expanded.
    table->tapRowAtIndexPath(ui::IndexPath { 1, 5 });
    expectExpanded(5);
    EXPECT_EQ(table->lastExpandRow(), 5);
    // The tapped row stands in the middle of the table.
    const ui::Rect tapped = table->rectForRowAtIndexPath(ui::IndexPath { 1, 5 });
    // The offset centres the tapped row: a row whose midY is 677.5 in a 600-point-tall table gives
    // an offset of 677.5 - 300 = 377.5.
    EXPECT_DOUBLE_EQ(table->contentOffset().y, tapped.midY() - table->bounds().height() / 2);
    // A tap on the open row collapses it and resets both expandedRow and lastExpandRow to -1.
    table->tapRowAtIndexPath(ui::IndexPath { 1, 5 });
    expectExpanded(-1);
    EXPECT_EQ(table->lastExpandRow(), -1);
}

TEST_F(TabletManagerViewTest, ClearAllAsksWithATitleBySharingAndDeletesTheUnsharedPackages)
{
    // The sharing pass uses ids 11 and 12, so its items are new and do not reuse the first pass's
    // records.
    for (bool sharing : { false, true }) {
        SCOPED_TRACE(sharing ? "one shared" : "none shared");
        my_videos_tests::emptyLists();
        auto kept = local(sharing ? 11 : 1, DownloadItemStateLocalPackage);
        auto other = local(sharing ? 12 : 2, DownloadItemStateUnverified);
        writeDownloadFile(*kept, "kept");
        writeDownloadFile(*other, "other");
        if (sharing) {
            // The share mark arrives asynchronously, so the test waits until the engine lists kept
            // as sharing before opening the alert.
            ns::postNotice(notice::kShareStart, kept);
            ASSERT_TRUE(spinUntil([&] { return holds(engine().sharingItems(), kept); }, "the share mark"));
        }
        drain();
        ASSERT_TRUE(shown(view->deleteAllBtn()));
        view->deleteAllBtn()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
        auto alert = frontAlert();
        ASSERT_TRUE(alert);
        // The title depends on whether any local item is being shared; the two buttons are the
        // same either way.
        EXPECT_EQ(alert->title, sharing ? "正在分享的影片无法一键删除" : "确定清空所有影片");
        EXPECT_EQ(alert->buttonTitles(), (std::vector<std::string> { "取消", "确定" }));

        // Index 0 is "取消", which closes the alert and leaves both items in the list.
        alert->tapButtonAtIndex(0);
        EXPECT_EQ(engine().localItems().size(), 2u) << "取消 deletes nothing";

        view->deleteAllBtn()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
        // Index 1 is "确定". It removes every local item that is not being shared, along with its
        // file and its stored row (storedState -1). A shared item keeps all three, so its row and
        // the clear button remain.
        frontAlert()->tapButtonAtIndex(1);
        drain();
        EXPECT_EQ(holds(engine().localItems(), kept), sharing);
        EXPECT_FALSE(holds(engine().localItems(), other));
        EXPECT_EQ(ns::FileManager::defaultManager().fileExistsAtPath(downloadFilePath(*kept)), sharing);
        EXPECT_FALSE(ns::FileManager::defaultManager().fileExistsAtPath(downloadFilePath(*other)));
        EXPECT_EQ(storedState(*other), -1);
        EXPECT_EQ(loadedTable()->numberOfRowsInSection(0), sharing ? 1 : 0);
        EXPECT_EQ(shown(view->deleteAllBtn()), sharing);
    }
}

TEST_F(TabletManagerViewTest, StripActionsChangeTheLocalListThroughTheEngineAndCollapseTheRows)
{
    auto package = local(1, DownloadItemStateLocalPackage);
    auto video = local(2, DownloadItemStateUnverified);
    auto doomed = local(3, DownloadItemStateLocalPackage);
    for (const auto& item : { package, video, doomed })
        writeDownloadFile(*item, "bytes");
    drain();
    // The row is found in the table's own copy of the local list and not in the engine's, because
    // the tapped index must be the one the table shows. The row is expanded to reach its strip,
    // and the result is null when the item is not in the copy.
    auto stripOf = [&](const ns::Ref<AppUpdateInfo>& item) -> ns::Ref<ExpandCellView> {
        const auto& copy = loadedTable()->localItems();
        for (std::size_t row = 0; row < copy.size(); ++row)
            if (copy[row] == item) {
                loadedTable()->tapRowAtIndexPath(ui::IndexPath { 0, std::int64_t(row) });
                EXPECT_EQ(loadedTable()->expandedRow(), std::int64_t(row));
                return loadedRow(0, std::int64_t(row))->expandView();
            }
        return nullptr;
    };

    // Delete: the package leaves the list with its file and row.
    auto strip = stripOf(doomed);
    ASSERT_TRUE(strip);
    // Button 0 deletes, and the drain lets the table reload without that row and with nothing
    // expanded.
    strip->buttons()[0]->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    drain();
    EXPECT_FALSE(holds(engine().localItems(), doomed));
    EXPECT_FALSE(ns::FileManager::defaultManager().fileExistsAtPath(downloadFilePath(*doomed)));
    EXPECT_EQ(loadedTable()->expandedRow(), -1);

    // Re-download: the video's file goes and the engine queues it again.
    strip = stripOf(video);
    ASSERT_TRUE(strip);
    // The recorder is in place before the tap. The start notice is counted before any drain, so it
    // is expected to be posted during the tap itself.
    NoticeRecorder starts({ notice::kStartDownload });
    strip->buttons()[1]->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    EXPECT_EQ(starts.count(notice::kStartDownload), 1u);
    EXPECT_FALSE(holds(engine().localItems(), video));
    EXPECT_FALSE(ns::FileManager::defaultManager().fileExistsAtPath(downloadFilePath(*video)));
    // The video leaves the local list and loses its file at once, but it only shows up in the
    // downloading list later, so the test waits for it.
    EXPECT_TRUE(spinUntil([&] { return holds(engine().downloadingItems(), video); }, "queued again"));
    EXPECT_EQ(loadedTable()->expandedRow(), -1);

    // Re-install: the package moves to the head of the installing list as a re-install; its file stays.
    strip = stripOf(package);
    ASSERT_TRUE(strip);
    // On a package, button 1 is restore (see the image list above), where on a video it was
    // re-download.
    strip->buttons()[1]->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    drain();
    EXPECT_FALSE(holds(engine().localItems(), package));
    ASSERT_FALSE(engine().installingItems().empty());
    EXPECT_EQ(engine().installingItems().front(), package);
    // The re-install's own thread marks the item, under the item's lock.
    EXPECT_TRUE(spinUntil(
        [&] {
            // The re-install's thread writes categoryID, so it is read here under the same item
            // lock.
            std::lock_guard lock(package->lock());
            return package->categoryID == TracCategoryReinstall;
        },
        "marked as a re-install"));
    EXPECT_TRUE(ns::FileManager::defaultManager().fileExistsAtPath(downloadFilePath(*package)));
    EXPECT_EQ(loadedTable()->expandedRow(), -1);
    // The install step queued on the re-install's own thread.
    EXPECT_TRUE(spinUntil([] { return InstallationManager::getInstance().installTaskQueue()->operationCount() > 0; }, "the step"));
}

TEST_F(TabletManagerViewTest, AStripWhoseItemLeftTheLocalListDoesNothing)
{
    auto video = local(1, DownloadItemStateUnverified);
    auto package = local(2, DownloadItemStateLocalPackage);
    writeDownloadFile(*video, "bytes");
    drain();
    // Each row is expanded in turn to keep its strip; tapping row 1 collapses row 0, but the strip
    // object kept from it still holds its item.
    loadedTable()->tapRowAtIndexPath(ui::IndexPath { 0, 0 });
    auto videoStrip = loadedRow(0, 0)->expandView();
    loadedTable()->tapRowAtIndexPath(ui::IndexPath { 0, 1 });
    auto packageStrip = loadedRow(0, 1)->expandView();
    // Both leave the list elsewhere; the rows still show them until the next reload.
    my_videos_tests::uncacheItem(video);
    my_videos_tests::uncacheItem(package);

    NoticeRecorder starts({ notice::kStartDownload });
    // The actions are called directly, and the checks below expect no start notice, no deleted
    // file, no state change and no installing item.
    videoStrip->onTapReDownload();
    packageStrip->onTapReInstall();
    EXPECT_EQ(starts.count(notice::kStartDownload), 0u);
    EXPECT_TRUE(ns::FileManager::defaultManager().fileExistsAtPath(downloadFilePath(*video))) << "no file deleted";
    EXPECT_EQ(video->state(), DownloadItemStateUnverified);
    EXPECT_TRUE(engine().installingItems().empty());
}

TEST_F(TabletManagerViewTest, SharingEndsAtTheShareNotice)
{
    auto package = local(1, DownloadItemStateLocalPackage);
    drain();
    loadedTable()->tapRowAtIndexPath(ui::IndexPath { 0, 0 });
    auto strip = loadedRow(0, 0)->expandView();
    // Button 2 is share, and it opens a device picker as the front alert.
    strip->buttons()[2]->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    auto picker = std::dynamic_pointer_cast<AlertTableView>(frontAlert());
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->title, "选择设备");
    EXPECT_EQ(picker->myTableView()->numberOfRowsInSection(0), 0) << "no device is ever listed";
    // Selecting a service, here null, is enough for the engine to mark the package as sharing; the
    // mark arrives asynchronously.
    strip->didSelectNSNetService(nullptr);
    EXPECT_TRUE(spinUntil([&] { return holds(engine().sharingItems(), package); }, "the share mark"));
}

TEST_F(TabletManagerViewTest, DeletingAQueueRowPausesADownloadFirstAndAStaleRowDoesNothing)
{
    // Deleting a downloading row posts the pause notice before the info update. A waiting row,
    // with or without an address, posts only the info update.
    const struct {
        const char* what;
        std::int32_t state;
        std::string address;
        bool pauseFirst;
    } cases[] = {
        { "downloading", DownloadItemStateDownloading, "http://127.0.0.1:9/v.mp4", true },
        { "waiting", DownloadItemStateWaiting, "http://127.0.0.1:9/v.mp4", false },
        { "no address", DownloadItemStateWaiting, "", false },
    };
    std::uint64_t nextId = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto item = queue(nextId++, c.state, c.address);
        drain();
        // The recorder must exist before the commit to catch the notices posted during it;
        // notices.front() then shows which one came first.
        NoticeRecorder recorder({ notice::kPauseDownload, notice::kDownloadingInfoUpdate });
        ASSERT_TRUE(queueTable()->commitEditingForRowAtIndexPath(ui::IndexPath { 0, 0 }));
        const auto notices = recorder.notices();
        ASSERT_FALSE(notices.empty());
        EXPECT_EQ(notices.front().name, std::string(c.pauseFirst ? notice::kPauseDownload : notice::kDownloadingInfoUpdate));
        EXPECT_EQ(recorder.count(notice::kPauseDownload), c.pauseFirst ? 1u : 0u);
        // The engine's queue loses the item at once, but the table keeps its copy until the
        // drain's reload.
        EXPECT_FALSE(holds(engine().downloadingItems(), item));
        drain();
        EXPECT_EQ(queueTable()->numberOfRowsInSection(0), 0);
    }

    // A row of an item that left the queue since the last reload deletes nothing and tells nothing.
    auto stale = queue(nextId++, DownloadItemStateDownloading);
    drain();
    // The item leaves the queue without a reload, so the table still shows row 0 for it.
    ASSERT_TRUE(engine().removeQueuedItem(stale));
    NoticeRecorder recorder({ notice::kPauseDownload, notice::kDownloadingInfoUpdate });
    // The commit finds no queued item behind that row, so it is expected to post neither notice.
    queueTable()->commitEditingForRowAtIndexPath(ui::IndexPath { 0, 0 });
    EXPECT_TRUE(recorder.notices().empty());
}

// "编辑" gives every queue row the delete control at its left, the row's content moved aside and its bar ending
// before its button; the control's tap shows the row's delete button, which deletes the item (out of the queue,
// its file and its stored row gone). The emptied queue then hides the edit button and ends the editing.
TEST_F(TabletManagerViewTest, EditingGivesEachQueueRowItsDeleteControlWhoseButtonDeletesTheItem)
{
    auto item = queue(1, DownloadItemStateWaiting);
    writeDownloadFile(*item, "bytes");
    // The stored row exists before the delete, so its removal (-1 afterwards) can be seen.
    ASSERT_NE(storedState(*item), -1);
    drain();
    view->editBtn()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    // The drain lets the editing layout reach the rows before their frames are read.
    drain();
    ASSERT_TRUE(queueTable()->isEditing());
    auto row = std::dynamic_pointer_cast<DownloadingCellViewiPhone>(queueTable()->cellForRowAtIndexPath(ui::IndexPath { 0, 0 }));
    ASSERT_TRUE(row);
    const auto control = row->editingControl();
    ASSERT_TRUE(control);
    EXPECT_EQ(row->combineView()->frame().x(), DownloadingCellViewiPhone::kCombineEditingX);
    // The bar's frame is inside combineView, so adding combineView's x turns its right edge into
    // row coordinates. That edge must stay at or left of the pause button.
    EXPECT_LE(row->combineView()->frame().x() + row->progressBar()->frame().maxX(), row->pauseBtn()->frame().minX());

    // A view is tapped through the first element of its description, the same path that is used
    // for the editing control and then for its delete button.
    const auto tap = [](const ns::Ref<ui::View>& tapped) {
        const ui::ViewDescription description = tapped->describe();
        ASSERT_FALSE(description.elements.empty());
        ASSERT_TRUE(description.elements.front().tap);
        description.elements.front().tap();
    };
    tap(control);
    const auto button = row->deleteConfirmationButton();
    ASSERT_TRUE(button);
    // The delete button's right edge meets the table's width, so it sits at the row's right edge.
    EXPECT_EQ(button->frame().maxX(), queueTable()->frame().width()) << "at the right edge of the table's row";
    tap(button);
    // The delete takes effect during the tap itself; only the table's row count and the edit
    // button wait for the drain.
    EXPECT_FALSE(holds(engine().downloadingItems(), item));
    EXPECT_FALSE(ns::FileManager::defaultManager().fileExistsAtPath(downloadFilePath(*item)));
    EXPECT_EQ(storedState(*item), -1);
    drain();
    EXPECT_EQ(queueTable()->numberOfRowsInSection(0), 0);
    EXPECT_FALSE(shown(view->editBtn()));
    EXPECT_FALSE(queueTable()->isEditing());
}

TEST_F(TabletManagerViewTest, PullingATableDownCarriesItsHeaderButton)
{
    queue(1, DownloadItemStateWaiting);
    // One item in each list shows both header buttons, so both frames can be checked.
    local(2, DownloadItemStateLocalPackage);
    drain();
    const struct {
        double offset;
        double buttonY;
    } cases[] = { { -40, 68 }, { -1, 29 }, { 0, 28 }, { 40, 28 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.offset);
        queueTable()->setContentOffset(ui::Point(0, c.offset));
        EXPECT_EQ(view->editBtn()->frame(), ui::Rect(391, c.buttonY, 77, 32));
        loadedTable()->setContentOffset(ui::Point(0, c.offset));
        EXPECT_EQ(view->deleteAllBtn()->frame(), ui::Rect(902, c.buttonY, 77, 32));
    }
}

TEST_F(TabletManagerViewTest, InstallNoticesReloadTheLoadedTableOnTheMainLoopAndReloadsWaitForAnActiveApplication)
{
    auto item = local(1, DownloadItemStateUnverified);
    drain();
    ASSERT_EQ(loadedTable()->numberOfRowsInSection(0), 1);

    // While inactive, the new local item changes the engine's list, but the table keeps one row
    // even after the drain.
    ui::Application::sharedApplication().resignActive();
    local(2, DownloadItemStateUnverified);
    drain();
    EXPECT_EQ(loadedTable()->numberOfRowsInSection(0), 1) << "no reload while the application is inactive";

    ui::Application::sharedApplication().becomeActive();
    NoticeRecorder recorder({ notice::kDownloadingInfoUpdate });
    // The object here is a plain string value, and the view is expected to ignore it and post no
    // info update.
    ns::NotificationCenter::defaultCenter().postNotificationName(notice::kAppInstalledError, ns::Value(std::string("not an item")));
    EXPECT_EQ(recorder.count(notice::kDownloadingInfoUpdate), 0u) << "an object that is no item is ignored";
    // The item's install-error notice is passed on as kDownloadingInfoUpdate with the same item,
    // and it is counted straight after the post, before any drain.
    ns::postNotice(notice::kAppInstalledError, item);
    ASSERT_EQ(recorder.count(notice::kDownloadingInfoUpdate), 1u);
    EXPECT_EQ(recorder.named(notice::kDownloadingInfoUpdate).front().object.asObject<AppUpdateInfo>(), item);
    // The reload itself is posted to the main loop, and the application is active again, so the
    // drain brings in the second row.
    EXPECT_EQ(loadedTable()->numberOfRowsInSection(0), 1) << "the reload waits for the main loop";
    drain();
    EXPECT_EQ(loadedTable()->numberOfRowsInSection(0), 2);
}

TEST_F(TabletManagerViewTest, TheScreenShowsTheManagerViewUnderItsTitle)
{
    auto& described = DownloadManagerViewController::controllerClass();
    // The controller's class is registered under its name, and a lookup by that name returns the
    // same object.
    EXPECT_EQ(ns::Class::named("DownloadManagerViewController"), &described);
    auto screen = std::dynamic_pointer_cast<DownloadManagerViewController>(described.alloc());
    ASSERT_TRUE(screen && screen->init());
    EXPECT_EQ(screen->title(), "软件管理");
    // The manager view is not built by init; asking for the controller's view builds it, as the
    // next check shows.
    auto managed = screen->managerView();
    EXPECT_FALSE(managed) << "made on first use";
    screen->view();
    managed = screen->managerView();
    ASSERT_TRUE(managed);
    // The built view spans the full 1024-point width, has the controller as its parent, and
    // listens to the engine like the one built by hand in the fixture.
    EXPECT_EQ(managed->frame().width(), 1024);
    EXPECT_EQ(managed->parent(), std::static_pointer_cast<ns::Object>(screen));
    EXPECT_TRUE(managed->isListeningToEngine());
}

} // namespace tablet_manager_tests
