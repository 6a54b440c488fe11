// The installer's application delegate launched in a fresh container (its services on a closed loopback
// port): the network alert across activations, the update badges, the forum answers, the tab highlight, and
// what a tablet leaves out.

#include "ShellFixture.h"
#include "support/SamplePackage.h"

#include "core/ConfigRestoreHelper.h"
#include "device/Settings.h"
#include "downloads/ImportIPAManager.h"
#include "downloads/InstallationManager.h"
#include "foundation/FileIO.h"
#include "foundation/FileManager.h"
#include "foundation/NotificationCenter.h"
#include "foundation/RunLoop.h"
#include "foundation/SharedInstance.h"
#include "foundation/Clock.h"
#include "foundation/NoticeName.h"
#include "foundation/Sandbox.h"
#include "models/AppUpdateInfo.h"
#include "models/Notices.h"
#include "services/ForumRequestHandler.h"
#include "shell/AppInstallerDelegate.h"
#include "shell/InstallerTabs.h"
#include "shell/NetworkAlertState.h"
#include "uikit/AlertView.h"
#include "uikit/Application.h"
#include "uikit/ImageView.h"
#include "uikit/TabBarController.h"
#include "uikit/TabBarItem.h"

#include <gtest/gtest.h>

namespace {

// The alert state alone: each step is a network report (true: a network) or a dismissal.
TEST(NetworkAlertStateTest, OneAlertPerLoss)
{
    // A step is a network report, either with or without a network, or a dismissal of the shown
    // alert.
    enum Step { Network, NoNetwork, Dismiss };
    struct Case {
        const char* what;
        std::vector<Step> steps;
        int alerts;
    };
    const Case kCases[] = {
        { "a loss", { NoNetwork }, 1 },
        { "a loss reported three times", { NoNetwork, NoNetwork, NoNetwork }, 1 },
        { "a network while shown, then a loss", { NoNetwork, Network, NoNetwork }, 1 },
        { "dismissed, another loss report", { NoNetwork, Dismiss, NoNetwork }, 1 },
        { "dismissed, a network, a loss", { NoNetwork, Dismiss, Network, NoNetwork }, 2 },
        { "a network while shown, dismissed, a loss", { NoNetwork, Network, Dismiss, NoNetwork }, 2 },
    };
    // Each case runs on a fresh state and sums what networkReported answers. The cases show the
    // rules. A loss alerts once however often it is reported, and neither a dismissal alone nor a
    // network while the alert is shown re-arms it. Only a network seen after the first alert, with
    // the alert dismissed before or after it, lets the next loss alert again: "dismissed, a
    // network, a loss" gives 2.
    for (const Case& test : kCases) {
        SCOPED_TRACE(test.what);
        NetworkAlertState state;
        int alerts = 0;
        for (Step step : test.steps) {
            if (step == Dismiss)
                state.alertDismissed();
            else
                alerts += state.networkReported(step == Network);
        }
        EXPECT_EQ(alerts, test.alerts);
    }
}

// The cases show what forumUserFromAnswer accepts. It needs a number followed by a name, and takes
// only the first word after the number ("7 a b" gives 7 and "a"). An "error" answer, a number
// alone, an empty text and an empty value all give nothing.
TEST(ForumAnswerTest, AnIdAndANameOrNothing)
{
    using User = std::pair<std::int64_t, std::string>;
    struct Case {
        ns::Value answer;
        std::optional<User> user;
    };
    const Case kCases[] = {
        { ns::Value("1024 xinghe"), User { 1024, "xinghe" } },
        { ns::Value("7 a b"), User { 7, "a" } },
        { ns::Value("error 5B1C"), std::nullopt },
        { ns::Value("error"), std::nullopt },
        { ns::Value("1024"), std::nullopt },
        { ns::Value(""), std::nullopt },
        { ns::Value(), std::nullopt },
    };
    for (const Case& test : kCases) {
        SCOPED_TRACE(test.answer.asText());
        EXPECT_EQ(AppInstallerDelegate::forumUserFromAnswer(test.answer), test.user);
    }
}

class AppInstallerDelegateTest : public shell_tests::ShellFixture {
protected:
    // Points the services at the closed port 9 on loopback and sets the device idiom: 1 is used
    // for the tablet test, 0 otherwise. It then launches the application with a new delegate. The
    // forum handler is kept only as a weak reference, so settle can see when it is released.
    void launch(int idiom = 0)
    {
        device::Settings::shared().setValue("ServicesBase", ns::Value("http://127.0.0.1:9"));
        device::Settings::shared().setValue("DeviceIdiom", ns::Value(idiom));
        delegate = ns::alloc<AppInstallerDelegate>();
        ASSERT_TRUE(ui::Application::sharedApplication().launch(delegate));
        forumLookup = delegate->handler();
    }

