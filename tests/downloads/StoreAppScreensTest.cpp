// The installer's store app screens against the local services: the free-download screen's version sections,
// headers, rows and buttons and where each button leads; the store app row's line and state; the tablet
// list of installed apps; and the list screen that opens them.

#include "DownloadEngineFixture.h"

#include "device/Settings.h"
#include "downloads/DownloadManager.h"
#include "downloads/InstallationManager.h"
#include "downloads/screens/DownloadManagerWebDisk.h"
#include "downloads/screens/DownloadWebViewController.h"
#include "foundation/Class.h"
#include "foundation/Notification.h"
#include "foundation/NotificationCenter.h"
#include "installer/storeapps/AppCellView.h"
#include "installer/storeapps/AppInstalledTableView.h"
#include "installer/storeapps/DownFreeButton.h"
#include "installer/storeapps/DownFreeViewController.h"
#include "installer/storeapps/DownloadWebViewOpener.h"
#include "installer/storeapps/StoreAppListController.h"
#include "localservices/LocalServices.h"
#include "localservices/StoreRecords.h"
#include "models/AppUpdateInfo.h"
#include "models/Notices.h"
#include "models/TracCategory.h"
#include "store/UpdateInfoRequestHandler.h"
#include "uikit/ActivityIndicatorView.h"
#include "uikit/Label.h"
#include "uikit/NavigationController.h"
#include "uikit/TableView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace store_app_screens_test {

using localservices::StoreRecords;

// Every text of the labels under a view, depth first.
void collectTexts(const ns::Ref<ui::View>& view, std::vector<std::string>& texts)
{
    // dynamic_pointer_cast yields null for any view that is not a ui::Label, so only labels add a
    // text, but the walk still goes on into every view's subviews, labels included.
    if (const auto label = std::dynamic_pointer_cast<ui::Label>(view))
        texts.push_back(label->text());
    // The parent's text comes before its children's, and children follow subviews order, so the
    // header checks below compare against ordered vectors and would fail if the screen reordered
    // its labels.
    for (const auto& child : view->subviews())
        collectTexts(child, texts);
}

// A fresh vector on each call means that reading the same header twice never adds to an earlier
// reading.
std::vector<std::string> textsOf(const ns::Ref<ui::View>& view)
{
    std::vector<std::string> texts;
    collectTexts(view, texts);
    return texts;
}

// Searches depth first, checking the view itself before its subviews, and returns the first match
// or nullptr; the tests assert the result is non-null before they use it.
template <class T>
ns::Ref<T> firstOf(const ns::Ref<ui::View>& view)
{
    if (auto found = std::dynamic_pointer_cast<T>(view))
        return found;
    for (const auto& child : view->subviews()) {
        if (auto found = firstOf<T>(child))
            return found;
    }
    return nullptr;
}

// Records the names of the notices it hears.
struct NoticeLog {
    // One observation per name on the default centre; each lambda captures this, so a log must
    // stay where it was built, which is why tests keep it as a local for the span they listen to.
    explicit NoticeLog(std::vector<const char*> names)
    {
        for (const char* name : names) {
            m_observations.push_back(ns::NotificationCenter::defaultCenter().addObserverForName(
                name, {}, [this, name](const ns::Notification& notification) {
                    // Entries are added in arrival order, so heard[0] is the first listed notice
                    // posted after construction, and its object is read as an AppUpdateInfo to
                    // compare with the tapped record.
                    heard.push_back({ name, notification.object().asObject<AppUpdateInfo>() });
                }));
        }
    }
    struct Heard {
        std::string name;
        ns::Ref<AppUpdateInfo> item;
    };
    // An empty heard after a tap proves that neither a download start nor a reinstall was posted.
    std::vector<Heard> heard;

private:
    // These handles are kept for the log's whole life rather than dropped after registering.
    std::vector<ns::NotificationCenter::Observation> m_observations;
};

// Stands in as the screen's DownloadWebViewOpener; asked keeps each item it was given, in call
// order, so an empty list shows the screen never turned to its delegate.
class WebPageWitness : public ns::Object, public DownloadWebViewOpener {
public:
    void onShowDownloadWebView(const ns::Ref<AppUpdateInfo>& item) override { asked.push_back(item); }
    std::vector<ns::Ref<AppUpdateInfo>> asked;
};

