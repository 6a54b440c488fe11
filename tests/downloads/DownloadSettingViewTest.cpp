// The installer's settings panel: its sections and rows, the two switches kept in the installer settings,
// the rows that act (the web site, the introduction) and the cache row, which clears the local cache once.

#include "support/MainLoopFixture.h"

#include "core/AppFilePathHelper.h"
#include "core/ConfigRestoreHelper.h"
#include "device/Settings.h"
#include "foundation/FileManager.h"
#include "foundation/NotificationCenter.h"
#include "foundation/SharedInstance.h"
#include "foundation/Thread.h"
#include "installer/DownloadSettingView.h"
#include "installer/LocalFileUtility.h"
#include "uikit/Application.h"
#include "uikit/Control.h"
#include "uikit/Switch.h"
#include "uikit/TableView.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The fixture's helpers drive a panel the way taps would, calling its table delegate methods
// directly.
class DownloadSettingViewTest : public testing_support::MainLoopFixture {
protected:
    // Frame 540 × 620. initWithFrame's result is cast back to DownloadSettingView to reach the
    // panel's own members.
    static ns::Ref<DownloadSettingView> makePanel()
    {
        return std::static_pointer_cast<DownloadSettingView>(ns::alloc<DownloadSettingView>()->initWithFrame(ui::Rect(0, 0, 540, 620)));
    }
    static void select(const ns::Ref<DownloadSettingView>& panel, std::int64_t section, std::int64_t row)
    {
        // Selection goes through the panel's own contentTable, so the panel handles it as a tap on
        // its table.
        panel->didSelectRowAtIndexPath(panel->contentTable(), ui::IndexPath::indexPathForRow(row, section));
    }
    // Waits until the cache utility's thread has done what was handed to it.
    static void settleUtility() { ASSERT_TRUE(ns::performOn(LocalFileUtility::getInstance().moniterThread(), [] {}, ns::Wait::Yes)); }
};

// Rows per section are 2 settings, 7 contacts and 1 cache. Asking for section 3 gives 0 rows
// instead of failing. The three titles match in count the two settings rows plus the cache row.
TEST_F(DownloadSettingViewTest, ThreeSectionsOfSettingsContactsAndTheCacheRow)
{
    auto panel = makePanel();
    const auto& table = panel->contentTable();
    ASSERT_EQ(panel->numberOfSectionsInTableView(table), 3);
    const std::int64_t rows[] = { 2, 7, 1 };
    for (std::int64_t section = 0; section < 3; ++section)
        EXPECT_EQ(panel->numberOfRowsInSection(table, section), rows[section]) << section;
    EXPECT_EQ(panel->numberOfRowsInSection(table, 3), 0);
    EXPECT_EQ(panel->heightForRowAtIndexPath(table, ui::IndexPath::indexPathForRow(0, 1)), DownloadSettingView::kRowHeight);
    EXPECT_EQ(panel->titleArray(), (std::vector<std::string> { "安装后删除软件包", "更新气泡提示", "删除本地缓存" }));
    EXPECT_EQ(panel->contactText(DownloadSettingView::RowShare), "分享给好友");
    // rfind with position 0 only matches at the start, so this checks that the MSN text begins
    // with "MSN: ".
    EXPECT_EQ(panel->contactText(DownloadSettingView::RowMSN).rfind("MSN: ", 0), 0u);
    // The QQ text must hold more than its prefix, so a number follows.
    EXPECT_GT(panel->contactText(DownloadSettingView::RowQQ).size(), std::string("QQ: ").size());
}

