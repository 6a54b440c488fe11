// How screens look and read where they used to fall out of step with the rest of the app, the app run through
// its console against the local services: a screen pushed over the detail page fills the room of the hidden tab
// buttons; a web page is white under a white title and says so when it cannot open; the message composer looks
// the same from either share screen; the tablet installer's titles are white; the help picture shows whole; an
// offline catalogue names its error in Chinese; a bare detail route opens nothing. The pictures go into the
// build's pictures/looks folder for a person to look at.

#include "AppRunFixture.h"
#include "PicturePixels.h"
#include "pictures/PictureFile.h"

#include "foundation/FileIO.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using shell_tests::countPixels;
using shell_tests::isBluish;
using shell_tests::isWhitish;
using shell_tests::PointRect;
using testing_support::PictureFile;
using testing_support::Pixel;

const std::string kLooksDir = ZELVANO_PICTURES_DIR "/looks";

// The ground the window shows where no screen covers it.
const Pixel kWindowGrey { 170, 170, 170 };

// The items at the ends of a phone's navigation bar.
constexpr PointRect kLeftBarItem { 4, 26, 76, 58 };
constexpr PointRect kRightBarItem { 244, 26, 316, 58 };

// Black text: the bar's own title before it turned white (the red of the bar is dark too, but not black).
bool isBlackish(const Pixel& pixel)
{
    return pixel.red < 80 && pixel.green < 80 && pixel.blue < 80;
}

class ScreenLooksTest : public shell_tests::AppRunFixture {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(servicesAddress().empty()) << "the services did not start";
        std::filesystem::create_directories(kLooksDir);
    }

    static std::string path(const std::string& name) { return kLooksDir + "/" + name + ".png"; }
    static std::string shot(const std::string& name) { return "shot " + path(name); }

    static std::unique_ptr<PictureFile> picture(const std::string& name)
    {
        auto file = std::make_unique<PictureFile>(path(name));
        EXPECT_TRUE(file->loaded()) << name;
        return file;
    }

    // A run whose log lines go to a file of the test's, read back by log().
    int runLogged(const std::vector<std::string>& commands, const std::vector<std::string>& options = {})
    {
        std::vector<std::string> all { "--log", logPath() };
        all.insert(all.end(), options.begin(), options.end());
        return runApp(commands, {}, all);
    }
    std::string log() { return ns::readTextFile(logPath()).value_or(""); }

    // A bar whose title and items are white on its red, with nothing of the platform's blue.
    static void expectWhiteBar(const PictureFile& file, PointRect title, bool items)
    {
        EXPECT_GT(countPixels(file, title, isWhitish), 30) << "no white title";
        EXPECT_EQ(countPixels(file, title, isBlackish), 0) << "a black title cannot be read on the red bar";
        if (!items)
            return;
        for (const PointRect& item : { kLeftBarItem, kRightBarItem }) {
            EXPECT_EQ(countPixels(file, item, isBluish), 0) << "the platform's blue item";
            EXPECT_GT(countPixels(file, item, isWhitish), 20) << "no white item";
        }
    }

private:
    std::string logPath() { return container().scratch() + "/app.log"; }
};

using PushedOverTheDetailPageTest = ScreenLooksTest;

// The detail page slides the tab buttons away; a screen opened over it by its route fills the screen to its
// bottom, where the window's grey showed before.
TEST_F(PushedOverTheDetailPageTest, FillsTheRoomOfTheHiddenTabButtons)
{
    ASSERT_EQ(runApp({ "expect 碧海追踪", "tap 碧海追踪", "expect 剧情简介", "route tt://userView", "expect 帐户信息", shot("user-over-detail"), "back",
                  "expect 剧情简介", "route tt://shareView", "expect 趣拾集", shot("share-over-detail") }),
        0)
        << shown();
    for (const char* name : { "user-over-detail", "share-over-detail" }) {
        SCOPED_TRACE(name);
        const auto file = picture(name);
        for (const double x : { 10.0, 310.0 }) {
            const Pixel ground = file->atPoint(x, 400);
            EXPECT_NE(ground, kWindowGrey) << x;
            for (const double y : { 440.0, 470.0, 478.0 })
                EXPECT_EQ(file->atPoint(x, y), ground) << x << ", " << y;
        }
    }
}

