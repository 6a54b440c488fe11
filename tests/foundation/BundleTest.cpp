/*
 * Tests the app's resource bundle. The project bundle's info keys and caption table are checked
 * first. With a test bundle in a temporary container, the tests then cover caption fallbacks and
 * strings tables chosen by name and read once until the path changes. They also cover resource
 * paths that must stay inside the bundle, and the environment variable used when no path is set.
 */
#include "foundation/Bundle.h"
#include "foundation/Log.h"
#include "foundation/PropertyList.h"
#include "support/TempContainer.h"
#include "support/TestBundle.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

TEST(Bundle, TheProjectBundleAnswersItsInfoAndCaptions)
{
    // Clearing any set path makes mainBundle resolve its bundle as it does when none is set, here
    // the project's own.
    ns::Bundle::setResourcePath({});
    ns::Bundle& bundle = ns::Bundle::mainBundle();
    EXPECT_TRUE(std::filesystem::exists(bundle.resourcePath() + "/Info.plist"));
    EXPECT_EQ(bundle.objectForInfoDictionaryKey("CFBundleVersion"), ns::Value("1.0"));
    EXPECT_EQ(bundle.objectForInfoDictionaryKey("CFBundleDisplayName"), ns::Value("星澜视界"));
    EXPECT_EQ(bundle.bundleIdentifier(), "com.zelvano.player");
    EXPECT_EQ(bundle.pathForResource("Info", "plist"), bundle.resourcePath() + "/Info.plist");

    // Every caption the screens look up by an English key is in the table.
    for (const char* key : { "Loading...", "No Search Result.", "EditEx", "DoneEx", "Zelvano", "MySetting", "Continue" })
        EXPECT_NE(ns::localizedString(key), key) << key;
    // One key's expected text, so that both the table's presence and its values are checked.
    EXPECT_EQ(ns::localizedString("EditEx"), "编辑");
}

class BundleTest : public ::testing::Test {
protected:
    testing_support::TempContainer m_container;
    // The test bundle is given its own Info.plist and caption table, and the tests below expect
    // its path to come first when resolving the main bundle. "NotText" maps to a number, not a
    // text.
    testing_support::TestBundle m_bundle { m_container.scratch(),
        { { "CFBundleIdentifier", "com.example.test" }, { "CFBundleVersion", "2.5" } },
        { { "Zelvano", "测试" }, { "NotText", 5 } } };
};

