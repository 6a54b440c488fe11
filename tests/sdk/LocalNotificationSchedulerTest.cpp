// The reminder scheduler: the 5-minute lead and the badge counter.

#include "foundation/Clock.h"
#include "foundation/SharedInstance.h"
#include "sdk/LocalNotificationScheduler.h"
#include "support/MainLoopFixture.h"
#include "uikit/Application.h"
#include "uikit/ApplicationDelegate.h"
#include "uikit/LocalNotification.h"

using sdk::LocalNotificationScheduler;
using ui::Application;

class LocalNotificationSchedulerTest : public testing_support::MainLoopFixture {
protected:
    LocalNotificationScheduler& scheduler() { return LocalNotificationScheduler::sharedInstance(); }
    ns::Ref<ui::LocalNotification> schedule(double secondsAhead)
    {
        ns::Value info {ns::Dictionary {{"Zelvaron", ns::Value("Zelvaron")}}};
        return scheduler().scheduleNotificationOn(ns::Date {ns::Clock::now() + secondsAhead}, "come back", "open",
            std::string("notification.caf"), std::nullopt, info);
    }
};

TEST_F(LocalNotificationSchedulerTest, FiresFiveMinutesBeforeTheDateThroughTheApplication)
{
    // 259200 seconds ahead lies far beyond the 300-second lead, so this notification stays
    // scheduled during the test instead of firing.
    const double date = ns::Clock::now() + 259200;
    scheduler().scheduleNotificationOn(ns::Date {date}, "text", "action", std::nullopt, std::nullopt,
        ns::Value(ns::Dictionary {{"Zelvaron", ns::Value("Zelvaron")}}));
    auto scheduled = Application::sharedApplication().scheduledLocalNotifications();
    ASSERT_EQ(scheduled.size(), 1u);
    const auto& notification = *scheduled[0];
    // The lead is taken off the date exactly: a date at now+259200 fires at now+258900.
    EXPECT_EQ(notification.fireDate->secondsSince1970, date - 300);
    EXPECT_EQ(notification.timeZone, ns::TimeZone::local());
    EXPECT_EQ(notification.alertBody, "text");
    EXPECT_EQ(notification.alertAction, "action");
    EXPECT_EQ(notification.soundName, ui::LocalNotification::kDefaultSoundName) << "no sound name asks for the default";
    EXPECT_EQ(notification.alertLaunchImage, std::nullopt);
    EXPECT_EQ(notification.userInfo["Zelvaron"].stringValue(), "Zelvaron");
    // This is the first schedule in the process, so the counter goes from 0 to 1.
    EXPECT_EQ(notification.applicationIconBadgeNumber, 1);

    // A date less than 5 minutes ahead has already passed its firing moment: it comes at once.
    struct Receiver : ns::Object, ui::ApplicationDelegate {
        int received = 0;
        void didReceiveLocalNotification(Application&, const ns::Ref<ui::LocalNotification>&) override { ++received; }
    };
    // The application is launched with the receiver as its delegate, so the receiver is the one
    // told of a delivered notification.
    auto receiver = ns::alloc<Receiver>();
    Application::sharedApplication().launch(receiver);
    // 299 seconds ahead is one second inside the lead, so the fire date is already past. spinUntil
    // then runs the main loop until the receiver has been told once.
    schedule(299);
    spinUntil([&] { return receiver->received == 1; }, "the notification within 5 minutes");
}

// Each step in the table runs against the one shared scheduler, so the counter carries over from
// step to step; the first step runs before anything has been scheduled in this process.
TEST_F(LocalNotificationSchedulerTest, TheBadgeCounterStartsAtZeroAndNeverGoesBelowIt)
{
    // Each step: what is done, then the counter and the icon badge expected (-1: the badge is not touched).
    enum class Step { Schedule, Decrease, Receive, Clear };
    // amount is read only by Decrease steps. counter is the scheduler's count expected after the
    // step, and badge is the icon badge expected after it.
    struct Case {
        Step step;
        std::int64_t amount;
        std::int64_t counter;
        std::int64_t badge;
    };
    // Trace: three schedules bring the count to 3. Receive lowers it to 2 and writes 2 to the
    // badge. Decrease by 5 from 2 stops at 0, not -3. Decrease by -4 from 1 leaves 1 but still
    // writes the badge. Clear drops the count to 0.
    const Case steps[] = {
        {Step::Decrease, 1, 0, 0}, // a fresh process: already 0
        {Step::Schedule, 0, 1, -1},
        {Step::Schedule, 0, 2, -1},
        {Step::Schedule, 0, 3, -1},
        {Step::Receive, 0, 2, 2},
        {Step::Decrease, 5, 0, 0},
        {Step::Schedule, 0, 1, -1},
        {Step::Decrease, -4, 1, 1}, // a negative amount raises nothing
        {Step::Schedule, 0, 2, -1},
        {Step::Clear, 0, 0, 0},
        {Step::Schedule, 0, 1, -1},
    };
    auto& app = Application::sharedApplication();
    int index = 0;
    for (const Case& c : steps) {
        // The badge is set to 99 before every step, so a step that does not write the badge leaves
        // 99 for the check below.
        app.applicationIconBadgeNumber = 99;
        switch (c.step) {
        case Step::Schedule:
            // A schedule puts the new count on the notification it makes, so that notification's
            // badge number equals the counter after the step.
            EXPECT_EQ(schedule(3600)->applicationIconBadgeNumber, c.counter) << "step " << index;
            break;
        case Step::Decrease:
            scheduler().decreaseBadgeCountBy(c.amount);
            break;
        case Step::Receive:
            // A bare, freshly initialised notification is enough to lower the counter by one and
            // write the badge.
            scheduler().handleReceivedNotification(ns::alloc<ui::LocalNotification>()->init());
            break;
        case Step::Clear:
            scheduler().clearBadgeCount();
            break;
        }
        EXPECT_EQ(scheduler().badgeCount(), c.counter) << "step " << index;
        EXPECT_EQ(app.applicationIconBadgeNumber, c.badge < 0 ? 99 : c.badge) << "step " << index;
        ++index;
    }

    // Resetting the shared instances stands for a new process: the scheduler made next starts
    // counting from 0, so the next schedule carries badge 1.
    ns::resetSharedInstancesForTesting();
    EXPECT_EQ(schedule(3600)->applicationIconBadgeNumber, 1) << "a new process counts from 0 again";
}
