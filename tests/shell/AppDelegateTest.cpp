// What the app delegate does beyond the order of the start-up: the seeded user defaults, the 3-day reminder
// with its badge, the two URL entries and becoming active.

#include "ShellFixture.h"

#include "device/Network.h"
#include "foundation/UserDefaults.h"
#include "framework/Model.h"
#include "framework/ModelViewController.h"
#include "framework/Navigator.h"
#include "framework/Photo.h"
#include "sdk/LocalNotificationScheduler.h"
#include "sdk/SharingClient.h"
#include "shell/AppDelegate.h"
#include "shell/AppServices.h"
#include "shell/HelpPhotoSource.h"
#include "shell/HelpPhotoViewController.h"
#include "shell/WebViewController.h"
#include "uikit/Application.h"
#include "uikit/LocalNotification.h"
#include "uikit/NavigationController.h"

#include <gtest/gtest.h>

namespace {

// Walks the application's scheduled local notifications and keeps only those whose userInfo holds
// the text "Zelvaron" under the key "Zelvaron". A notification with that key but another value, or
// with that value under another key, is not counted as a reminder.
std::vector<ns::Ref<ui::LocalNotification>> reminders()
{
    std::vector<ns::Ref<ui::LocalNotification>> marked;
    for (const auto& notification : ui::Application::sharedApplication().scheduledLocalNotifications())
        if (notification->userInfo["Zelvaron"] == ns::Value(std::string("Zelvaron")))
            marked.push_back(notification);
    return marked;
}

// Schedules a notification ten days ahead (10 × 86400 = 864000 s) with a single userInfo entry. It
// is returned so a test holds it, and its later fire date keeps it apart from the three-day
// reminder.
ns::Ref<ui::LocalNotification> scheduleOther(const char* key, const char* value)
{
    auto notification = ns::alloc<ui::LocalNotification>();
    notification->fireDate = ns::Date { ns::Clock::now() + 10 * 86400 };
    notification->userInfo.set(key, std::string(value));
    ui::Application::sharedApplication().scheduleLocalNotification(notification);
    return notification;
}

// Each test starts with its own freshly allocated delegate on top of the shell fixture.
class AppDelegateTest : public shell_tests::ShellFixture {
protected:
    ns::Ref<AppDelegate> m_delegate = ns::alloc<AppDelegate>();
};

// Two keys are set before seeding, to values that differ from the seeded ones. The preset values
// must survive, while the three absent keys receive their defaults.
TEST_F(AppDelegateTest, SeedsOnlyTheAbsentUserDefaults)
{
    ns::UserDefaults& defaults = ns::UserDefaults::standardUserDefaults();
    defaults.setBool(false, "follownotice");
    defaults.setInteger(4, "delsharecount");

    m_delegate->initUserDefaults();

    EXPECT_EQ(defaults.objectForKey("follownotice"), ns::Value(false));
    EXPECT_EQ(defaults.objectForKey("recommendnotice"), ns::Value(true));
    EXPECT_EQ(defaults.objectForKey("delsharecount"), ns::Value(4));
    EXPECT_EQ(defaults.objectForKey("delsharevalue"), ns::Value(0.0));
    EXPECT_EQ(defaults.objectForKey("registernotification"), ns::Value(true));
}

TEST_F(AppDelegateTest, TheReminderMovesThreeDaysAheadAndStaysSingle)
{
    auto unmarked = scheduleOther("other", "Zelvaron");
    auto otherValue = scheduleOther("Zelvaron", "someone else");

    // Called twice with an hour between the calls, so the expected date below shows which call's
    // reminder is left.
    m_delegate->cycleNotifyLocal();
    advance(3600);
    m_delegate->cycleNotifyLocal();

    auto marked = reminders();
    ASSERT_EQ(marked.size(), 1u);
    const auto& reminder = marked.front();
    ASSERT_TRUE(reminder->fireDate);
    // 259200 s is three days (3 × 86400), less 300 s, counted from the clock after the 3600 s
    // advance. A reminder kept from the first call would fire 3600 s earlier and fail this check.
    EXPECT_DOUBLE_EQ(reminder->fireDate->secondsSince1970, ns::Clock::now() + 259200 - 300);
    EXPECT_EQ(reminder->alertBody, std::optional<std::string>(AppDelegate::kReminderText));
    EXPECT_EQ(reminder->alertAction, std::optional<std::string>("星澜视界"));
    EXPECT_EQ(reminder->soundName, std::optional<std::string>("notification.caf"));
    EXPECT_EQ(reminder->applicationIconBadgeNumber, 1);
    // Notifications without the marker, or with another value under its key, are left in place.
    EXPECT_EQ(ui::Application::sharedApplication().scheduledLocalNotifications().size(), 3u);
}

// A received notification leaves the scheduler's count at 0, and only cycleNotifyLocal raises it
// to 1. The icon badge is set to 3 first, so that a 0 afterwards shows that becoming active reset
// it.
TEST_F(AppDelegateTest, StartedFromTheReminderTheBadgeIsOneAndBecomingActiveClearsIt)
{
    auto& scheduler = sdk::LocalNotificationScheduler::sharedInstance();
    m_delegate->didReceiveLocalNotification(ui::Application::sharedApplication(), ns::alloc<ui::LocalNotification>());
    EXPECT_EQ(scheduler.badgeCount(), 0);

    m_delegate->cycleNotifyLocal();
    EXPECT_EQ(reminders().front()->applicationIconBadgeNumber, 1);
    EXPECT_EQ(scheduler.badgeCount(), 1);

    ui::Application::sharedApplication().applicationIconBadgeNumber = 3;
    m_delegate->didBecomeActive(ui::Application::sharedApplication());
    EXPECT_EQ(scheduler.badgeCount(), 0);
    EXPECT_EQ(ui::Application::sharedApplication().applicationIconBadgeNumber, 0);
}

// A screen whose model counts the loads the navigator's reload asks for.
class CountingModel : public fw::Model {
public:
    int loads = 0;
    // Counts every load request and fetches nothing, so the tests see how many reloads reached the
    // screen.
    void load(fw::URLRequestCachePolicy, bool) override { ++loads; }
};

class CountingScreen : public fw::ModelViewController {
public:
    ns::Ref<CountingModel> counting = ns::alloc<CountingModel>();

protected:
    // Hands the navigator the counting model, so a reload of this screen increments its counter.
    ns::Ref<fw::Model> createModel() override { return counting; }
};

// Makes the delegate the application's delegate, then configures the navigator, registers the
// routes and opens the tab bar through the delegate's services. It spins until a view controller
// is visible, so every test starts on a shown screen.
class ShownAppTest : public AppDelegateTest {
protected:
    ShownAppTest()
    {
        ui::Application::sharedApplication().setDelegate(m_delegate);
        auto services = m_delegate->services();
        services->configureNavigator();
        services->registerRoutes();
        services->restoreOrOpenTabBar();
        spinUntil([] { return fw::Navigator::navigator().visibleViewController() != nullptr; }, "the tab bar");
    }
};

TEST_F(ShownAppTest, TheRouteEntryOpensRoutesAndSendsOtherAddressesToTheWebPage)
{
    auto& application = ui::Application::sharedApplication();
    EXPECT_TRUE(m_delegate->handleOpenURL(application, "tt://helpphotoView"));
    EXPECT_TRUE(std::dynamic_pointer_cast<HelpPhotoViewController>(fw::Navigator::navigator().visibleViewController()));
    EXPECT_TRUE(m_delegate->handleOpenURL(application, "http://127.0.0.1:9/page.html"));
    EXPECT_TRUE(std::dynamic_pointer_cast<WebViewController>(fw::Navigator::navigator().visibleViewController()));
}

TEST_F(ShownAppTest, OpenedFromOutsideOnlyTheSharingClientSeesTheURL)
{
    auto before = fw::Navigator::navigator().visibleViewController();
    // The sharing client answers it (it is not one of its own), and no route is opened.
    EXPECT_FALSE(ui::Application::sharedApplication().openURLFromOutside("tt://helpphotoView"));
    EXPECT_EQ(fw::Navigator::navigator().visibleViewController(), before);
}

TEST_F(ShownAppTest, BecomingActiveReloadsTheVisibleScreenOnlyWithANetwork)
{
    auto screen = ns::alloc<CountingScreen>();
    screen->init();
    auto navigation = fw::Navigator::navigator().visibleViewController()->navigationController();
    ASSERT_TRUE(navigation);
    navigation->pushViewController(screen, false);
    spinUntil([&] { return fw::Navigator::navigator().visibleViewController() == screen; }, "the counting screen");
    // Taken after the screen is shown, so that loads made while pushing it do not count toward the
    // reload checks.
    const int before = screen->counting->loads;

    // With no network, becoming active must not reload. With WiFi, it must reload the visible
    // screen exactly once.
    device::Network::setKind(device::NetworkKind::None);
    m_delegate->didBecomeActive(ui::Application::sharedApplication());
    EXPECT_EQ(screen->counting->loads, before);

    device::Network::setKind(device::NetworkKind::WiFi);
    m_delegate->didBecomeActive(ui::Application::sharedApplication());
    EXPECT_EQ(screen->counting->loads, before + 1);
}

TEST_F(ShownAppTest, BecomingActiveOnTheHelpScreenKeepsItsPictures)
{
    ASSERT_TRUE(m_delegate->handleOpenURL(ui::Application::sharedApplication(), "tt://helpphotoView"));
    auto screen = std::dynamic_pointer_cast<HelpPhotoViewController>(fw::Navigator::navigator().visibleViewController());
    ASSERT_TRUE(screen);
    auto source = std::dynamic_pointer_cast<HelpPhotoSource>(screen->photoSource());
    ASSERT_TRUE(source);
    ASSERT_EQ(source->numberOfPhotos(), 5);

    m_delegate->didBecomeActive(ui::Application::sharedApplication());
    // Checked before the fake load time passes: the count stays 5 while the reload is under way.
    EXPECT_EQ(source->numberOfPhotos(), 5) << "while the reload runs";
    advance(HelpPhotoSource::kFakeLoadSeconds);
    EXPECT_FALSE(source->isLoading());
    EXPECT_EQ(source->numberOfPhotos(), 5);
    // With 5 photos the highest index is 4. Each photo's large URL must be the entry at the same
    // index of the screen's helpphotoArray.
    EXPECT_EQ(source->maxPhotoIndex(), 4);
    for (std::int64_t index = 0; index < 5; ++index) {
        auto photo = source->photoAtIndex(index);
        ASSERT_TRUE(photo) << index;
        EXPECT_EQ(photo->URLForVersion(fw::PhotoVersion::Large), (*screen->helpphotoArray)[static_cast<std::size_t>(index)]);
    }
}

} // namespace
