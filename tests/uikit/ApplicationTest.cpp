// The application object: launch order, the URL entries, local notifications kept in the sandbox and
// delivered when their date comes, background tasks.

#include "foundation/Clock.h"
#include "foundation/NotificationCenter.h"
#include "foundation/RunLoop.h"
#include "foundation/SharedInstance.h"
#include "support/MainLoopFixture.h"
#include "uikit/Application.h"
#include "uikit/ApplicationDelegate.h"
#include "uikit/LocalNotification.h"

#include <string>
#include <vector>

using ui::Application;
using ui::ApplicationState;
using ui::LocalNotification;

namespace {

// Records every call it gets, in order.
class RecordingDelegate : public ns::Object, public ui::ApplicationDelegate {
public:
    // Tests the shared application object on the main-loop fixture's manual clock.
    // RecordingDelegate writes each delegate call as a string and keeps each notification it
    // receives. Its subclasses add the route-style URL entry and then the four-argument entry, and
    // PlainLaunchDelegate has only the option-less launch. notificationAt builds a notification
    // due a given number of seconds after the clock's now. ns::resetSharedInstancesForTesting
    // stands for a new process: the next app() call returns a fresh object. That object reads back
    // the scheduled notifications kept in the sandbox and may launch again.
    std::vector<std::string> calls;
    std::vector<ns::Ref<LocalNotification>> received;

    // Reports whether the launch options carry a URL, so the test can tell a URL launch from a
    // plain one.
    bool didFinishLaunchingWithOptions(Application&, const ns::Dictionary& options) override
    {
        calls.push_back(options.count(Application::kLaunchOptionsURLKey) ? "launch with url" : "launch");
        return true;
    }
    void didReceiveLocalNotification(Application&, const ns::Ref<LocalNotification>& notification) override
    {
        calls.push_back("notification");
        received.push_back(notification);
    }
    void willResignActive(Application&) override { calls.push_back("resign"); }
    void didBecomeActive(Application&) override { calls.push_back("active"); }
    void didEnterBackground(Application&) override { calls.push_back("background"); }
    void willEnterForeground(Application&) override { calls.push_back("foreground"); }
};

class TwoArgumentDelegate : public RecordingDelegate {
public:
    bool handleOpenURL(Application&, const std::string& url) override
    {
        calls.push_back("route " + url);
        return true;
    }
};

class BothEntriesDelegate : public TwoArgumentDelegate {
public:
    // Returns false, so the test can see openURLFromOutside pass on this entry's result. A missing
    // source is written as "nowhere".
    bool openURL(Application&, const std::string& url, const std::optional<std::string>& source, const ns::Value&) override
    {
        calls.push_back("open " + url + " from " + source.value_or("nowhere"));
        return false;
    }
};

class PlainLaunchDelegate : public ns::Object, public ui::ApplicationDelegate {
public:
    int launches = 0;
    // Counts launches, so the test can see the option-less entry run exactly once.
    void didFinishLaunching(Application&) override { ++launches; }
};

// userInfo's marker copies the body, so a read-back copy can be checked for its user info as well
// as its text.
ns::Ref<LocalNotification> notificationAt(double secondsFromNow, const std::string& body)
{
    auto notification = ns::alloc<LocalNotification>()->init();
    notification->fireDate = ns::Date {ns::Clock::now() + secondsFromNow};
    notification->alertBody = body;
    ns::Value info {ns::Dictionary {}};
    info.set("marker", body);
    notification->userInfo = info;
    return notification;
}

// A notification without a body is listed as an empty string.
std::vector<std::string> bodies(const std::vector<ns::Ref<LocalNotification>>& notifications)
{
    std::vector<std::string> texts;
    for (const auto& notification : notifications)
        texts.push_back(notification->alertBody.value_or(""));
    return texts;
}

} // namespace

class ApplicationTest : public testing_support::MainLoopFixture {
protected:
    Application& app() { return Application::sharedApplication(); }
};

