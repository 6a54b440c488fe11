// The app run as a program through its console, against the local services: what the first and a second
// start leave in the container, a route opened by URL, and an address opened in the catch-all web page.

#include "AppRunFixture.h"

#include "foundation/Bundle.h"
#include "foundation/FileIO.h"
#include "foundation/FileManager.h"
#include "foundation/Sandbox.h"
#include "foundation/SharedInstance.h"
#include "foundation/UserDefaults.h"
#include "uikit/Application.h"
#include "uikit/LocalNotification.h"

#include <gtest/gtest.h>

#include <ctime>
#include <sys/stat.h>

namespace {

class EndToEndTest : public shell_tests::AppRunFixture {
protected:
    // What the app left in the container, read the way the app reads it.
    static std::vector<ns::Ref<ui::LocalNotification>> reminders()
    {
        ns::resetSharedInstancesForTesting();
        std::vector<ns::Ref<ui::LocalNotification>> marked;
        for (const auto& notification : ui::Application::sharedApplication().scheduledLocalNotifications())
            if (notification->userInfo["Zelvaron"] == ns::Value(std::string("Zelvaron")))
                marked.push_back(notification);
        return marked;
    }
    static ns::Value userDefault(const char* key)
    {
        ns::resetSharedInstancesForTesting();
        return ns::UserDefaults::standardUserDefaults().objectForKey(key);
    }
    static std::string databasePath() { return ns::Sandbox::documentsPath() + "/ZelvanoDB.data"; }
};

TEST_F(EndToEndTest, FirstAndSecondStart)
{
    ASSERT_FALSE(servicesAddress().empty()) << "the services did not start";
    const std::time_t before = std::time(nullptr);
    ASSERT_EQ(runApp({ "screen" }), 0) << shown();
    const std::time_t after = std::time(nullptr);

    // The tab bar's five buttons are on the screen.
    for (const char* button : { "tabbar_film", "tabbar_television", "tabbar_cartoon", "tabbar_arts", "tabbar_download" })
        EXPECT_NE(shown().find(button), std::string::npos) << button << "\n" << shown();

    // The seed database, copied from the bundle.
    auto seed = ns::readFile(*ns::Bundle::mainBundle().pathForResource("ZelvanoDB", "data"));
    auto installed = ns::readFile(databasePath());
    ASSERT_TRUE(installed);
    EXPECT_EQ(*installed, *seed);
    struct stat first {};
    ASSERT_EQ(stat(databasePath().c_str(), &first), 0);

    // The five user defaults.
    EXPECT_EQ(userDefault("follownotice"), ns::Value(true));
    EXPECT_EQ(userDefault("recommendnotice"), ns::Value(true));
    EXPECT_EQ(userDefault("delsharecount"), ns::Value(0));
    EXPECT_EQ(userDefault("delsharevalue"), ns::Value(0.0));
    EXPECT_EQ(userDefault("registernotification"), ns::Value(true));

    // One reminder with the marker, 3 days less 5 minutes ahead.
    auto marked = reminders();
    ASSERT_EQ(marked.size(), 1u);
    ASSERT_TRUE(marked.front()->fireDate);
    EXPECT_GE(marked.front()->fireDate->secondsSince1970, double(before) + 259200 - 300 - 1);
    EXPECT_LE(marked.front()->fireDate->secondsSince1970, double(after) + 259200 - 300 + 1);

    // The user changes a setting; the second start keeps it, the database and one reminder.
    ns::resetSharedInstancesForTesting();
    ns::UserDefaults::standardUserDefaults().setBool(false, "follownotice");
    ASSERT_TRUE(ns::UserDefaults::standardUserDefaults().synchronize());

    ASSERT_EQ(runApp({}), 0) << shown();
    struct stat second {};
    ASSERT_EQ(stat(databasePath().c_str(), &second), 0);
    EXPECT_EQ(second.st_ino, first.st_ino);
    EXPECT_EQ(*ns::readFile(databasePath()), *seed);
    EXPECT_EQ(userDefault("follownotice"), ns::Value(false));
    EXPECT_EQ(userDefault("recommendnotice"), ns::Value(true));
    EXPECT_EQ(reminders().size(), 1u);
}

// The app keeps its files inside the container it is given, laid out as scripts/run.sh gives it (a folder
// whose path holds "Application", as an app container's does): the seed database and the download folders.
TEST_F(EndToEndTest, TheAppsFilesAreInsideTheContainerItIsGiven)
{
    ASSERT_FALSE(servicesAddress().empty()) << "the services did not start";
    const std::string home = container().scratch() + "/home/Application/zelvano";
    ASSERT_TRUE(ns::FileManager::defaultManager().createDirectoryAtPath(home, true));
    ASSERT_EQ(runApp({ "screen" }, home), 0) << shown();

    EXPECT_TRUE(ns::readFile(home + "/Documents/ZelvanoDB.data")) << shown();
    for (const char* folder : { "/Documents/CacheData", "/Documents/IPA", "/Library/Caches/IPA" }) {
        bool isFolder = false;
        EXPECT_TRUE(ns::FileManager::defaultManager().fileExistsAtPath(home + folder, isFolder) && isFolder) << folder;
    }
}

TEST_F(EndToEndTest, ARouteByURLAndAWebAddress)
{
    ASSERT_FALSE(servicesAddress().empty()) << "the services did not start";
    ASSERT_EQ(runApp({ "route tt://helpphotoView", "expect helpphoto_one.png", "back",
                  "route " + servicesAddress() + "/pages/welcome.html", "expect \"web: welcome\"" }),
        0)
        << shown();
}

TEST_F(EndToEndTest, ABadRouteTextLeavesTheScreenUsable)
{
    ASSERT_FALSE(servicesAddress().empty()) << "the services did not start";
    ASSERT_EQ(runApp({ "route ::not a url::", "route foo://unknown/scheme", "tab 2", "expect tabbar_download.png" }), 0) << shown();
}

} // namespace
