// The installer's settings popover on a tablet (1024 x 768) as a picture, written into the build's
// pictures/installer folder for a person to look at, and read back where it must show the green title panel
// and the white list.

#include "ShellFixture.h"
#include "pictures/PictureFile.h"

#include "console/ScreenPicture.h"
#include "device/Settings.h"
#include "downloads/installer/InstallerSettingsController.h"
#include "downloads/installer/PopBackView.h"
#include "uikit/Application.h"
#include "uikit/Window.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using testing_support::PictureFile;
using testing_support::Pixel;

class InstallerSettingsPictureTest : public shell_tests::ShellFixture {};

TEST_F(InstallerSettingsPictureTest, TheTabletPopoverUnderItsGreenTitle)
{
    device::Settings::shared().setValue("DeviceIdiom", ns::Value(1));
    ui::Application::sharedApplication().statusBarHidden = true;
    auto screen = std::static_pointer_cast<ui::Window>(ns::alloc<ui::Window>()->initWithFrame(ui::Rect(0, 0, 1024, 768)));
    screen->setBackgroundColor(ui::Color::whiteColor());
    auto settings = ns::alloc<InstallerSettingsController>()->initSettings();
    screen->setRootViewController(settings);
    screen->makeKeyAndVisible();

    const std::string folder = ZELVANO_PICTURES_DIR "/installer";
    std::filesystem::create_directories(folder);
    ASSERT_TRUE(console::ScreenPicture::write(screen, folder + "/settings.png"));
    PictureFile picture(folder + "/settings.png");
    ASSERT_TRUE(picture.loaded());
    EXPECT_EQ(picture.width(), 2048);
    EXPECT_EQ(picture.height(), 1536);

    const auto panel = settings->titlePanel();
    ASSERT_TRUE(panel);
    const ui::Rect title = panel->frame();
    // The title panel's top is the lighter green, its lower part the darker one.
    const Pixel top = picture.atPoint(title.minX() + 40, title.minY() + 2);
    EXPECT_TRUE(top.isNear(Pixel { 109, 173, 62 }, 20)) << top;
    const Pixel lower = picture.atPoint(title.minX() + 40, title.minY() + 40);
    EXPECT_GT(lower.green, lower.red + 40) << lower;
    // The list's paper is white inside the popover.
    EXPECT_EQ(picture.atPoint(title.midX(), title.minY() + 44 + 330), testing_support::kWhite);
}

// A title panel 200 high: from the lighter to the darker green over its first 60 points, the darker below.
TEST_F(InstallerSettingsPictureTest, ThePopBackViewGradient)
{
    auto panel = std::static_pointer_cast<PopBackView>(ns::alloc<PopBackView>()->initWithFrame(ui::Rect(0, 0, 300, 200)));
    const auto& gradient = panel->gradient();
    EXPECT_EQ(gradient.at(0).description(), ui::Color(109 / 255.0, 173 / 255.0, 62 / 255.0).description());
    EXPECT_EQ(gradient.at(1).description(), ui::Color(0, 88 / 255.0, 26 / 255.0).description());
    EXPECT_EQ(gradient.at(2).description(), gradient.at(1).description());
    EXPECT_GT(gradient.at(0.25).green(), gradient.at(0.75).green());
}

} // namespace
