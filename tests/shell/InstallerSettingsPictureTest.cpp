// The installer's settings popover on a tablet (1024 x 768) as a picture, written into the build's
// pictures/installer folder for a person to look at, and read back where it must show its own dark title
// and the white list; and the green title panel made for the installer's popovers.

#include "ShellFixture.h"
#include "pictures/PictureFile.h"

#include "console/ScreenPicture.h"
#include "device/Settings.h"
#include "installer/DownloadSettingView.h"
#include "installer/InstallerSettingsController.h"
#include "installer/PopBackView.h"
#include "uikit/Application.h"
#include "uikit/Window.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

namespace {

using testing_support::PictureFile;
using testing_support::Pixel;

class InstallerSettingsPictureTest : public shell_tests::ShellFixture {};

// The popover stands alone with its own title "设置": no green title panel repeats it above.
TEST_F(InstallerSettingsPictureTest, TheTabletPopoverWithItsOwnTitle)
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

    ASSERT_EQ(settings->view()->subviews(), std::vector<ns::Ref<ui::View>> { settings->settingView() });
    const ui::Rect panel = settings->settingView()->frame();
    EXPECT_EQ(panel.size, ui::Size(InstallerSettingsController::kPanelWidth, InstallerSettingsController::kPanelHeight));
    // The title stands on the popover's own dark picture.
    const Pixel title = picture.atPoint(panel.minX() + 80, panel.minY() + 20);
    EXPECT_LT(title.green, title.red + 40) << title;
    EXPECT_TRUE(title.isDark()) << title;
    // The list's paper is white inside the popover.
    EXPECT_EQ(picture.atPoint(panel.midX(), panel.minY() + 330), testing_support::kWhite);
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