TEST_F(ApplicationTest, LaunchRunsTheLaunchEntryThenBecomesActiveAndHandsOverALaunchURL)
{
    auto delegate = ns::alloc<BothEntriesDelegate>();
    ns::Dictionary options {{Application::kLaunchOptionsURLKey, ns::Value("wx123://back")},
        {Application::kLaunchOptionsSourceApplicationKey, ns::Value("messenger")}};
    EXPECT_TRUE(app().launch(delegate, options));
    // The launch entry runs first, then the four-argument URL entry with the source, then the move
    // to active.
    EXPECT_EQ(delegate->calls, (std::vector<std::string> {"launch with url", "open wx123://back from messenger", "active"}));
    EXPECT_EQ(app().applicationState(), ApplicationState::Active);
    EXPECT_FALSE(app().launch(delegate)) << "a process launches once";

    auto plain = ns::alloc<PlainLaunchDelegate>();
    // Gives a fresh application that has not launched yet, so a second launch is allowed.
    ns::resetSharedInstancesForTesting();
    EXPECT_TRUE(app().launch(plain));
    EXPECT_EQ(plain->launches, 1) << "without the option-taking entry the plain one runs";
}

TEST_F(ApplicationTest, TheFourArgumentURLEntryIsPreferredOverTheRouteEntry)
{
    auto both = ns::alloc<BothEntriesDelegate>();
    app().setDelegate(both);
    // With both entries present, only the four-argument one runs, and its false comes back to the
    // caller.
    EXPECT_FALSE(app().openURLFromOutside("tt://historyView", std::string("browser")));
    EXPECT_EQ(both->calls, (std::vector<std::string> {"open tt://historyView from browser"}));

    auto twoOnly = ns::alloc<TwoArgumentDelegate>();
    app().setDelegate(twoOnly);
    EXPECT_TRUE(app().openURLFromOutside("tt://historyView"));
    EXPECT_EQ(twoOnly->calls, (std::vector<std::string> {"route tt://historyView"}));

    auto neither = ns::alloc<RecordingDelegate>();
    app().setDelegate(neither);
    // With neither URL entry, the call fails and the delegate records nothing.
    EXPECT_FALSE(app().openURLFromOutside("tt://historyView"));
    EXPECT_TRUE(neither->calls.empty());

    app().setDelegate(nullptr);
    EXPECT_FALSE(app().openURLFromOutside("tt://historyView"));
}

TEST_F(ApplicationTest, StateMovesTellTheDelegateOnlyFromTheirStartingState)
{
    auto delegate = ns::alloc<RecordingDelegate>();
    int backgroundNotices = 0;
    auto observation = ns::NotificationCenter::defaultCenter().addObserverForName(
        Application::kDidEnterBackgroundNotification, {}, [&](const ns::Notification&) { ++backgroundNotices; });
    app().launch(delegate);
    // The app is already active after launch, so this call adds nothing. The trace is launch and
    // active, then resign and background, nothing for the repeated background call, then
    // foreground and active.
    app().becomeActive();
    app().enterBackground();
    app().enterBackground();
    app().enterForeground();
    app().becomeActive();
    EXPECT_EQ(delegate->calls,
        (std::vector<std::string> {"launch", "active", "resign", "background", "foreground", "active"}));
    // The background notification is posted only for the move that actually happened.
    EXPECT_EQ(backgroundNotices, 1);
}

TEST_F(ApplicationTest, OpenedURLsAreRecordedWhenThePhoneCanOpenThem)
{
    struct Case {
        const char* url;
        bool opens;
    };
    // The cases expect a scheme that starts with a letter, may contain +, . and -, and ends at a
    // colon. A leading digit, an empty scheme, a space or no colon at all is refused.
    const Case cases[] = {{"http://127.0.0.1/page", true}, {"itms-apps://store/app", true}, {"sms:10086", true},
        {"x+y.z-w:rest", true}, {"no scheme", false}, {":nothing", false}, {"1http://a", false}, {"", false},
        {"ht tp://a", false}};
    std::vector<std::string> expected;
    for (const Case& c : cases) {
        EXPECT_EQ(app().canOpenURL(c.url), c.opens) << c.url;
        // openURL answers the same as canOpenURL, and only accepted addresses are added to
        // openedURLs, in call order.
        EXPECT_EQ(app().openURL(c.url), c.opens) << c.url;
        if (c.opens)
            expected.push_back(c.url);
    }
    EXPECT_EQ(app().openedURLs(), expected);
}