using WebPageLookTest = ScreenLooksTest;

// Pages that open and pages that do not: each on a white page under the bar's white title.
TEST_F(WebPageLookTest, APageIsWhiteUnderAWhiteTitle)
{
    ASSERT_EQ(runLogged({ "route tt://settingView", "expect 官方微博", "tap 官方微博", "expect 星澜视界的微博 20", shot("web-microblog"),
                  "back", "back", "route tt://nosuch", "expect 找不到页面", shot("web-nosuch"), "screen", "back",
                  "route tt://accountView", "expect 我的收藏", "tap 我的收藏", "expect 找不到页面", shot("web-collect") }),
        0)
        << shown();
    for (const char* name : { "web-microblog", "web-nosuch", "web-collect" }) {
        SCOPED_TRACE(name);
        const auto file = picture(name);
        expectWhiteBar(*file, shell_tests::kPhoneBarTitle, false);
        // The page's ground, below its text and above its toolbar.
        for (const double x : { 10.0, 160.0, 310.0 })
            EXPECT_EQ(file->atPoint(x, 420), testing_support::kWhite) << x;
    }
    // A route no screen takes says so on the page, with the address, and in the log.
    const std::string page = printedBy(shown(), "screen");
    EXPECT_NE(page.find("web: 找不到页面 <tt://nosuch>"), std::string::npos) << page;
    EXPECT_NE(page.find("没有能打开这个地址的页面：tt://nosuch"), std::string::npos) << page;
    EXPECT_NE(log().find("Web page: \"tt://nosuch\" did not open"), std::string::npos) << log();
    EXPECT_NE(log().find("Web page: \"tt://collectView\" did not open"), std::string::npos) << log();
}

TEST_F(WebPageLookTest, TheWebSearchResultIsWhiteUnderAWhiteTitle)
{
    ASSERT_EQ(runApp({ "tap buttonbar_search.png", "type 碧海追踪", "expect \"] 星澜搜索\"", "tap 星澜搜索", "expect \"web: 星澜搜索：\" 20",
                  shot("web-search") }),
        0)
        << shown();
    const auto file = picture("web-search");
    expectWhiteBar(*file, shell_tests::kPhoneBarTitle, false);
    EXPECT_EQ(file->atPoint(300, 420), testing_support::kWhite);
}

using ComposerLookTest = ScreenLooksTest;

// The message composer of the detail page's share sheet looks like the share screen's: white items and a white
// title on the red bar.
TEST_F(ComposerLookTest, BothShareScreensComposersHaveWhiteItemsAndATitle)
{
    ASSERT_EQ(runApp({ "expect 碧海追踪", "tap 碧海追踪", "expect 剧情简介", "tap 分享", "expect 短信", "tap 短信", "expect 收件人:", shot("composer-sheet"),
                  "screen", "tap 取消", "expect 剧情简介", "route tt://shareView", "expect 趣拾集", "tap 趣拾集", "expect 通过短信分享",
                  "tap 通过短信分享", "expect 收件人:", shot("composer-share") }),
        0)
        << shown();
    for (const char* name : { "composer-sheet", "composer-share" }) {
        SCOPED_TRACE(name);
        expectWhiteBar(*picture(name), shell_tests::kPhoneBarTitle, true);
    }
    const std::string sheet = printedBy(shown(), "screen");
    EXPECT_NE(sheet.find("[1] 取消  « 新信息 »  [2] 发送"), std::string::npos) << sheet;
}

using TabletInstallerBarTest = ScreenLooksTest;