class StoreAppScreens : public downloads_tests::DownloadEngineFixture {
protected:
    // Every test runs with system version 5.1.1, and the row checks depend on it: a record
    // requiring 6.0 gets a disabled button, one requiring 5.1 an enabled one.
    StoreAppScreens() { device::Settings::shared().setValue("SystemVersion", "5.1.1"); }

    // Only the id and the category are set; TracCategoryRecommendList is the category each version
    // record is later expected to carry.
    static ns::Ref<AppUpdateInfo> detailOf(std::int64_t appId)
    {
        auto detail = ns::alloc<AppUpdateInfo>()->init();
        detail->appId = static_cast<std::uint64_t>(appId);
        detail->categoryID = TracCategoryRecommendList;
        return detail;
    }

    // The free-download screen of the app on top of a navigation stack, once its reply has come.
    ns::Ref<DownFreeViewController> openDownFree(std::int64_t appId)
    {
        auto screen = ns::alloc<DownFreeViewController>()->initWithAppDetailInfo(detailOf(appId));
        EXPECT_NE(screen, nullptr);
        // A placeholder root sits under the pushed screen, so topViewController tells whether the
        // screen is still on top or has been popped.
        m_navigation = ns::alloc<ui::NavigationController>()->initWithRootViewController(ns::alloc<ui::ViewController>()->init());
        m_navigation->pushViewController(screen, false);
        // The indicator stops once the reply is handled, whether it was full, empty or failed;
        // spinUntil's result is ignored here, and the later section checks catch a reply that
        // never came.
        spinUntil([&] { return !screen->indicatorView()->isAnimating(); }, "the versions' reply");
        return screen;
    }

    static ns::Ref<ui::TableViewCell> rowOf(const ns::Ref<DownFreeViewController>& screen, std::int64_t section, std::int64_t row)
    {
        // Asks the controller, as the table's data source, for the cell directly, so a row can be
        // inspected even though it is never laid out on screen.
        return screen->cellForRowAtIndexPath(screen->downFreeView(), ui::IndexPath::indexPathForRow(row, section));
    }

    ns::Ref<ui::NavigationController> m_navigation;
};

TEST_F(StoreAppScreens, ConsecutiveVersionsFormTheSectionsWithTheirHeaders)
{
    // The store's album record is served with versions 2.1, 2.0 and 2.1 again, giving three
    // sections.
    const auto screen = openDownFree(StoreRecords::kAlbumId);
    const auto& sections = screen->updateInfoDic();
    // Three sections with 2, 1 and 1 rows: only the first section holds both a fast-server row and
    // a web-disk row, as the row test shows.
    ASSERT_EQ(screen->numberOfSectionsInTableView(screen->downFreeView()), 3);
    EXPECT_EQ(screen->numberOfRowsInSection(screen->downFreeView(), 0), 2);
    EXPECT_EQ(screen->numberOfRowsInSection(screen->downFreeView(), 1), 1);
    EXPECT_EQ(screen->numberOfRowsInSection(screen->downFreeView(), 2), 1);
    // Once the reply is handled the screen holds no request, so no later reply can reach it.
    EXPECT_EQ(screen->upVerInfoHandler(), nullptr) << "the screen let go of its request";

    const std::string firstIcon = sections[0][0]->iconUrl;
    for (const auto& section : sections) {
        for (const auto& record : section) {
            // The icon is shared across sections, taken from the very first record.
            EXPECT_EQ(record->iconUrl, firstIcon) << "every record shows the first one's icon";
            EXPECT_EQ(record->categoryID, TracCategoryRecommendList);
        }
    }
    // The header: version, size, and the requirement of the section's first record.
    const auto header = [&](std::int64_t section) { return textsOf(screen->viewForHeaderInSection(screen->downFreeView(), section)); };
    // Version 2.1 appears again after 2.0, so sections follow runs of consecutive equal versions
    // rather than distinct versions: 2.1, 2.0, 2.1 make three sections, not two.
    EXPECT_EQ(header(0), (std::vector<std::string> { "版本 2.1", "(0.06M)", "要求系统6.0或更高版本" }));
    EXPECT_EQ(header(1), (std::vector<std::string> { "版本 2.0", "(0.05M)", "要求系统5.1或更高版本" }));
    // The third section's first record has an empty requirement, so its header shows the
    // unknown-requirement text instead of a system version.
    EXPECT_EQ(header(2), (std::vector<std::string> { "版本 2.1", "(0.06M)", "版本要求未知" }));
}