TEST_F(ApplicationTest, ScheduledNotificationsSurviveANewProcessAndAreCancelledByIdentity)
{
    // Two notifications with the same values: only identity tells them apart.
    auto first = notificationAt(3600, "same");
    auto second = notificationAt(3600, "same");
    auto later = notificationAt(7200, "later");
    // "later" is scheduled first, yet the list read back is ordered by fire date: same, same,
    // later.
    app().scheduleLocalNotification(later);
    app().scheduleLocalNotification(first);
    app().scheduleLocalNotification(second);
    // Scheduling assigns each notification an identifier, and two equal notifications get
    // different ones.
    EXPECT_FALSE(first->identifier().empty());
    EXPECT_NE(first->identifier(), second->identifier());

    ns::resetSharedInstancesForTesting(); // a new process on the same sandbox
    auto scheduled = app().scheduledLocalNotifications();
    ASSERT_EQ(bodies(scheduled), (std::vector<std::string> {"same", "same", "later"}));
    EXPECT_EQ(scheduled[0]->userInfo["marker"].stringValue(), "same");
    EXPECT_EQ(scheduled[2]->fireDate, later->fireDate);

    // The two "same" entries share a date, so which one comes first is not fixed. kept is
    // whichever one scheduled[0] is not.
    const std::string kept = scheduled[0]->identifier() == second->identifier() ? first->identifier() : second->identifier();
    // A copy read back from the sandbox cancels the stored entry that has its identifier.
    app().cancelLocalNotification(scheduled[0]);
    ns::resetSharedInstancesForTesting();
    scheduled = app().scheduledLocalNotifications();
    ASSERT_EQ(bodies(scheduled), (std::vector<std::string> {"same", "later"}));
    EXPECT_EQ(scheduled[0]->identifier(), kept);

    // One never scheduled matches by its values.
    auto lookalike = notificationAt(0, "later");
    lookalike->fireDate = later->fireDate;
    // The look-alike was never scheduled, yet it removes the stored entry whose date and values it
    // matches.
    app().cancelLocalNotification(lookalike);
    EXPECT_EQ(bodies(app().scheduledLocalNotifications()), (std::vector<std::string> {"same"}));

    app().cancelAllLocalNotifications();
    ns::resetSharedInstancesForTesting();
    EXPECT_TRUE(app().scheduledLocalNotifications().empty());
}

TEST_F(ApplicationTest, ANotificationWhoseDateComesWhileRunningReachesTheDelegateAndIsRemoved)
{
    auto delegate = ns::alloc<RecordingDelegate>();
    app().launch(delegate);
    app().scheduleLocalNotification(notificationAt(60, "soon"));
    app().scheduleLocalNotification(notificationAt(120, "later"));

    // Worked: after 59 s nothing has been delivered, and at 60 s the "soon" notification arrives.
    advance(59);
    EXPECT_TRUE(delegate->received.empty());
    advance(1);
    ASSERT_EQ(bodies(delegate->received), (std::vector<std::string> {"soon"}));
    // A delivered notification leaves the scheduled list.
    EXPECT_EQ(bodies(app().scheduledLocalNotifications()), (std::vector<std::string> {"later"}));

    // In the background the phone shows it and takes its badge; the delegate is not told.
    app().enterBackground();
    // Clears "later", so only the badged notification is pending.
    app().cancelAllLocalNotifications();
    auto badged = notificationAt(60, "badged");
    badged->applicationIconBadgeNumber = 3;
    app().scheduleLocalNotification(badged);
    advance(60);
    EXPECT_EQ(bodies(delegate->received), (std::vector<std::string> {"soon"}));
    EXPECT_EQ(bodies(app().shownLocalNotifications()), (std::vector<std::string> {"badged"}));
    // The badge number comes from the delivered notification.
    EXPECT_EQ(app().applicationIconBadgeNumber, 3);
    ns::resetSharedInstancesForTesting();
    EXPECT_TRUE(app().scheduledLocalNotifications().empty()) << "a delivered notification is gone from the sandbox too";
}

TEST_F(ApplicationTest, ARepeatingNotificationMovesToItsNextDate)
{
    auto delegate = ns::alloc<RecordingDelegate>();
    app().launch(delegate);
    auto daily = notificationAt(10, "daily");
    daily->repeatInterval = ui::RepeatInterval::Day;
    app().scheduleLocalNotification(daily);
    advance(10);
    // The first delivery is at 10 s and the second a day later. The next date is then the original
    // date plus 2 * 86400.
    advance(86400);
    EXPECT_EQ(bodies(delegate->received), (std::vector<std::string> {"daily", "daily"}));
    auto scheduled = app().scheduledLocalNotifications();
    ASSERT_EQ(scheduled.size(), 1u);
    EXPECT_EQ(scheduled[0]->fireDate->secondsSince1970, daily->fireDate->secondsSince1970 + 2 * 86400);
}

