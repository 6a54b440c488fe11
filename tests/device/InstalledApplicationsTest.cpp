/*
 * Checks the installed-applications list, a property-list dictionary kept under the test
 * container's Device folder. The tests cover its path, reading when no file exists, and
 * round-tripping a written dictionary. They also cover re-rooting phone-style paths into the
 * container's Applications folder and reporting files that cannot be read or written. Each test
 * gets its own TempContainer, whose home() is the root the list path is built from. read returns
 * an optional that is empty on failure, while write and remove return whether they succeeded.
 */
#include "device/InstalledApplications.h"

#include "foundation/FileIO.h"
#include "foundation/FileManager.h"
#include "foundation/Log.h"
#include "foundation/PathText.h"
#include "foundation/PropertyList.h"
#include "support/TempContainer.h"

#include <gtest/gtest.h>

namespace installed_applications_tests {

class InstalledApplicationsTest : public ::testing::Test {
protected:
    // A new container per test, so files written by one test do not reach the next.
    testing_support::TempContainer m_container;
};

TEST_F(InstalledApplicationsTest, TheListLivesInTheContainersDeviceFolder)
{
    EXPECT_EQ(device::InstalledApplications::path(), m_container.home() + "/Device/InstalledApplications.plist");
}

TEST_F(InstalledApplicationsTest, NoFileIsAPhoneWithoutApplications)
{
    // A missing file is a valid, empty list rather than a failure.
    const auto list = device::InstalledApplications::read();
    ASSERT_TRUE(list.has_value());
    EXPECT_TRUE(list->empty());
}

TEST_F(InstalledApplicationsTest, AWrittenListReadsBackWhole)
{
    // The entry with an empty dictionary must survive the round trip as well as the full one.
    const ns::Dictionary apps {
        { "com.example.notes",
            ns::Dictionary { { "Name", "Notes" }, { "Version", "2.1" }, { "Path", "/apps/notes" }, { "AppID", 581001 } } },
        { "com.example.bare", ns::Dictionary {} },
    };
    ASSERT_TRUE(device::InstalledApplications::write(apps));
    const auto list = device::InstalledApplications::read();
    ASSERT_TRUE(list.has_value());
    // Compared as Values so the nested dictionaries and the integer AppID are compared whole; the
    // description is printed on mismatch.
    EXPECT_TRUE(ns::Value(*list) == ns::Value(apps)) << ns::Value(*list).description();

    // A second write replaces the list.
    ASSERT_TRUE(device::InstalledApplications::write({ { "com.example.other", ns::Dictionary {} } }));
    ASSERT_EQ(device::InstalledApplications::read()->size(), 1u);
    EXPECT_TRUE(device::InstalledApplications::read()->contains("com.example.other"));
}

TEST_F(InstalledApplicationsTest, APhoneFolderReadsAsItsPlaceInTheContainer)
{
    // A folder under the phone's applications root; after read, its last component is kept and
    // placed under applicationsFolder().
    const std::string phoneFolder = "/var/mobile/Applications/3BB427C1-A1DA-459D-AAD1-245C92010B38";
    // The lookalike shares the root's text but not its folder component, so its path must stand
    // unchanged. The escape path climbs out with "..", so read drops only its Path, keeps its Name
    // and logs the refusal.
    const ns::Dictionary apps {
        { "com.example.phone", ns::Dictionary { { "Name", "Phone" }, { "Path", phoneFolder } } },
        { "com.example.local", ns::Dictionary { { "Path", "/apps/local" } } },
        { "com.example.lookalike", ns::Dictionary { { "Path", "/var/mobile/ApplicationsOld/x" } } },
        { "com.example.escape", ns::Dictionary { { "Name", "Escape" }, { "Path", "/var/mobile/Applications/../../../etc" } } },
    };
    ASSERT_TRUE(device::InstalledApplications::write(apps));
    ns::LogCapture log;
    const auto list = device::InstalledApplications::read();
    ASSERT_TRUE(list.has_value());
    EXPECT_EQ(device::InstalledApplications::applicationsFolder(), m_container.home() + "/Device/Applications");
    EXPECT_EQ(list->at("com.example.phone")["Path"].stringValue(),
        device::InstalledApplications::applicationsFolder() + "/3BB427C1-A1DA-459D-AAD1-245C92010B38");
    EXPECT_EQ(list->at("com.example.phone")["Name"].stringValue(), "Phone");
    EXPECT_EQ(list->at("com.example.local")["Path"].stringValue(), "/apps/local") << "a path of this computer stands";
    EXPECT_EQ(list->at("com.example.lookalike")["Path"].stringValue(), "/var/mobile/ApplicationsOld/x");
    EXPECT_FALSE(list->at("com.example.escape").contains("Path")) << "a folder leading out of the phone's is left out";
    EXPECT_EQ(list->at("com.example.escape")["Name"].stringValue(), "Escape");
    EXPECT_TRUE(log.contains("outside its applications"));

    // An uninstall writes the others back as the phone lists them.
    ASSERT_TRUE(device::InstalledApplications::remove("com.example.local"));
    // The file itself is read directly to show that remove writes the phone folder as listed, not
    // the container path read returned.
    const ns::Value file = ns::PropertyList::readFile(device::InstalledApplications::path());
    EXPECT_EQ(file["com.example.phone"]["Path"].stringValue(), phoneFolder);
}

TEST_F(InstalledApplicationsTest, AFileThatIsNotADictionaryIsNoListAtAll)
{
    const std::string path = device::InstalledApplications::path();
    ASSERT_TRUE(ns::FileManager::defaultManager().createDirectoryAtPath(ns::stringByDeletingLastPathComponent(path), true));
    // Each case is written in the list's place. read must return no value and log a message naming
    // installed applications, so a broken file is never taken for an empty list.
    struct Case {
        const char* what;
        std::string contents;
    } cases[] = {
        { "not a property list", "this is no list" },
        { "a cut-off property list", "<plist version=\"1.0\"><dict><key>com.example.notes</key>" },
        { "an array", "<plist version=\"1.0\"><array><string>com.example.notes</string></array></plist>" },
        { "an empty file", "" },
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(ns::writeFileAtomically(path, c.contents)) << c.what;
        ns::LogCapture log;
        EXPECT_FALSE(device::InstalledApplications::read().has_value()) << c.what;
        EXPECT_TRUE(log.contains("installed applications")) << c.what;
    }

    // A folder in the file's place.
    ASSERT_TRUE(ns::FileManager::defaultManager().removeItemAtPath(path));
    // A directory where the file should be also reads as no list; the log is captured but not
    // checked in this case.
    ASSERT_TRUE(ns::FileManager::defaultManager().createDirectoryAtPath(path, false));
    ns::LogCapture log;
    EXPECT_FALSE(device::InstalledApplications::read().has_value());
}

TEST_F(InstalledApplicationsTest, AListThatCannotBeWrittenIsReported)
{
    // A file where the folder should be.
    ASSERT_TRUE(ns::writeFileAtomically(m_container.home() + "/Device", std::string_view("in the way")));
    ns::LogCapture log;
    EXPECT_FALSE(device::InstalledApplications::write({ { "com.example.notes", ns::Dictionary {} } }));
    EXPECT_TRUE(log.contains("could not be written"));
}

} // namespace installed_applications_tests
