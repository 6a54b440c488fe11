// The app-deals screens as pictures, the app run through its console against the local services: the "My"
// grid, the followed apps, the user statistics, the settings with a switch turned off and the genres, each
// written into the build's pictures/screens folder for a person to look at (they have no night look), and read
// back where their bar must look like the rest of the app's: a white title on the red bar, the app's dark
// back button, and a count badge clear of the screen's edge. The switch that is off keeps a visible thumb.

#include "AppRunFixture.h"
#include "PicturePixels.h"
#include "ShellFixture.h"
#include "pictures/PictureFile.h"
#include "stage/AppStatRows.h"

#include "console/ScreenPicture.h"
#include "foundation/Bundle.h"
#include "foundation/SharedInstance.h"
#include "storage/DBPlayerObjectHistoryStat.h"
#include "storage/PlayerObjectHistoryStat.h"
#include "uikit/Application.h"
#include "uikit/Switch.h"
#include "uikit/Window.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using testing_support::PictureFile;
using testing_support::Pixel;

const std::string kScreensDir = ZELVANO_PICTURES_DIR "/screens";

std::string captionOf(const char* key)
{
    return ns::Bundle::mainBundle().localizedStringForKey(key);
}

using shell_tests::countPixels;
using shell_tests::isBluish;
using shell_tests::isWhitish;
using shell_tests::PointRect;

// The back button's picture: a dark grey.
bool isDarkGrey(const Pixel& pixel)
{
    return pixel.red < 90 && pixel.green < 90 && pixel.blue < 90 && std::abs(pixel.red - pixel.blue) < 30;
}

// A launcher badge: pure red.
bool isBadgeRed(const Pixel& pixel)
{
    return pixel.red > 220 && pixel.green < 50 && pixel.blue < 50;
}

constexpr PointRect kBackButtonArea { 4, 28, 58, 56 };
constexpr double kBarBottom = 64;

class AppDealsScreenPicturesTest : public shell_tests::AppRunFixture {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(servicesAddress().empty()) << "the services did not start";
        std::filesystem::create_directories(kScreensDir);
    }

    static std::string shot(const char* name) { return "shot " + kScreensDir + "/" + name + ".png"; }

    static std::unique_ptr<PictureFile> picture(const char* name)
    {
        auto file = std::make_unique<PictureFile>(kScreensDir + "/" + name + ".png");
        EXPECT_TRUE(file->loaded()) << name;
        EXPECT_EQ(file->width(), 640) << name;
        return file;
    }

    // Three played videos: the "My" grid's collection entry counts them.
    static void addPlayedVideos()
    {
        for (int played = 0; played < 3; ++played) {
            auto stat = ns::alloc<PlayerObjectHistoryStat>();
            stat->assetKey = "played-" + std::to_string(played);
            stat->assetName = "影片" + std::to_string(played);
            DBPlayerObjectHistoryStat::instance().addStat(stat);
        }
    }
};

TEST_F(AppDealsScreenPicturesTest, TheScreensBarsMatchTheAppsAndTheirBadgesKeepClearOfTheEdge)
{
    testing_support::addFollowedApp("284882215", "掌上词典", "limited");
    testing_support::addAppStat("284882215", "掌上词典", "12.00");
    addPlayedVideos();
    ns::resetSharedInstancesForTesting();

    const std::string collect = captionOf("MyCollect");
    ASSERT_EQ(runApp({ "route tt://accountView", "expect \"" + collect + " (3)\"", "screen", shot("account"),
                  "tap " + captionOf("MyFavorite"), "expect 掌上词典", shot("favorite"), "back",
                  "tap " + captionOf("MyUser"), "expect 帐户信息", shot("user"), "back",
                  "route tt://settingView", "expect \"switch on\"", "tap \"switch on\"", "expect \"switch off\"", shot("setting"),
                  "back", "route tt://categoryView/1", "expect \"" + captionOf("All") + " (\"", shot("category") }),
        0)
        << shown();

    // The account screen is pushed over the films: its bar has the app's back button, not the films' title.
    const std::string account = printedBy(shown(), "screen");
    EXPECT_EQ(account.find("‹ "), std::string::npos) << account;

    for (const char* name : { "account", "favorite", "user", "setting", "category" }) {
        SCOPED_TRACE(name);
        const auto file = picture(name);
        EXPECT_EQ(countPixels(*file, shell_tests::kPhoneBarTitle, isBluish), 0) << "a blue title cannot be read on the red bar";
        EXPECT_GT(countPixels(*file, shell_tests::kPhoneBarTitle, isWhitish), 30) << "no white title";
        EXPECT_EQ(countPixels(*file, kBackButtonArea, isBluish), 0) << "the bar's own blue back item";
        EXPECT_GT(countPixels(*file, kBackButtonArea, isDarkGrey), 200) << "not the app's back button";
    }

    // The collection's badge (the grid's last column, first row) stands inside the screen, under the bar.
    const auto grid = picture("account");
    int right = -1;
    int top = grid->height();
    for (int y = static_cast<int>(kBarBottom * 2); y < 400; ++y)
        for (int x = 2 * 214; x < grid->width(); ++x)
            if (isBadgeRed(grid->at(x, y))) {
                right = std::max(right, x);
                top = std::min(top, y);
            }
    ASSERT_GE(right, 0) << "no badge on the collection";
    EXPECT_LE(right, grid->width() - 1 - 2 * 2) << "the badge touches the screen's edge";
    EXPECT_GE(top, static_cast<int>(kBarBottom * 2) + 2 * 2) << "the badge touches the bar";
}

class SwitchPictureTest : public shell_tests::ShellFixture {};

// An off switch is a white track; its thumb, white too, must still be seen: it has a rim and a shadow.
TEST_F(SwitchPictureTest, AnOffSwitchShowsItsThumb)
{
    ui::Application::sharedApplication().statusBarHidden = true;
    auto screen = std::static_pointer_cast<ui::Window>(ns::alloc<ui::Window>()->initWithFrame(ui::Rect(0, 0, 320, 480)));
    screen->setBackgroundColor(ui::Color::whiteColor());
    auto toggle = std::static_pointer_cast<ui::Switch>(ns::alloc<ui::Switch>()->initWithFrame(ui::Rect(100, 100, 0, 0)));
    screen->addSubview(toggle);
    std::filesystem::create_directories(kScreensDir);
    const std::string path = kScreensDir + "/switch-off.png";
    ASSERT_TRUE(console::ScreenPicture::write(screen, path));
    const PictureFile file(path);
    ASSERT_TRUE(file.loaded());

    // Past the round end of the track, where its border curves away, the off switch's straight middle is
    // white but for the thumb's edge, on the left.
    const ui::Rect track = toggle->frame();
    const double roundEnd = track.height() / 2;
    const auto inkIn = [&file](PointRect rect) { return countPixels(file, rect, [](const Pixel& pixel) { return !isWhitish(pixel); }); };
    EXPECT_GT(inkIn({ track.minX() + roundEnd, track.midY() - 6, track.minX() + track.height() + 4, track.midY() + 6 }), 10)
        << "the thumb cannot be told from the track";
    EXPECT_EQ(inkIn({ track.midX(), track.midY() - 6, track.maxX() - roundEnd, track.midY() + 6 }), 0);
}

} // namespace
