// The screens' bar operations, the device model facts, the system-version comparisons and time-span texts.

#include "support/MainLoopFixture.h"

#include "core/BaseViewController.h"
#include "core/NSStringTimeInterval.h"
#include "core/UIDeviceHardware.h"
#include "core/UIDeviceSystemVersion.h"
#include "device/Settings.h"
#include "uikit/BarButtonItem.h"
#include "uikit/NavigationItem.h"
#include "uikit/View.h"
#include "uikit/ViewController.h"

#include <gtest/gtest.h>

namespace {

class BarHelpersTest : public testing_support::MainLoopFixture {
protected:
    static void setSetting(const char* key, const char* value) { device::Settings::shared().setValue(key, std::string(value)); }
    ns::Ref<ui::ViewController> m_controller = ns::alloc<ui::ViewController>()->init();
};

// Setting a side a second time replaces that side's pair, so only the -18 spacer and "二" stay on
// the left. The same item can also sit on the right with its own spacer.
TEST_F(BarHelpersTest, EachSideGetsAFixedSpaceThenTheItemAndOnlyTheLastPair)
{
    auto first = ns::alloc<ui::BarButtonItem>()->initWithTitle("一", ui::BarButtonItemStyle::Plain, ui::Action());
    auto second = ns::alloc<ui::BarButtonItem>()->initWithTitle("二", ui::BarButtonItemStyle::Plain, ui::Action());
    BaseViewController::setLeftNavigationBarItem(*m_controller, first, -8);
    BaseViewController::setLeftNavigationBarItem(*m_controller, second, -18);
    BaseViewController::setRightNavigationBarItem(*m_controller, first, -12);

    const auto& left = m_controller->navigationItem()->leftBarButtonItems();
    ASSERT_EQ(left.size(), 2u);
    // The spacer comes before the item on each side and carries the width passed in.
    EXPECT_EQ(left[0]->systemItem(), ui::BarButtonSystemItem::FixedSpace);
    EXPECT_EQ(left[0]->width, -18);
    EXPECT_EQ(left[1], second);
    const auto& right = m_controller->navigationItem()->rightBarButtonItems();
    ASSERT_EQ(right.size(), 2u);
    EXPECT_EQ(right[0]->width, -12);
    EXPECT_EQ(right[1], first);
}

// A view is placed as a custom-view item, preceded by a spacer of the given width, exactly as a
// button item would be.
TEST_F(BarHelpersTest, ViewsAreWrappedInCustomItems)
{
    auto view = ns::alloc<ui::View>()->initWithFrame(ui::Rect(0, 0, 40, 30));
    BaseViewController::setRightNavigationView(*m_controller, view, 2);
    const auto& right = m_controller->navigationItem()->rightBarButtonItems();
    ASSERT_EQ(right.size(), 2u);
    EXPECT_EQ(right[0]->width, 2);
    EXPECT_EQ(right[1]->customView, view);
}

// One expected row per model id; name is nullopt where platformString is expected to give no name
// for that id.
struct ModelCase {
    const char* id;
    std::optional<std::string> name;
    bool microphone;
    bool iPhone4OrBetter;
    bool iPhone5OrBetter;
};

TEST_F(BarHelpersTest, ModelFactsFollowTheModelId)
{
    // Rows are chosen so the flags differ: "iPhone5,2" has no name and no microphone yet counts as
    // iPhone 4 and 5 or better, while "iPhone6,1" and "iPod5,1" count as neither.
    const ModelCase cases[] = {
        { "iPhone3,1", "iPhone 4", true, true, false },
        { "iPhone5,1", "iPhone 5", true, true, true },
        { "iPhone5,2", std::nullopt, false, true, true },
        { "iPhone6,1", std::nullopt, false, false, false },
        { "iPod5,1", std::nullopt, false, false, false },
        { "iPad2,2", "iPad 2GS", false, false, false },
        { "i386", "iPhone Simulator", false, false, false },
    };
    for (const ModelCase& model : cases) {
        // SCOPED_TRACE tags every failure inside the loop with the model id, so a failing row can
        // be told apart.
        SCOPED_TRACE(model.id);
        setSetting("DeviceModelIdentifier", model.id);
        // platform() is expected to give back the stored model identifier unchanged.
        EXPECT_EQ(UIDeviceHardware::platform(), model.id);
        EXPECT_EQ(UIDeviceHardware::platformString(), model.name);
        EXPECT_EQ(UIDeviceHardware::hasMicrophone(), model.microphone);
        EXPECT_EQ(UIDeviceHardware::iPhone4OrBetter(), model.iPhone4OrBetter);
        EXPECT_EQ(UIDeviceHardware::iPhone5OrBetter(), model.iPhone5OrBetter);
    }
}

// "7.0" counts as newer than 7.0, so the comparison includes the boundary. "6.1.3" reads as a
// number below 7.0.
TEST_F(BarHelpersTest, VersionComparisonsReadTheVersionAsAFloat)
{
    setSetting("SystemVersion", "7.0");
    EXPECT_TRUE(UIDeviceSystemVersion::newerThanIos(7.0f));
    setSetting("SystemVersion", "6.1.3");
    EXPECT_FALSE(UIDeviceSystemVersion::newerThanIos(7.0f));
    // Below 7.0 byVersion7 yields its first argument: -8 here, not -18.
    EXPECT_EQ(UIDeviceSystemVersion::byVersion7(-8, -18), -8);
    setSetting("SystemVersion", "4.2");
    EXPECT_TRUE(UIDeviceSystemVersion::runsIos42OrBetter());
    EXPECT_TRUE(UIDeviceSystemVersion::runsIos4OrBetter());
    // 4.1 falls short of 4.2 but still passes the 3.2 check.
    setSetting("SystemVersion", "4.1");
    EXPECT_FALSE(UIDeviceSystemVersion::runsIos42OrBetter());
    EXPECT_TRUE(UIDeviceSystemVersion::runsIos32OrBetter());
}

// Fractions are dropped, so 3725.9 becomes 3725 = 1 h 2 min 5 s, giving "01:02:05". Negatives get
// a leading minus. Exactly ±86400 still formats, but anything beyond, even 86400.5, gives nullopt.
TEST(TimeIntervalTest, SpansFormatAsHoursMinutesSeconds)
{
    const std::pair<double, std::optional<std::string>> cases[] = {
        { 0, "00:00:00" },
        { 3725.9, "01:02:05" },
        { -59, "-00:00:59" },
        { 86400, "24:00:00" },
        { -86400, "-24:00:00" },
        { 86400.5, std::nullopt },
        { -86401, std::nullopt },
    };
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(NSStringTimeInterval::stringWithTimeInterval(seconds), text) << seconds;
}

// Two fields read as minutes and seconds ("02:03" = 123). Each field uses its leading digits only,
// so "1x:2y" reads as 1 min 2 s = 62.
TEST(TimeIntervalTest, TextsReadBackAsSeconds)
{
    const std::pair<const char*, double> cases[] = {
        { "1:02:03", 3723 },
        { "02:03", 123 },
        { "1:2:3:4", 3784 },
        { "00:00:59", 59 },
        { "1x:2y", 62 },
    };
    for (const auto& [text, seconds] : cases)
        EXPECT_EQ(NSStringTimeInterval::timeIntervalValue(text), seconds) << text;
}

} // namespace
