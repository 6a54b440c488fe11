// The screen rectangle follows the phone's orientation.

#include "NavigatorFixture.h"
#include "device/Settings.h"
#include "framework/ScreenBounds.h"
#include "uikit/Device.h"
#include "uikit/Screen.h"
#include "uikit/Window.h"

#include <gtest/gtest.h>

namespace framework_tests {
namespace {

using ScreenBoundsTest = NavigatorFixture;

// Only the two landscape orientations swap width and height. Unknown, upside-down and face-up keep
// the portrait size.
TEST_F(ScreenBoundsTest, WidthAndHeightSwapInLandscapeOnly)
{
    // The device settings give the portrait screen as 320 by 568.
    device::Settings::shared().setValue("ScreenWidth", ns::Value(320));
    device::Settings::shared().setValue("ScreenHeight", ns::Value(568));
    struct Case {
        ui::DeviceOrientation orientation;
        double width;
        double height;
    };
    const Case cases[] = {
        { ui::DeviceOrientation::Unknown, 320, 568 },
        { ui::DeviceOrientation::Portrait, 320, 568 },
        { ui::DeviceOrientation::PortraitUpsideDown, 320, 568 },
        { ui::DeviceOrientation::LandscapeLeft, 568, 320 },
        { ui::DeviceOrientation::LandscapeRight, 568, 320 },
        { ui::DeviceOrientation::FaceUp, 320, 568 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.orientation));
        // screenBounds is read afresh after each orientation change.
        ui::Device::currentDevice().setOrientation(c.orientation);
        const auto bounds = fw::screenBounds();
        EXPECT_EQ(bounds.origin.x, 0);
        EXPECT_EQ(bounds.origin.y, 0);
        EXPECT_EQ(bounds.size.width, c.width);
        EXPECT_EQ(bounds.size.height, c.height);
    }
    // The navigator's window is made with it.
    ui::Device::currentDevice().setOrientation(ui::DeviceOrientation::LandscapeLeft);
    // The fixture starts with no navigator, so its window is made here, in landscape, 568 wide.
    EXPECT_EQ(fw::Navigator::navigator().window()->frame().size.width, 568);
}

} // namespace
} // namespace framework_tests