// The tablet installer's lists with plain titles (the installed apps, the manager) read white, as the phone's.
TEST_F(TabletInstallerBarTest, TheTitlesAreWhite)
{
    useSettings("<key>DeviceIdiom</key><integer>1</integer>");
    setFirstScreen("软件管理");
    ASSERT_EQ(runApp({ shot("tablet-manager"), "tab 3", "expect 已安装", "wait 1", shot("tablet-installed") }, {},
                  { "--delegate", "AppInstallerDelegate" }),
        0)
        << shown();
    for (const char* name : { "tablet-manager", "tablet-installed" }) {
        SCOPED_TRACE(name);
        const auto file = picture(name);
        EXPECT_EQ(file->width(), 2048);
        expectWhiteBar(*file, PointRect { 412, 26, 612, 58 }, false);
    }
}

using HelpPictureTest = ScreenLooksTest;

// A help picture (320 x 480, on a blue ground) is laid into the room under the bar whole: it keeps its shape,
// starts below the bar, and the line at its foot ("星澜视界", light on the blue) is on the screen.
TEST_F(HelpPictureTest, ThePictureShowsWhole)
{
    ASSERT_EQ(runApp({ "route tt://helpphotoView", "expect helpphoto_one.png", "wait 1", shot("help") }), 0) << shown();
    const auto file = picture("help");
    const auto isPictureBlue = [&file](int x, int y) { return file->at(x, y).isNear(Pixel { 62, 145, 219 }, 12); };
    // The blue across a row near the picture's top, and down a column near its left side.
    int left = -1;
    int right = -1;
    for (int x = 0; x < file->width(); ++x)
        if (isPictureBlue(x, 2 * 100)) {
            left = left < 0 ? x : left;
            right = x;
        }
    int top = -1;
    int bottom = -1;
    for (int y = 0; y < file->height(); ++y)
        if (isPictureBlue(2 * 40, y)) {
            top = top < 0 ? y : top;
            bottom = y;
        }
    ASSERT_GE(left, 0) << "no picture";
    ASSERT_GE(top, 0) << "no picture";
    EXPECT_GE(top, 2 * 64) << "the picture starts under the bar";
    EXPECT_NEAR(static_cast<double>(bottom - top + 1) / (right - left + 1), 1.5, 0.03) << "the picture is cut or out of shape";
    const auto isLight = [](const Pixel& pixel) { return pixel.red > 150; };
    EXPECT_GT(countPixels(*file, PointRect { 120, bottom / 2.0 - 40, 200, bottom / 2.0 }, isLight), 20) << "the foot line";
}

using OfflineCatalogueTest = ScreenLooksTest;

TEST_F(OfflineCatalogueTest, TheErrorIsTitledInChinese)
{
    ASSERT_EQ(runApp({ "net none", "tab 2", "expect 数据加载失败", "screen" }), 0) << shown();
    const std::string screen = printedBy(shown(), "screen");
    EXPECT_NE(screen.find("出错了"), std::string::npos) << screen;
    EXPECT_EQ(screen.find("Error"), std::string::npos) << screen;
}

using BareRouteTest = ScreenLooksTest;

// The detail page shows the video a list hands it; its route alone, before any list has, opens nothing and
// the log says why, while a video opened from a list still shows.
TEST_F(BareRouteTest, TheDetailRouteWithoutAVideoOpensNothing)
{
    ASSERT_EQ(runLogged({ "route tt://playerDetailView", "wait 1", "screen", "expect 碧海追踪", "tap 碧海追踪", "expect 剧情简介", "screen" }), 0) << shown();
    const std::string bare = printedBy(shown(), "screen");
    EXPECT_EQ(bare.find("PlayerDetailViewController"), std::string::npos) << bare;
    EXPECT_NE(bare.find("PlayerObjectViewController"), std::string::npos) << bare;
    EXPECT_NE(log().find("Route entry: \"tt://playerDetailView\" opens nothing"), std::string::npos) << log();
    const std::string opened = printedBy(printedFrom(shown(), "tap 碧海追踪"), "screen");
    EXPECT_NE(opened.find("PlayerDetailViewController"), std::string::npos) << opened;
}

} // namespace
