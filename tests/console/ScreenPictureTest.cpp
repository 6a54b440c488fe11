// The screen as a picture: known screens painted and read back pixel by pixel, and the console's `shot`
// command and pictures folder.

#include "ConsoleTestApp.h"
#include "pictures/PictureFile.h"

#include "console/Canvas.h"
#include "console/ScreenPicture.h"
#include "device/Settings.h"
#include "foundation/FileIO.h"
#include "uikit/AlertView.h"
#include "uikit/Application.h"
#include "uikit/Font.h"
#include "uikit/Image.h"
#include "uikit/ImageView.h"
#include "uikit/Label.h"
#include "uikit/Layer.h"
#include "uikit/NavigationBar.h"
#include "uikit/NavigationController.h"
#include "uikit/PNGWriter.h"
#include "uikit/Screen.h"
#include "uikit/Window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace console_test {
namespace {

using testing_support::PictureFile;
using testing_support::Pixel;

// The dark pixels of a rectangle given in points (two pixels each).
int darkPixelsInPoints(const PictureFile& picture, const ui::Rect& rect)
{
    return picture.darkPixels(static_cast<int>(rect.minX() * 2), static_cast<int>(rect.minY() * 2),
        static_cast<int>(rect.maxX() * 2), static_cast<int>(rect.maxY() * 2));
}

const Pixel kPaper { 255, 240, 200 };
const ui::Color kPaperColor = ui::Color::fromRGB255(255, 240, 200);

class ScreenPictureTest : public testing_support::MainLoopFixture {
protected:
    ScreenPictureTest()
    {
        // No clock over the top: the pixels under the status bar are the screen's own.
        ui::Application::sharedApplication().statusBarHidden = true;
    }

    // A window of the screen's size on paper-coloured ground, with a label "片名" in black.
    ns::Ref<ui::Window> paperScreen()
    {
        auto window = makeView<ui::Window>(ui::Rect(0, 0, 320, 480));
        auto ground = makeView<ui::View>(window->bounds());
        ground->setBackgroundColor(kPaperColor);
        window->addSubview(ground);
        auto label = makeView<ui::Label>(kLabelFrame);
        label->setText("片名");
        label->setFont(nullptr);
        ground->addSubview(label);
        return window;
    }

    std::string paint(const ns::Ref<ui::Window>& window, const std::string& name)
    {
        std::string path = container().scratch() + "/" + name;
        EXPECT_TRUE(console::ScreenPicture::write(window, path));
        return path;
    }