// Both stored switches start on, so the later checks can tell which one the panel wrote.
TEST_F(DownloadSettingViewTest, ASwitchIsStoredAtOnceAndANewPanelShowsIt)
{
    ConfigRestoreHelper::sharedInstance().setAutoDeletePack(true);
    ConfigRestoreHelper::sharedInstance().setShowUpdateCount(true);
    auto panel = makePanel();
    // A new panel takes the clearFile switch from autoDeletePack, as the check after the reset
    // confirms.
    ASSERT_TRUE(panel->clearFile()->isOn());
    panel->clearFile()->setOn(false);
    // ValueChanged is sent explicitly so the panel's handler runs as it would after a tap.
    panel->clearFile()->sendActionsForControlEvents(ui::ControlEvent::ValueChanged);

    // What was saved, read back as a new start reads it.
    ns::resetSharedInstancesForTesting();
    // Only autoDeletePack changed; showUpdateCount stays true, so the handler writes just the
    // switch that moved.
    EXPECT_FALSE(ConfigRestoreHelper::sharedInstance().autoDeletePack());
    EXPECT_TRUE(ConfigRestoreHelper::sharedInstance().showUpdateCount());
    EXPECT_FALSE(makePanel()->clearFile()->isOn());
}

TEST_F(DownloadSettingViewTest, OnlyTheWebSiteAndIntroductionRowsAct)
{
    int helperNotices = 0;
    // Counts each helper notice; the observation must outlive the selections below.
    auto observation = ns::NotificationCenter::defaultCenter().addObserverForName(DownloadSettingView::kShowHelperViewNotice, {},
        [&](const ns::Notification&) { ++helperNotices; });
    auto panel = makePanel();
    // opened refers to the application's record, so it sees URLs opened by the selections that
    // follow.
    const auto& opened = ui::Application::sharedApplication().openedURLs();
    for (std::int64_t row : { DownloadSettingView::RowShare, DownloadSettingView::RowFeedback, DownloadSettingView::RowMicroblog,
             DownloadSettingView::RowMSN, DownloadSettingView::RowQQ })
        select(panel, DownloadSettingView::SectionContacts, row);
    // Neither the five contact rows nor a settings row open a URL or post a notice.
    select(panel, DownloadSettingView::SectionSettings, 0);
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(helperNotices, 0);

    select(panel, DownloadSettingView::SectionContacts, DownloadSettingView::RowWebSite);
    select(panel, DownloadSettingView::SectionContacts, DownloadSettingView::RowIntroduction);
    // Exactly one URL in all: the website row opens it, and the introduction row only posts the
    // helper notice.
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened.front(), device::Settings::shared().serviceAddress(DownloadSettingView::kProductWebSiteKey));
    EXPECT_EQ(helperNotices, 1);
}

// The flag that stops a second clear belongs to each panel, not to the app. The same panel refuses
// again, but a fresh panel clears.
TEST_F(DownloadSettingViewTest, TheCacheRowClearsOncePerPanel)
{
    auto& files = ns::FileManager::defaultManager();
    const std::string ipa = AppFilePathHelper::getInstance().getCacheIpaRootDirectory();
    ASSERT_TRUE(files.createDirectoryAtPath(ipa + "/first", true));
    auto panel = makePanel();

    select(panel, DownloadSettingView::SectionCache, 0);
    // Clearing runs on the utility's thread, so the file checks must wait for it or they could run
    // before the deletion.
    settleUtility();
    // After one clear, the panel marks its cache row disabled.
    EXPECT_TRUE(panel->clearCacheDisabled());
    EXPECT_FALSE(files.fileExistsAtPath(ipa + "/first"));

    // A second selection of the same panel clears nothing; a new panel clears again.
    ASSERT_TRUE(files.createDirectoryAtPath(ipa + "/second", true));
    select(panel, DownloadSettingView::SectionCache, 0);
    settleUtility();
    EXPECT_TRUE(files.fileExistsAtPath(ipa + "/second"));
    // A new panel clears the directory the old panel left standing.
    select(makePanel(), DownloadSettingView::SectionCache, 0);
    settleUtility();
    EXPECT_FALSE(files.fileExistsAtPath(ipa + "/second"));
}

} // namespace