TEST_F(ApplicationTest, NotificationsThatCameDueWhileNoProcessRanAreShownByThePhone)
{
    auto past = notificationAt(30, "while away");
    past->applicationIconBadgeNumber = 1;
    app().scheduleLocalNotification(past);
    app().scheduleLocalNotification(notificationAt(3600, "still ahead"));
    ns::resetSharedInstancesForTesting(); // the process ends before the date
    // Moves the clock past the first date while no application object exists.
    advance(31);

    auto delegate = ns::alloc<RecordingDelegate>();
    app().launch(delegate);
    // Runs the work queued at launch. The past-due notification is shown with its badge, not given
    // to the delegate, and the future one stays scheduled.
    ns::RunLoop::main()->runPending();
    EXPECT_TRUE(delegate->received.empty());
    EXPECT_EQ(bodies(app().shownLocalNotifications()), (std::vector<std::string> {"while away"}));
    EXPECT_EQ(app().applicationIconBadgeNumber, 1);
    EXPECT_EQ(bodies(app().scheduledLocalNotifications()), (std::vector<std::string> {"still ahead"}));
}

TEST_F(ApplicationTest, ArchivesThatAreNotNotificationsAreRefused)
{
    // Each of these must be refused: nothing, a string, a dictionary whose fireDate is a string, a
    // time zone offset of 99999, and a repeatInterval of 17.
    const ns::Value bad[] = {ns::Value(), ns::Value("text"), ns::Value(ns::Dictionary {{"fireDate", ns::Value("soon")}}),
        ns::Value(ns::Dictionary {{"timeZone", ns::Value(std::int64_t(99999))}}),
        ns::Value(ns::Dictionary {{"repeatInterval", ns::Value(std::int64_t(17))}})};
    for (const ns::Value& archive : bad)
        EXPECT_EQ(LocalNotification::fromArchive(archive), nullptr) << archive.description();

    auto full = notificationAt(5, "full");
    full->timeZone = ns::TimeZone::fixedOffset(8 * 3600);
    full->soundName = LocalNotification::kDefaultSoundName;
    full->alertAction = "open";
    full->hasAction = false;
    auto copy = LocalNotification::fromArchive(full->archive());
    ASSERT_NE(copy, nullptr);
    // Archiving the copy gives the same archive, so every field set above survived the round trip.
    EXPECT_EQ(copy->archive(), full->archive());
}

TEST_F(ApplicationTest, BackgroundTasksStillRunningWhenTheTimeRunsOutAreExpired)
{
    auto delegate = ns::alloc<RecordingDelegate>();
    app().launch(delegate);
    std::vector<std::string> expired;
    // Two live tasks get distinct identifiers, and neither is the invalid one.
    const auto ended = app().beginBackgroundTaskWithExpirationHandler([&] { expired.push_back("ended"); });
    const auto running = app().beginBackgroundTaskWithExpirationHandler([&] { expired.push_back("running"); });
    EXPECT_NE(ended, ui::kBackgroundTaskInvalid);
    EXPECT_NE(ended, running);
    // A task that has already ended never has its handler called.
    app().endBackgroundTask(ended);

    app().enterBackground();
    // Worked: one second before kBackgroundTaskSeconds nothing has expired. At the limit only
    // "running" expires, and no tasks are left.
    advance(Application::kBackgroundTaskSeconds - 1);
    EXPECT_TRUE(expired.empty());
    advance(1);
    EXPECT_EQ(expired, (std::vector<std::string> {"running"}));
    EXPECT_EQ(app().backgroundTaskCount(), 0u);

    // Coming back in time stops the count.
    app().beginBackgroundTaskWithExpirationHandler([&] { expired.push_back("late"); });
    app().enterForeground();
    app().becomeActive();
    app().enterBackground();
    app().enterForeground();
    // The task begun in the background is still alive, but the app is in the foreground, so even
    // twice the limit calls no more handlers.
    advance(Application::kBackgroundTaskSeconds * 2);
    EXPECT_EQ(expired.size(), 1u);
}