    static constexpr ui::Rect kLabelFrame { 20, 100, 200, 40 };
};

TEST_F(ScreenPictureTest, LabelInksItsRectangleAndTheGroundKeepsItsColour)
{
    PictureFile picture(paint(paperScreen(), "paper.png"));
    ASSERT_TRUE(picture.loaded());
    EXPECT_EQ(picture.width(), 640);
    EXPECT_EQ(picture.height(), 960);
    EXPECT_GT(darkPixelsInPoints(picture, kLabelFrame), 100);
    // The text stays in its label: below it, and at the far right of its line, only ground.
    EXPECT_EQ(darkPixelsInPoints(picture, ui::Rect(0, 150, 320, 200)), 0);
    EXPECT_EQ(picture.atPoint(300, 120), kPaper);
    EXPECT_EQ(picture.atPoint(160, 400), kPaper);
}

// A label shortens its text by the platform's metrics; the picture draws what the label chose inside the
// label, whatever the real glyphs' widths, so that a view that clips at the label's edge (a scrolling strip
// of names) loses nothing of it, and a shortened name keeps its first letter.
TEST_F(ScreenPictureTest, ALabelsShortenedTextIsPaintedInsideTheLabel)
{
    struct Case {
        const char* text;
        ns::Ref<ui::Font> font;
        ui::TextAlignment alignment;
        double width;
    };
    const Case cases[] = {
        { "App 1001 Travel Journal", ui::Font::fontWithName("Helvetica", 12), ui::TextAlignment::Center, 60 },
        { "App 1001 Travel Journal", ui::Font::fontWithName("Helvetica", 12), ui::TextAlignment::Left, 60 },
        { "App 1001 Travel Journal", ui::Font::fontWithName("Helvetica", 12), ui::TextAlignment::Right, 60 },
        { "WWW.MOVIES.EXAMPLE.COM", ui::Font::fontWithName("Arial-BoldMT", 17), ui::TextAlignment::Center, 150 },
        { "星澜视界 Weekly 2013 精选", ui::Font::fontWithName("Arial", 15), ui::TextAlignment::Center, 120 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        SCOPED_TRACE(static_cast<int>(c.alignment));
        auto window = makeView<ui::Window>(ui::Rect(0, 0, 320, 480));
        window->setBackgroundColor(ui::Color::whiteColor());
        const ui::Rect frame(80, 100, c.width, 20);
        auto label = makeView<ui::Label>(frame);
        label->setFont(c.font);
        label->setText(c.text);
        label->setTextAlignment(c.alignment);
        window->addSubview(label);
        ASSERT_NE(label->displayedLines().front(), c.text) << "the label shortens the text";

        PictureFile picture(paint(window, "label.png"));
        ASSERT_TRUE(picture.loaded());
        const auto ink = picture.inkBounds();
        EXPECT_GE(ink[0], 2 * frame.minX()) << "nothing left of the label";
        EXPECT_LE(ink[2], 2 * frame.maxX()) << "nothing right of it";
        EXPECT_GT(ink[2] - ink[0], 2 * frame.width() * 0.8) << "what the label chose fills it";
    }
}

TEST_F(ScreenPictureTest, TallPhoneMakesATallPicture)
{
    device::Settings::shared().setValue("ScreenHeight", ns::Value(568));
    auto window = paperScreen();
    window->setFrame(ui::Rect(0, 0, 320, 568));
    window->subviews().front()->setFrame(window->bounds());
    PictureFile picture(paint(window, "tall.png"));
    ASSERT_TRUE(picture.loaded());
    EXPECT_EQ(picture.width(), 640);
    EXPECT_EQ(picture.height(), 1136);
    EXPECT_EQ(picture.atPoint(160, 550), kPaper);
}

// Hidden views and what they hold are not painted, nor what a clipping view cuts off; a picture shows its
// pixels where the image view places it; a half-transparent view lets the ground through.
// A tablet without a screen size of its own is a landscape screen of 1024 x 768 points; a phone's 320 x 480.
TEST_F(ScreenPictureTest, TheIdiomGivesTheScreenSizeWhenNoneIsSet)
{
    struct Case {
        int idiom;
        ui::Size points;
    };
    for (const Case& test : { Case { 1, ui::Size(1024, 768) }, Case { 0, ui::Size(320, 480) } }) {
        SCOPED_TRACE(test.idiom);
        device::Settings::shared().setValue("DeviceIdiom", ns::Value(test.idiom));
        EXPECT_EQ(ui::Screen::mainScreen().bounds(), ui::Rect(ui::Point(0, 0), test.points));
        auto window = paperScreen();
        PictureFile picture(paint(window, "idiom.png"));
        ASSERT_TRUE(picture.loaded());
        EXPECT_EQ(picture.width(), test.points.width * 2);
        EXPECT_EQ(picture.height(), test.points.height * 2);
    }
}

TEST_F(ScreenPictureTest, ViewsPaintAsTheyShow)
{
    auto window = paperScreen();
    const auto& ground = window->subviews().front();
    auto hidden = makeView<ui::View>(ui::Rect(0, 200, 100, 50));
    hidden->setBackgroundColor(ui::Color::redColor());
    hidden->setHidden(true);
    auto inside = makeView<ui::View>(ui::Rect(0, 0, 50, 50));
    inside->setBackgroundColor(ui::Color::blueColor());
    hidden->addSubview(inside);
    ground->addSubview(hidden);

    auto clipping = makeView<ui::View>(ui::Rect(150, 200, 50, 50));
    clipping->clipsToBounds = true;
    auto wide = makeView<ui::View>(ui::Rect(0, 0, 150, 50));
    wide->setBackgroundColor(ui::Color::blackColor());
    clipping->addSubview(wide);
    ground->addSubview(clipping);

    std::string file = container().scratch() + "/green.png";
    ASSERT_TRUE(ns::writeFileAtomically(file, ui::PNGWriter::opaque(40, 40, 0, 160, 0)));
    auto picture = makeView<ui::ImageView>(ui::Rect(20, 300, 40, 40));
    picture->setImage(ui::Image::imageWithContentsOfFile(file));
    ground->addSubview(picture);

    // A tall picture filling a wide view whose layer masks: what the view cuts off stays ground.
    std::string tall = container().scratch() + "/tall.png";
    ASSERT_TRUE(ns::writeFileAtomically(tall, ui::PNGWriter::opaque(20, 80, 0, 0, 160)));
    auto filled = makeView<ui::ImageView>(ui::Rect(200, 300, 40, 20));
    filled->contentMode = ui::ContentMode::ScaleAspectFill;
    filled->layer()->masksToBounds = true;
    filled->setImage(ui::Image::imageWithContentsOfFile(tall));
    ground->addSubview(filled);

    auto faded = makeView<ui::View>(ui::Rect(100, 300, 40, 40));
    faded->setBackgroundColor(ui::Color::blackColor());
    faded->setAlpha(0.5);
    ground->addSubview(faded);

    PictureFile shot(paint(window, "views.png"));
    ASSERT_TRUE(shot.loaded());
    EXPECT_EQ(shot.atPoint(25, 225), kPaper) << "a hidden view and its subviews";
    EXPECT_EQ(shot.atPoint(175, 225), (Pixel { 0, 0, 0 })) << "inside the clipping view";
    EXPECT_EQ(shot.atPoint(225, 225), kPaper) << "cut off by the clipping view";
    EXPECT_EQ(shot.atPoint(40, 320), (Pixel { 0, 160, 0 })) << "the image's pixels";
    EXPECT_EQ(shot.atPoint(220, 310), (Pixel { 0, 0, 160 })) << "the filled picture inside its view";
    EXPECT_EQ(shot.atPoint(220, 330), kPaper) << "the filled picture cut off below its view";
    EXPECT_EQ(shot.atPoint(220, 290), kPaper) << "the filled picture cut off above its view";
    Pixel half = shot.atPoint(120, 320);
    EXPECT_NEAR(half.red, 128, 3) << half;
    EXPECT_NEAR(half.blue, 100, 3) << half;
}

// An alert stands in front: the screen behind it is dimmed, and its title is written in its box.
TEST_F(ScreenPictureTest, AlertIsPaintedInFrontOfTheScreen)
{
    auto window = paperScreen();
    ns::alloc<ui::AlertView>()->initWithTitle("网络错误", "", nullptr, std::string("好"), {})->show();
    PictureFile picture(paint(window, "alert.png"));
    ASSERT_TRUE(picture.loaded());
    Pixel dimmed = picture.atPoint(10, 460);
    EXPECT_LT(dimmed.red + dimmed.green + dimmed.blue, kPaper.red + kPaper.green + kPaper.blue - 150) << dimmed;
    // The box in the middle of the screen, light, with its title and button inked.
    EXPECT_GT(picture.atPoint(160, 240).green, 200);
    EXPECT_GT(darkPixelsInPoints(picture, ui::Rect(25, 180, 270, 120)), 100);
}

using ScreenPictureConsoleTest = ConsoleFixture;

TEST_F(ScreenPictureConsoleTest, ShotWritesThePictureOfTheScreen)
{
    launch();
    std::string path = container().scratch() + "/screen.png";
    EXPECT_EQ(run("shot " + path + "\n"), 0);
    PictureFile picture(path);
    ASSERT_TRUE(picture.loaded()) << output();
    EXPECT_EQ(picture.width(), 640);
    EXPECT_EQ(picture.height(), 960);

    // A file that cannot be written says so, and the script goes on.
    EXPECT_EQ(run("shot " + container().scratch() + "/missing/folder/screen.png\nshot\ntab 2\n"), 0);
    EXPECT_NE(output().find("! cannot write the picture"), std::string::npos) << output();
    EXPECT_NE(output().find("! shot needs a file name"), std::string::npos) << output();
    EXPECT_EQ(app->tabs->selectedIndex(), 1u);
}

// The status bar is a strip of its own at the top, as on the phone: the screens stand below it, so its clock
// is drawn over nothing of the navigation bar, whose title is inked below the strip.
TEST_F(ScreenPictureConsoleTest, TheStatusBarStandsAboveTheNavigationBar)
{
    launch();
    EXPECT_EQ(app->tabs->view()->frame(), ui::Rect(0, 20, 320, 460));
    auto bar = app->list->navigationController()->navigationBar();
    EXPECT_EQ(bar->convertRectToView(bar->bounds(), nullptr), ui::Rect(0, 20, 320, 44));
    std::string path = container().scratch() + "/status.png";
    EXPECT_EQ(run("shot " + path + "\n"), 0);
    PictureFile picture(path);
    ASSERT_TRUE(picture.loaded()) << output();
    // The strip: light grey, the clock inked in its middle only.
    const Pixel strip = picture.atPoint(10, 10);
    EXPECT_TRUE(strip.isNear(Pixel { 217, 217, 217 }, 3)) << strip;
    EXPECT_EQ(picture.atPoint(300, 10), strip);
    EXPECT_GT(darkPixelsInPoints(picture, ui::Rect(120, 0, 80, 20)), 20);
    // The bar's title "电影" is inked below the strip, and its bar fills the 44 points under it.
    EXPECT_GT(darkPixelsInPoints(picture, ui::Rect(120, 20, 80, 44)), 20);
    EXPECT_NE(picture.atPoint(10, 30), strip);
}

// With a pictures folder, the first screen and every screen a command changed are written, named after the
// command's number and words (Chinese ones as written).
TEST_F(ScreenPictureConsoleTest, PicturesFolderGetsAPictureForEachChangedScreen)
{
    launch();
    std::string folder = container().scratch() + "/shots";
    ASSERT_TRUE(std::filesystem::create_directory(folder));
    console.setShotsFolder(folder);
    EXPECT_EQ(run("# a comment\ntab 2\nwait 0.1\ntap 提交\nexpect 确认\n"), 0);
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string> { "000-start.png", "001-tab-2.png", "003-tap-提交.png" }));
    PictureFile alert(folder + "/003-tap-提交.png");
    ASSERT_TRUE(alert.loaded());
    EXPECT_EQ(alert.height(), 960);
}

} // namespace
} // namespace console_test