    // Waits until the launch's requests to the closed port have failed and let go of themselves.
    void settle()
    {
        // Both conditions are needed: the self-update check must be finished and the forum handler
        // freed. Otherwise a request could still be running when the next step or test begins.
        EXPECT_TRUE(spinUntil([&] { return !delegate->selfUpdateCheck() && forumLookup.expired(); }, "the launch's requests to end"));
    }

    void TearDown() override
    {
        // Settles only when launch ran, so a test that never launched does not wait on a null
        // delegate.
        if (delegate)
            settle();
        ShellFixture::TearDown();
    }

    // Puts `count` updates into the installation manager's update list and lets the notices arrive.
    void setUpdateCount(int count)
    {
        InstallationManager& manager = InstallationManager::getInstance();
        // The launch's scan of the phone's applications ends first, so that it does not replace the list.
        spinUntil([&] { return manager.updateFinished(); }, "the launch's scan");
        // Empties the list first, so the count set here replaces the one from the previous call
        // instead of adding to it.
        manager.removeAllUpdateAppsObjects();
        for (int i = 0; i < count; ++i) {
            auto item = ns::alloc<AppUpdateInfo>();
            item->appId = 900 + static_cast<std::uint64_t>(i);
            manager.addUpdateAppsObject(item);
        }
        spinUntil([&] { return manager.updateAppsCount() == count; });
        // Posts the list-finished notice once the count matches, then runs the main loop to the
        // current time so the delegate can update the badges.
        ns::postNotice(notice::kUpdateAppListFinished);
        ns::RunLoop::main()->runUntil(ns::Date { ns::Clock::now() });
    }

    std::optional<std::string> managerBadge() const
    {
        // The badge of the manager tab, the view controller at kInstallerManagerTab.
        return delegate->tabController()->viewControllers()[kInstallerManagerTab]->tabBarItem()->badgeValue;
    }

