// The share screen's mail and text message as a person sees them, the app run through its console against
// the local services: the mail composer fills the screen under its bar with its fields ("收件人:", "抄送/密送:",
// "主题:" with the subject) and the body, read at the console and painted in its picture in place of the
// screen below it; the message composer shows its recipients' field and keeps the text in the entry box at
// the foot of the screen.

#include "pictures/PictureFile.h"
#include "AppRunFixture.h"

#include "uikit/ComposeFormView.h"
#include "uikit/NavigationBar.h"
#include "uikit/Screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using testing_support::PictureFile;
using testing_support::Pixel;

// Where the composer's screen starts, under the status bar and its navigation bar, in points.
constexpr double kFormTop = ui::Screen::kStatusBarHeight + ui::NavigationBar::kHeight;
// The thin rule under a field, as the picture paints it.
const Pixel kRule { 204, 204, 209 };

class ComposerEndToEndTest : public shell_tests::AppRunFixture {
protected:
    void SetUp() override { ASSERT_FALSE(servicesAddress().empty()) << "the services did not start"; }

    // Shares the product's own item the way given ("通过邮件分享" or "通过短信分享") and writes the picture of
    // the composer to the file.
    int share(const std::string& way, const std::string& picture)
    {
        return runApp({ "route tt://shareView", "expect 趣拾集", "tap 趣拾集", "expect 我要分享", "tap " + way, "expect 收件人:",
            "shot " + picture, "screen" });
    }

    std::string picturePath(const char* name) { return container().scratch() + "/" + name; }

    // What the last screen of the run read as.
    std::string lastScreen() const { return shown().substr(shown().rfind("> screen")); }

    // The pixels of a rectangle given in points that are not white.
    static int inkPixels(const PictureFile& picture, const ui::Rect& rect)
    {
        int count = 0;
        for (int y = static_cast<int>(rect.minY() * 2); y < static_cast<int>(rect.maxY() * 2); ++y)
            for (int x = static_cast<int>(rect.minX() * 2); x < static_cast<int>(rect.maxX() * 2); ++x)
                count += picture.at(x, y) != testing_support::kWhite;
        return count;
    }

    // The dark pixels of a rectangle given in points.
    static int darkPixels(const PictureFile& picture, const ui::Rect& rect)
    {
        return picture.darkPixels(static_cast<int>(rect.minX() * 2), static_cast<int>(rect.minY() * 2), static_cast<int>(rect.maxX() * 2),
            static_cast<int>(rect.maxY() * 2));
    }
};

TEST_F(ComposerEndToEndTest, TheMailFillsTheScreenWithItsFieldsAndBody)
{
    const std::string path = picturePath("mail.png");
    ASSERT_EQ(share("通过邮件分享", path), 0) << shown();
    const std::string screen = lastScreen();
    // The body's lines as the screen wraps them.
    for (const char* text : { "收件人:", "抄送/密送:", "主题: 你也来玩玩这个", "我刚下了一款免费的IPhone应用", "免费截止日期2015-10-01.",
             "这是我在iPhone客户端趣拾集上找到", "常联系!" })
        EXPECT_NE(screen.find(text), std::string::npos) << text << " in\n" << screen;
    EXPECT_EQ(screen.find("<p>"), std::string::npos) << "the body reads as text, not as its markup";

    PictureFile picture(path);
    ASSERT_TRUE(picture.loaded());
    const double row = ui::ComposeFormView::kFieldHeight;
    // Each of the three fields stands above its rule, across the screen from the margin on.
    for (int field = 1; field <= 3; ++field) {
        SCOPED_TRACE(field);
        const int ruleY = static_cast<int>((kFormTop + field * row) * 2) - 1;
        for (const int x : { 30, 320, 620 })
            EXPECT_EQ(picture.at(x, ruleY), kRule) << x;
    }
    // The captions, the subject and the first lines of the body are painted; the margin beside them is the
    // composer's white, not the screen below.
    EXPECT_GT(inkPixels(picture, ui::Rect(0, kFormTop, 60, row)), 100) << "收件人:";
    EXPECT_GT(darkPixels(picture, ui::Rect(60, kFormTop + 2 * row, 200, row)), 100) << "the subject";
    EXPECT_GT(darkPixels(picture, ui::Rect(0, kFormTop + 3 * row, 320, 40)), 300) << "the body";
    for (double y = kFormTop + 2; y < 470; y += 20)
        EXPECT_EQ(picture.atPoint(318, y), testing_support::kWhite) << y;
}

TEST_F(ComposerEndToEndTest, TheMessageKeepsItsTextInTheEntryBox)
{
    const std::string path = picturePath("message.png");
    ASSERT_EQ(share("通过短信分享", path), 0) << shown();
    const std::string screen = lastScreen();
    for (const char* text : { "收件人:", "我刚下了一款免费的IPhone应用", "这是我在iPhone客户端趣拾集", "放心,绝对安全吧.常联系!" })
        EXPECT_NE(screen.find(text), std::string::npos) << text << " in\n" << screen;

    PictureFile picture(path);
    ASSERT_TRUE(picture.loaded());
    const double row = ui::ComposeFormView::kFieldHeight;
    EXPECT_EQ(picture.at(320, static_cast<int>((kFormTop + row) * 2) - 1), kRule) << "the recipients' field";
    // Under the field the screen is empty down to the entry bar at its foot, whose box holds the text.
    EXPECT_EQ(picture.atPoint(160, kFormTop + row + 20), testing_support::kWhite);
    EXPECT_TRUE(picture.atPoint(3, 477).isNear(Pixel { 240, 240, 242 }, 1)) << picture.atPoint(3, 477);
    EXPECT_GT(darkPixels(picture, ui::Rect(20, 300, 280, 170)), 300) << "the text in the box";
}

} // namespace
