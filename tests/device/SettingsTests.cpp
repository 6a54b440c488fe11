/*
 * Checks device::Settings: the service addresses it gives by default, how a services base joins
 * with a relative setting while an absolute one is kept, and how an override file and environment
 * variables win over the bundled values. Every test reaches one instance through
 * Settings::shared(). A test that needs a fresh load resets the shared instances first, and the
 * fixture resets them after each test, so the values and environment one test sets do not reach
 * the next.
 */
#include "device/Settings.h"

#include "foundation/FileIO.h"
#include "foundation/Log.h"
#include "foundation/SharedInstance.h"
#include "support/TempContainer.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// Restores the environment and the settings after each test.
class SettingsTest : public ::testing::Test {
protected:
    // Runs after every test, so variables set by one test and values it wrote into the shared
    // Settings are gone before the next test starts.
    ~SettingsTest() override
    {
        unsetenv("ZELVANO_SETTINGS");
        unsetenv("ZELVANO_SERVICES");
        // Dropping the shared instances makes the next Settings::shared() build a new one, which
        // reads the environment again.
        ns::resetSharedInstancesForTesting();
    }

    testing_support::TempContainer m_container;
};

TEST_F(SettingsTest, ServiceAddressesDefaultToTheLocalServices)
{
    // Starts from a new instance, so the defaults checked below are not ones changed by an earlier
    // test in the process.
    ns::resetSharedInstancesForTesting();
    auto& settings = device::Settings::shared();
    EXPECT_EQ(settings.serviceAddress("IndexServiceAddress"), "http://127.0.0.1:8460");
    EXPECT_EQ(settings.serviceAddress("ImageServiceAddress"), "http://127.0.0.1:8460/spiderImageServer");
    for (const char* key : { "DetailServiceAddress", "ResolverServiceAddress", "AppStoreServiceAddress",
             "AppSearchServiceAddress", "AppDealsServiceAddress", "ForumServiceAddress", "WeatherServiceAddress",
             "GeocodingServiceAddress" })
        EXPECT_EQ(settings.serviceAddress(key), "http://127.0.0.1:8460") << key;
    EXPECT_EQ(settings.serviceAddress("WebSearchAddress"), "http://127.0.0.1:8460/websearch");
    EXPECT_EQ(settings.text("ReachabilityHost"), "127.0.0.1");
}

TEST_F(SettingsTest, AddressesFollowTheServicesBaseAndKeepAbsoluteOnes)
{
    auto& settings = device::Settings::shared();
    struct Case {
        const char* base;
        const char* setting;
        const char* expected;
    } cases[] = {
        { "http://127.0.0.1:5000/", "", "http://127.0.0.1:5000" },
        { "http://127.0.0.1:5000", "/spiderImageServer/", "http://127.0.0.1:5000/spiderImageServer" },
        { "http://127.0.0.1:5000", "http://127.0.0.1:7000/index", "http://127.0.0.1:7000/index" },
    };
    for (const Case& c : cases) {
        settings.setValue("ServicesBase", ns::Value(std::string(c.base)));
        settings.setValue("SomeService", ns::Value(std::string(c.setting)));
        EXPECT_EQ(settings.serviceAddress("SomeService"), c.expected) << c.base << " + " << c.setting;
    }
}

TEST_F(SettingsTest, FileAndEnvironmentOverrideTheBundle)
{
    std::string file = m_container.scratch() + "/settings.plist";
    ASSERT_TRUE(ns::writeFileAtomically(file,
        "<plist version=\"1.0\"><dict><key>ImageServiceAddress</key><string>http://127.0.0.1:9/img</string>"
        "<key>AppKey</key><string>k-1</string></dict></plist>"));
    // Both variables are set before the reset, because they are read only when the new shared
    // instance is made.
    setenv("ZELVANO_SETTINGS", file.c_str(), 1);
    setenv("ZELVANO_SERVICES", "http://127.0.0.1:6000", 1);
    ns::resetSharedInstancesForTesting();

    auto& settings = device::Settings::shared();
    // The file's value wins for this key, while the other key, which the file leaves alone,
    // follows the base from the environment.
    EXPECT_EQ(settings.serviceAddress("ImageServiceAddress"), "http://127.0.0.1:9/img");
    EXPECT_EQ(settings.serviceAddress("IndexServiceAddress"), "http://127.0.0.1:6000");
    EXPECT_EQ(settings.text("AppKey"), "k-1");
}

TEST_F(SettingsTest, AnUnreadableOverrideFileIsReportedAndChangesNothing)
{
    std::string file = m_container.scratch() + "/broken.plist";
    // The plist is cut off after a key, so it cannot be parsed.
    ASSERT_TRUE(ns::writeFileAtomically(file, "<plist><dict><key>x</key>"));
    ns::resetSharedInstancesForTesting();
    // Collects log lines so the report of the failed load can be checked.
    ns::LogCapture log;
    EXPECT_FALSE(device::Settings::shared().loadOverrides(file));
    EXPECT_FALSE(log.lines().empty());
    EXPECT_EQ(device::Settings::shared().serviceAddress("IndexServiceAddress"), "http://127.0.0.1:8460");
}

} // namespace