TEST_F(BundleTest, MissingKeysShowAsThemselvesOrAsTheGivenValue)
{
    ns::Bundle& bundle = ns::Bundle::mainBundle();
    struct Case {
        const char* key;
        const char* value;
        const char* expected;
    };
    // A found text wins over the given value. A missing key gives the value, or the key itself
    // when the value is empty. A non-text entry counts as missing.
    const Case cases[] = {
        { "Zelvano", "", "测试" },
        { "Zelvano", "fallback", "测试" },
        { "Loading...", "", "Loading..." },
        { "Loading...", "请稍候", "请稍候" },
        { "NotText", "", "NotText" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(bundle.localizedStringForKey(c.key, c.value), c.expected) << c.key << " / " << c.value;
    EXPECT_EQ(bundle.objectForInfoDictionaryKey("CFBundleVersion"), ns::Value("2.5"));
    EXPECT_TRUE(bundle.objectForInfoDictionaryKey("CFBundleDisplayName").isNull());
}

TEST_F(BundleTest, StringsTablesAreReadOnceAndByName)
{
    ns::Bundle& bundle = ns::Bundle::mainBundle();
    m_bundle.addFile("Other.strings", "<plist version=\"1.0\"><dict><key>k</key><string>其他</string></dict></plist>");
    // Tables are chosen by name: "Other" reads Other.strings, and the default table knows nothing
    // of its keys.
    EXPECT_EQ(bundle.localizedStringForKey("k", "", "Other"), "其他");
    EXPECT_EQ(bundle.localizedStringForKey("k"), "k") << "the default table does not hold it";

    m_bundle.addFile("Localizable.strings", "<plist version=\"1.0\"><dict><key>Zelvano</key><string>新</string></dict></plist>");
    // The default table was read before the file changed. Only setting the resource path again
    // makes it read anew.
    EXPECT_EQ(ns::localizedString("Zelvano"), "测试") << "the table was read before the change";
    ns::Bundle::setResourcePath(m_bundle.path());
    EXPECT_EQ(ns::localizedString("Zelvano"), "新");

    // A file that is not a property list yields the key. The two lookups log one line between
    // them, so the failed read is not repeated.
    m_bundle.addFile("Broken.strings", "\"Zelvano\" = \"not a property list\";");
    ns::LogCapture capture;
    EXPECT_EQ(bundle.localizedStringForKey("Zelvano", "", "Broken"), "Zelvano");
    EXPECT_EQ(bundle.localizedStringForKey("Zelvano", "", "Broken"), "Zelvano");
    EXPECT_EQ(capture.lines().size(), 1u);
}

TEST_F(BundleTest, ResourcePathsStayInsideTheBundle)
{
    ns::Bundle& bundle = ns::Bundle::mainBundle();
    m_bundle.addFile("Sport.plist", "<plist version=\"1.0\"><array/></plist>");
    m_bundle.addFile("images/Icon.png", "png");
    // This file does exist outside the bundle folder, so the refusals below come from the path
    // rules and not from a missing file.
    m_bundle.addFile("../outside.plist", "<plist version=\"1.0\"><array/></plist>");

    EXPECT_EQ(bundle.pathForResource("Sport", "plist"), m_bundle.path() + "/Sport.plist");
    EXPECT_EQ(bundle.pathForResource("Sport.plist", ""), m_bundle.path() + "/Sport.plist");
    EXPECT_EQ(bundle.pathForResource("Icon", "png", "images"), m_bundle.path() + "/images/Icon.png");
    EXPECT_FALSE(bundle.pathForResource("Absent", "plist"));

    struct Case {
        const char* name;
        const char* type;
        const char* subdirectory;
    };
    // Each refused case climbs out through the name, the type or the subdirectory, puts a folder
    // in the name, or gives an absolute subdirectory. Each must answer nothing and log exactly one
    // line.
    const Case refused[] = {
        { "../outside", "plist", "" },
        { "..", "", "" },
        { "images/Icon", "png", "" },
        { "outside", "../plist", "" },
        { "outside", "plist", ".." },
        { "Icon", "png", "/etc" },
    };
    for (const auto& c : refused) {
        ns::LogCapture capture;
        EXPECT_FALSE(bundle.pathForResource(c.name, c.type, c.subdirectory)) << c.name << "." << c.type;
        EXPECT_EQ(capture.lines().size(), 1u) << c.name;
    }
}

TEST_F(BundleTest, TheEnvironmentNamesTheBundleWhenNoPathIsSet)
{
    const std::string other = m_container.scratch() + "/other";
    std::filesystem::create_directories(other);
    ASSERT_TRUE(ns::PropertyList::writeFile(ns::Dictionary { { "CFBundleIdentifier", "com.example.env" } }, other + "/Info.plist"));
    ::setenv("ZELVANO_RESOURCES", other.c_str(), 1);
    // With both a set path and the environment variable present, the set path wins.
    EXPECT_EQ(ns::Bundle::mainBundle().bundleIdentifier(), "com.example.test") << "the set path comes first";
    // Clearing the set path makes the environment variable name the bundle.
    ns::Bundle::setResourcePath({});
    EXPECT_EQ(ns::Bundle::mainBundle().resourcePath(), other);
    EXPECT_EQ(ns::Bundle::mainBundle().bundleIdentifier(), "com.example.env");
    ::unsetenv("ZELVANO_RESOURCES");
}

} // namespace