    ns::Ref<AppInstallerDelegate> delegate;
    ns::Weak<ForumRequestHandler> forumLookup;
};

TEST_F(AppInstallerDelegateTest, ThreeActivationsStillShowOneAlertPerLoss)
{
    launch();
    auto& application = ui::Application::sharedApplication();
    // Two resign and become-active cycles come before the losses. Registering again on each
    // activation must not multiply the alerts.
    for (int i = 0; i < 2; ++i) {
        application.resignActive();
        application.becomeActive();
    }
    // No network checker: every report is one without a network.
    for (int i = 0; i < 2; ++i)
        ns::NotificationCenter::defaultCenter().postNotificationName(notice::kNetworkStateNotify, {}, {});
    ASSERT_EQ(ui::AlertView::shownAlerts().size(), 1u);
    const auto alert = ui::AlertView::shownAlerts().front();
    EXPECT_EQ(alert->message, AppInstallerDelegate::kNetworkAlertMessage);
    // Dismissing with button 0 enables the alert again and leaves the network flag false, since no
    // network has been seen.
    delegate->clickedButtonAtIndex(alert, 0);
    EXPECT_TRUE(delegate->networkAlert().enableAlert());
    EXPECT_FALSE(delegate->networkAlert().networkFlag());
}

TEST_F(AppInstallerDelegateTest, TheUpdateCountIsTheTabBadgeAndTheIconBadgeWhenLeaving)
{
    launch();
    setUpdateCount(3);
    EXPECT_EQ(managerBadge(), "3");
    setUpdateCount(0);
    // A count of 0 removes the badge entirely rather than showing "0".
    EXPECT_EQ(managerBadge(), std::nullopt);

    auto& application = ui::Application::sharedApplication();
    setUpdateCount(3);
    struct Case {
        bool showUpdateCount;
        std::int64_t iconBadge;
    };
    // Entering the background sets the icon badge to the update count only when showUpdateCount is
    // on (3), and to 0 when it is off. In both cases it turns the idle-timer override off. Each
    // case comes back to the foreground and becomes active, so the next case starts from the same
    // state.
    for (const Case& test : { Case { true, 3 }, Case { false, 0 } }) {
        SCOPED_TRACE(test.showUpdateCount);
        ConfigRestoreHelper::sharedInstance().setShowUpdateCount(test.showUpdateCount);
        application.idleTimerDisabled = true;
        application.enterBackground();
        EXPECT_EQ(application.applicationIconBadgeNumber, test.iconBadge);
        EXPECT_FALSE(application.idleTimerDisabled);
        application.enterForeground();
        application.becomeActive();
    }
}

TEST_F(AppInstallerDelegateTest, AForumAnswerStoresTheUserOrNothing)
{
    launch();
    ASSERT_TRUE(delegate->handler());
    // The lookup at launch reaches no service: its "error" answer stores nothing and ends the lookup.
    settle();
    EXPECT_FALSE(delegate->handler());
    EXPECT_EQ(ConfigRestoreHelper::sharedInstance().userID(), 0);

    struct Case {
        const char* answer;
        std::int64_t userID;
        std::optional<std::string> userName;
    };
    // The cases run in order and each uses a new lookup observed by the delegate. Setting the
    // result value triggers the observation, after which the lookup's original delegate is
    // cleared. Only "31 xinghe" stores a user. The first two answers leave the ID at 0.
    for (const Case& test : { Case { "error 9F2A", 0, std::nullopt }, Case { "31", 0, std::nullopt }, Case { "31 xinghe", 31, "xinghe" } }) {
        SCOPED_TRACE(test.answer);
        auto lookup = ns::alloc<ForumRequestHandler>()->init();
        lookup->addObserver(delegate, ForumRequestHandler::kUserIDResultKey, ns::KeyValueObservingOptions::New,
            AppInstallerDelegate::kObservationContext);
        lookup->setOriginalDelegate(delegate);
        lookup->setValue(ns::Value(test.answer), ForumRequestHandler::kUserIDResultKey);
        EXPECT_FALSE(lookup->originalDelegate());
        EXPECT_EQ(ConfigRestoreHelper::sharedInstance().userID(), test.userID);
        EXPECT_EQ(ConfigRestoreHelper::sharedInstance().userName(), test.userName);
    }
    // Stored: the next launch does not ask.
    ns::resetSharedInstancesForTesting();
    EXPECT_EQ(ConfigRestoreHelper::sharedInstance().userID(), 31);
    launch();
    EXPECT_FALSE(delegate->handler());
}

TEST_F(AppInstallerDelegateTest, TheHighlightFollowsTabsOneToFive)
{
    launch();
    const auto highlight = delegate->lightImagView();
    ASSERT_TRUE(highlight);
    // At launch the highlight sits at tab 3: x = 64 × 3 = 192, with each tab 64 wide and 50 high.
    EXPECT_EQ(highlight->frame(), ui::Rect(64 * 3, 0, 64, 50));
    const auto tabs = delegate->tabController();
    for (std::size_t index : { 4u, 3u }) {
        tabs->setSelectedIndex(index);
        delegate->didSelectViewController(tabs, tabs->selectedViewController());
        ns::RunLoop::main()->runUntil(ns::Date { ns::Clock::now() });
        EXPECT_EQ(highlight->frame(), ui::Rect(64 * static_cast<double>(index), 0, 64, 50));
    }
    // A tab controller of seven tabs: indexes 0 to 2 move the highlight, 5 and 6 leave it.
    auto seven = std::static_pointer_cast<ui::TabBarController>(ns::alloc<ui::TabBarController>()->init());
    std::vector<ns::Ref<ui::ViewController>> screens;
    for (int i = 0; i < 7; ++i)
        screens.push_back(ns::alloc<ui::ViewController>()->init());
    seven->setViewControllers(screens);
    struct Case {
        std::size_t index;
        double x;
    };
    // With seven tabs, indexes 0 to 2 move the highlight to 64 × index. Indexes 5 and 6 leave it
    // at 128, where index 2 put it, and index 1 then moves it back to 64.
    for (const Case& test : { Case { 0, 0 }, Case { 2, 128 }, Case { 5, 128 }, Case { 6, 128 }, Case { 1, 64 } }) {
        SCOPED_TRACE(test.index);
        seven->setSelectedIndex(test.index);
        delegate->didSelectViewController(seven, seven->selectedViewController());
        EXPECT_EQ(highlight->frame(), ui::Rect(test.x, 0, 64, 50));
    }
}

// A package whose store id is not known (here the store cannot be reached) waits; it is imported again at
// each activation, but only a package handed over to the engine brings the manager tab forward.
TEST_F(AppInstallerDelegateTest, APackageWaitingForItsStoreIdLeavesTheTabWhereTheUserLeftIt)
{
    launch();
    const std::string inbox = ns::Sandbox::documentsPath() + "/Inbox";
    ASSERT_TRUE(ns::FileManager::defaultManager().createDirectoryAtPath(inbox, true));
    ASSERT_TRUE(ns::writeFileAtomically(inbox + "/notes.ipa", std::string_view(testing_support::samplePackage("com.zelvano.sample.notes", "2.1", false))));
    auto& application = ui::Application::sharedApplication();
    ImportIPAManager& importer = ImportIPAManager::getInstance();
    // The package waits because the store cannot be reached. On each activation the import runs
    // after its delay and waits for the store lookup to end. Across both rounds the import list
    // holds a single entry, and tab 4, chosen before the import, stays selected.
    for (int activation = 1; activation <= 2; ++activation) {
        SCOPED_TRACE(activation);
        if (activation > 1) {
            application.resignActive();
            application.becomeActive();
        }
        delegate->tabController()->setSelectedIndex(4);
        // The import runs 2 s after the activation and asks the store.
        advance(AppInstallerDelegate::kImportDelaySeconds);
        ns::RunLoop::main()->runUntil(ns::Date { ns::Clock::now() });
        ASSERT_TRUE(spinUntil([&] { return !importer.lookupInFlight(); }, "the store's answer"));
        EXPECT_EQ(importer.importArray().size(), 1u);
        EXPECT_EQ(delegate->tabController()->selectedIndex(), 4u);
    }
    // The waiting package stays in the inbox, since it was never handed over.
    EXPECT_TRUE(ns::FileManager::defaultManager().fileExistsAtPath(inbox + "/notes.ipa"));
}

TEST_F(AppInstallerDelegateTest, ATabletHasNoHighlightNoBadgeAndAnImportKeepsItsTab)
{
    // Launched as a tablet (idiom 1): there is no highlight view, and the update count gives no
    // tab badge.
    launch(1);
    EXPECT_FALSE(delegate->lightImagView());
    setUpdateCount(3);
    EXPECT_EQ(managerBadge(), std::nullopt);

    const std::string inbox = ns::Sandbox::documentsPath() + "/Inbox";
    ASSERT_TRUE(ns::FileManager::defaultManager().createDirectoryAtPath(inbox, true));
    ASSERT_TRUE(ns::writeFileAtomically(inbox + "/notes.ipa", std::string_view(testing_support::samplePackage("com.zelvano.sample.notes", "2.1", false))));
    delegate->tabController()->setSelectedIndex(4);
    // Calls the import directly rather than through an activation. The selected tab must stay 4.
    delegate->importIPA();
    EXPECT_EQ(delegate->tabController()->selectedIndex(), 4u);
}

} // namespace