TEST_F(StoreAppScreens, RowsShowTheirSourceAndEnableByTheRequiredSystem)
{
    const auto screen = openDownFree(StoreRecords::kAlbumId);
    ASSERT_EQ(screen->updateInfoDic().size(), 3u);
    struct Case {
        const char* name;
        std::int64_t section, row;
        const char* text;
        // The expected width is 100 for the fast-server text and 150 for the web-disk row's file
        // name.
        double labelWidth;
        bool enabled;
    } cases[] = {
        { "the fast server, requiring 6.0 on 5.1.1", 0, 0, "高速下载", 100, false },
        { "the web-disk page, requiring nothing", 0, 1, "星澜相册2.1.ipa", 150, true },
        { "requiring 5.1 on 5.1.1", 1, 0, "高速下载", 100, true },
        { "an empty requirement", 2, 0, "高速下载", 100, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto cell = rowOf(screen, c.section, c.row);
        ASSERT_NE(cell, nullptr);
        const auto label = firstOf<ui::Label>(cell);
        // The row's first label and first DownFreeButton are found depth first within the cell.
        const auto button = firstOf<DownFreeButton>(cell);
        ASSERT_TRUE(label && button);
        EXPECT_EQ(label->text(), c.text);
        EXPECT_EQ(label->frame().size.width, c.labelWidth);
        EXPECT_EQ(button->isEnabled(), c.enabled);
        // The tag is the row index and info is the record at [section][row]; the tap handlers read
        // the record from info.
        EXPECT_EQ(button->tag, c.row);
        EXPECT_EQ(button->info, screen->updateInfoDic()[c.section][c.row]);
    }
    // Versions compare component by component: "5.1" against "5.1.1" gives -1 and "6.0" against
    // "5.1.1" gives 1, which is why the 6.0 row is disabled on 5.1.1.
    EXPECT_EQ(DownFreeViewController::compareVersions("5.1", "5.1.1"), -1);
    EXPECT_EQ(DownFreeViewController::compareVersions("6.0", "5.1.1"), 1);
}

TEST_F(StoreAppScreens, AnEmptyOrFailedReplyStopsTheIndicatorAndLeavesTheTableEmpty)
{
    {
        SCOPED_TRACE("an app the store does not know");
        // App id 1 is unknown to the local store, so the reply carries no versions.
        const auto screen = openDownFree(1);
        EXPECT_FALSE(screen->indicatorView()->isAnimating());
        EXPECT_EQ(screen->numberOfSectionsInTableView(screen->downFreeView()), 0);
    }
    {
        SCOPED_TRACE("no server");
        // Stopping the services makes the request fail; the first block ran before this, so it saw
        // a live but empty reply.
        services().stop();
        const auto screen = openDownFree(StoreRecords::kAlbumId);
        EXPECT_FALSE(screen->indicatorView()->isAnimating());
        EXPECT_EQ(screen->numberOfSectionsInTableView(screen->downFreeView()), 0);
    }
}

TEST_F(StoreAppScreens, AScreenThatGoesFirstIsNotReachedByItsReply)
{
    // This screen is never pushed, so its only owner is the local variable that is reset below.
    auto screen = ns::alloc<DownFreeViewController>()->initWithAppDetailInfo(detailOf(StoreRecords::kAlbumId));
    // A weak pointer lets the test watch the request without keeping it alive; expired() marks its
    // end.
    const std::weak_ptr<UpdateInfoRequestHandler> request = screen->upVerInfoHandler();
    ASSERT_FALSE(request.expired());
    EXPECT_EQ(request.lock()->originalDelegate(), screen);
    // Dropping the last reference to the screen clears the request's delegate, so the later reply
    // finds nobody to call.
    screen.reset();
    EXPECT_EQ(request.lock()->originalDelegate(), nullptr) << "the screen detached itself";
    // The request still finishes on its own and frees itself once done.
    spinUntil([&] { return request.expired(); }, "the request's end");
}

TEST_F(StoreAppScreens, TheFastServerButtonQueuesTheDownloadAndTheScreenCloses)
{
    const auto screen = openDownFree(StoreRecords::kAlbumId);
    ASSERT_EQ(screen->updateInfoDic().size(), 3u);
    // Section 1's only row requires 5.1, so its button is enabled on 5.1.1.
    const auto record = screen->updateInfoDic()[1][0];
    NoticeLog log({ notice::kStartDownload, notice::kAppReInstalledStart });
    // Going through the control event rather than calling the handler also checks that the
    // button's target and action are wired.
    firstOf<DownFreeButton>(rowOf(screen, 1, 0))->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    ASSERT_EQ(log.heard.size(), 1u);
    EXPECT_EQ(log.heard[0].name, notice::kStartDownload.name);
    EXPECT_EQ(log.heard[0].item, record);
    // The engine picks the record up asynchronously, so the test spins until it appears in the
    // queue.
    spinUntil([&] { return holds(engine().downloadingItems(), record); }, "the engine to queue the record");

    EXPECT_EQ(m_navigation->topViewController(), screen) << "the closing transition runs first";
    // advance moves the fixture's clock past the closing delay; only after that does the pop
    // happen.
    advance(DownloadWebViewController::kClosingSeconds);
    spinUntil([&] { return m_navigation->topViewController() != screen; }, "the screen to pop");
}

TEST_F(StoreAppScreens, AWebDiskRowAsksTheDelegateForTheWebDiskPage)
{
    const auto screen = openDownFree(StoreRecords::kAlbumId);
    ASSERT_EQ(screen->updateInfoDic().size(), 3u);
    auto witness = ns::alloc<WebPageWitness>();
    screen->setDelegate(witness);
    NoticeLog log({ notice::kStartDownload, notice::kAppReInstalledStart });
    firstOf<DownFreeButton>(rowOf(screen, 0, 1))->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    ASSERT_EQ(witness->asked.size(), 1u);
    EXPECT_EQ(witness->asked[0], screen->updateInfoDic()[0][1]);
    EXPECT_TRUE(log.heard.empty());
    advance(DownloadWebViewController::kClosingSeconds);
    // A single pass of the main loop lets any queued pop run before checking that the screen is
    // still on top.
    spinUntil([] { return true; });
    EXPECT_EQ(m_navigation->topViewController(), screen) << "the screen stays for the page";
}

TEST_F(StoreAppScreens, ALocalPackageIsInstalledAgainFromBothKindsOfRow)
{
    const auto screen = openDownFree(StoreRecords::kAlbumId);
    ASSERT_EQ(screen->updateInfoDic().size(), 3u);
    auto witness = ns::alloc<WebPageWitness>();
    screen->setDelegate(witness);
    for (const bool webDisk : { false, true }) {
        SCOPED_TRACE(webDisk ? "the web-disk row" : "the fast server's row");
        const auto shown = screen->updateInfoDic()[0][webDisk ? 1 : 0];
        auto local = ns::alloc<AppUpdateInfo>()->init();
        local->appId = shown->appId;
        local->version = shown->version;
        local->cmpVersion = shown->cmpVersion;
        local->downloadUrl = shown->downloadUrl;
        // The copy is stored before its state is set to 6, so the engine's installed-status lookup
        // sees it through the shown record's id and version.
        putLocal(local);
        local->setState(6);
        ASSERT_TRUE(engine().isLocalAppExistInstalledStatue(shown));

        NoticeLog log({ notice::kStartDownload, notice::kAppReInstalledStart });
        const auto button = std::make_shared<DownFreeButton>();
        button->info = shown;
        // The handlers are called directly with a bare button that carries only info, to show they
        // read nothing else from it.
        webDisk ? screen->downloadFromWebTaped(button) : screen->downloadTaped(button);
        ASSERT_EQ(log.heard.size(), 1u);
        // A local installed package turns either tap into a reinstall notice; even the web-disk
        // row then skips the delegate.
        EXPECT_EQ(log.heard[0].name, notice::kAppReInstalledStart.name);
        EXPECT_TRUE(witness->asked.empty());
        // Removing the local copy lets the second pass start without the first pass's package.
        dropItem(local);
    }
}

TEST_F(StoreAppScreens, AButtonWithoutADownloadRecordDoesNothing)
{
    const auto screen = openDownFree(StoreRecords::kAlbumId);
    NoticeLog log({ notice::kStartDownload, notice::kAppReInstalledStart });
    const auto button = std::make_shared<DownFreeButton>();
    // info holds a plain object, not an AppUpdateInfo, and the last call passes no button at all;
    // all three calls must post nothing and leave the screen in place.
    button->info = ns::alloc<ns::Object>();
    screen->downloadTaped(button);
    screen->downloadFromWebTaped(button);
    screen->downloadTaped(nullptr);
    EXPECT_TRUE(log.heard.empty());
    advance(DownloadWebViewController::kClosingSeconds);
    EXPECT_EQ(m_navigation->topViewController(), screen);
}

TEST_F(StoreAppScreens, TheAppRowsLineAndAnItemThatCannotBeDownloaded)
{
    // initWithStyle returns the base cell type, hence the static cast to reach the row's own
    // accessors.
    auto row = std::static_pointer_cast<AppCellView>(
        ns::alloc<AppCellView>()->initWithStyle(ui::TableViewCellStyle::Default, AppCellView::kReuseIdentifier));
    struct Case {
        const char* name;
        const char* size;
        const char* downloadUrl;
        const char* requiredVersion;
        const char* line;
        bool unavailable;
    } cases[] = {
        { "a known size", "1.5M", "http://127.0.0.1/a.ipa", "", "版本 2.1｜1.5M｜下载 37", false },
        { "the size \"0\"", "0", "http://127.0.0.1/a.ipa", "9999", "版本 2.1｜未知｜下载 37", false },
        { "no address, requiring 9999", "1.5M", "", "9999", "版本 2.1｜1.5M｜下载 37", true },
        { "no address, another requirement", "1.5M", "", "6.0", "版本 2.1｜1.5M｜下载 37", false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto item = ns::alloc<AppUpdateInfo>()->init();
        // The name is shown unescaped and prefixed with the index: "A&amp;B" at index 3 becomes
        // "3. A&B".
        item->appName = "A&amp;B";
        item->identifier = "com.zelvano.row";
        item->version = item->cmpVersion = "2.1";
        item->setAppSize(c.size);
        item->downloadCount = 37;
        item->downloadUrl = c.downloadUrl;
        item->requiredVersion = c.requiredVersion;
        row->setIndex(3);
        // The same row is reused for every case, so its previous content is cleared before loading
        // the next item.
        row->cleanCellData();
        row->loadAppInfo(item);
        EXPECT_EQ(row->descriptionLbl()->text(), c.line);
        EXPECT_EQ(row->nameLbl()->text(), "3. A&B");
        // Loading also writes the row's index into the item as its rank, and sets rankType to 1.
        EXPECT_EQ(item->rank(), 3);
        EXPECT_EQ(item->rankType, 1);
        if (c.unavailable)
            EXPECT_EQ(row->appState(), AppCellView::kStateUnavailable);
        else
            EXPECT_NE(row->appState(), AppCellView::kStateUnavailable);
    }
}

TEST_F(StoreAppScreens, InstalledListSelectionIsGatedAndExpandsOneRow)
{
    InstallationManager& installation = InstallationManager::getInstance();
    // The manager's own start (on its thread) loads its lists afresh: the apps are recorded after it.
    spinUntil([&] { return installation.updateFinished(); }, "the manager's first check");
    for (const char* identifier : { "com.zelvano.one", "com.zelvano.two" }) {
        auto app = ns::alloc<AppUpdateInfo>()->init();
        app->identifier = identifier;
        app->appName = identifier;
        app->version = app->cmpVersion = "1.0";
        // Each app is reported through the same handler that a finished installation notice would
        // reach.
        installation.AppInstalledSucceed(ns::Notification(notice::kAppInstalledFinished, ns::Value(app)));
    }
    spinUntil([&] { return installation.installedArray().size() == 2; }, "two installed apps");

    auto list = std::static_pointer_cast<AppInstalledTableView>(
        ns::alloc<AppInstalledTableView>()->initWithFrame(ui::Rect(0, 0, 768, 900)));
    // Uninstalling starts out allowed; the notices below turn it off and back on.
    EXPECT_TRUE(list->canUnInstall());
    spinUntil([&] { return list->installedApps().size() == 2; }, "the list's reload");
    EXPECT_EQ(list->heightForHeaderInSection(list, 0), AppInstalledTableView::kHeaderHeight);
    EXPECT_EQ(textsOf(list->viewForHeaderInSection(list, 0)), (std::vector<std::string> { "  2款无更新" }));

    const auto second = ui::IndexPath::indexPathForRow(1, 0);
    // A value of 0 on this notice turns selection off, so the following tap neither expands a row
    // nor chooses an app.
    ns::NotificationCenter::defaultCenter().postNotificationName(notice::kInstalledAppListFinished, ns::Value(0));
    list->didSelectRowAtIndexPath(list, second);
    EXPECT_EQ(list->expandedRow(), -1) << "no choice while uninstalling is off";
    EXPECT_EQ(list->appInfo(), nullptr);

    // An uninstall-finished notice with no chosen app must leave both lists unchanged.
    ns::NotificationCenter::defaultCenter().postNotificationName(notice::kAppUnInstallFinished, ns::Value(false));
    spinUntil([] { return true; });
    EXPECT_EQ(installation.installedArray().size(), 2u) << "no chosen app, nothing removed";

    // A value of 1 turns selection back on; a tap now expands row 1 and gives it the taller
    // height.
    ns::NotificationCenter::defaultCenter().postNotificationName(notice::kInstalledAppListFinished, ns::Value(1));
    list->didSelectRowAtIndexPath(list, second);
    EXPECT_EQ(list->expandedRow(), 1);
    EXPECT_EQ(list->heightForRowAtIndexPath(list, second), AppInstalledTableView::kExpandedRowHeight);
    EXPECT_EQ(list->heightForRowAtIndexPath(list, ui::IndexPath::indexPathForRow(0, 0)), AppInstalledTableView::kRowHeight);
    EXPECT_TRUE(list->cellForRowAtIndexPath(list, second)->isSelected());
    list->didSelectRowAtIndexPath(list, second);
    EXPECT_EQ(list->expandedRow(), -1) << "a second tap folds the row";
    // A third tap selects the row again, which leaves it as the chosen app for the uninstall
    // below.
    list->didSelectRowAtIndexPath(list, second);

    const auto chosen = list->appInfo();
    ASSERT_NE(chosen, nullptr);
    // The same notice that removed nothing earlier now takes the chosen app out of the list and
    // the manager, folds the row and updates the header count.
    ns::NotificationCenter::defaultCenter().postNotificationName(notice::kAppUnInstallFinished, ns::Value(false));
    spinUntil([&] { return list->installedApps().size() == 1; }, "the uninstalled app to leave the list");
    EXPECT_EQ(installation.installApps().count(chosen->identifier), 0u);
    EXPECT_EQ(list->expandedRow(), -1);
    EXPECT_EQ(textsOf(list->viewForHeaderInSection(list, 0)), (std::vector<std::string> { "  1款无更新" }));
}

TEST_F(StoreAppScreens, TheListScreenShowsTheTopListAndOpensAnAppsVersions)
{
    // Only "toplist:" followed by a number is accepted; "toplist:x" and other kinds are rejected.
    EXPECT_FALSE(StoreAppListController::listChoiceOf("toplist:x"));
    EXPECT_FALSE(StoreAppListController::listChoiceOf("hot"));
    // The controller is built through its class's named initialiser, given a fresh alloc and the
    // list kind text.
    auto made = StoreAppListController::listClass().initialiser("initWithListKind:");
    ASSERT_NE(made, nullptr);
    auto list = std::dynamic_pointer_cast<StoreAppListController>(
        (*made)(StoreAppListController::listClass().alloc(), "toplist:" + std::to_string(StoreRecords::kAlbumCategory)));
    ASSERT_NE(list, nullptr);
    m_navigation = ns::alloc<ui::NavigationController>()->initWithRootViewController(list);
    spinUntil([&] { return !list->indicatorView()->isAnimating(); }, "the top list");
    // The list holds one more item than StoreRecords lists, and the album app comes first.
    ASSERT_EQ(list->apps().size(), StoreRecords::shared().apps().size() + 1);
    EXPECT_EQ(list->apps()[0]->appId, static_cast<std::uint64_t>(StoreRecords::kAlbumId));
    const auto row = std::dynamic_pointer_cast<AppCellView>(
        list->cellForRowAtIndexPath(list->appTable(), ui::IndexPath::indexPathForRow(0, 0)));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->delegate(), list);

    // Tapping the row pushes the version screen with the list as its delegate, which is how a
    // web-disk tap reaches the list's webDisk.
    list->appTable()->tapRowAtIndexPath(ui::IndexPath::indexPathForRow(0, 0));
    const auto versions = std::dynamic_pointer_cast<DownFreeViewController>(m_navigation->topViewController());
    ASSERT_NE(versions, nullptr);
    EXPECT_EQ(versions->delegate(), list);
    spinUntil([&] { return !versions->indicatorView()->isAnimating(); }, "the versions");
    ASSERT_EQ(versions->updateInfoDic().size(), 3u);

    // The web-disk row opens the page downloader over the list's navigation stack.
    firstOf<DownFreeButton>(rowOf(versions, 0, 1))->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    ASSERT_NE(list->webDisk()->webViewController(), nullptr);
    EXPECT_EQ(m_navigation->topViewController(), list->webDisk()->webViewController());
}

} // namespace store_app_screens_test
