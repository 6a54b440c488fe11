// The page dots: where each dot stands for the three alignments, which dot is selected, and the images a
// theme gives them.

#include "support/MainLoopFixture.h"
#include "support/TestBundle.h"

#include "core/ThemeInfo.h"
#include "uikit/Image.h"
#include "uikit/ImageView.h"
#include "uikit/PNGWriter.h"
#include "widgets/CustomPageControl.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace custom_page_control_test {

// Every test starts from a fresh 150 by 30 control on the main-loop fixture, with the default dot
// size and spacing.
class CustomPageControlTest : public testing_support::MainLoopFixture {
protected:
    CustomPageControlTest()
    {
        dots = ns::alloc<CustomPageControl>();
        dots->initWithFrame(ui::Rect(0, 0, 150, 30));
    }

    // Collects each dot's x origin in subview order, which is the order the dots were laid out.
    std::vector<double> dotXs() const
    {
        std::vector<double> xs;
        for (const auto& dot : dots->subviews())
            xs.push_back(dot->frame().origin.x);
        return xs;
    }
    // Each subview is read as an image view, and its highlighted flag is collected in subview
    // order.
    std::vector<bool> highlighted() const
    {
        std::vector<bool> flags;
        for (const auto& dot : dots->subviews())
            flags.push_back(std::dynamic_pointer_cast<ui::ImageView>(dot)->isHighlighted());
        return flags;
    }

    ns::Ref<CustomPageControl> dots;
};

TEST_F(CustomPageControlTest, DotsStandByTheirAlignment)
{
    // With default dots 9 wide and 5 apart, three dots span 42 points; right alignment starts at
    // 150 - 42 + 5 = 113, so the last dot ends at 150; centre takes half of 113 cut down to 56;
    // left starts at 0, and an unknown value such as 7 lays out like left.
    const struct {
        std::int64_t alignment;
        std::vector<double> xs;
    } cases[] = {
        { CustomPageControl::kAlignCenter, { 56, 70, 84 } }, // half of 5 + 150 - 42, cut down
        { CustomPageControl::kAlignRight, { 113, 127, 141 } },
        { CustomPageControl::kAlignLeft, { 0, 14, 28 } },
        { 7, { 0, 14, 28 } },
    };
    for (const auto& c : cases) {
        dots->textAlignment = c.alignment;
        dots->setNumberOfPages(3);
        EXPECT_EQ(dotXs(), c.xs) << c.alignment;
        for (std::size_t index = 0; index < 3; ++index) {
            const auto& dot = dots->subviews()[index];
            EXPECT_EQ(dot->tag, CustomPageControl::kDotTagBase + std::int64_t(index));
            // The y is floor((30 - 9) / 2) = 10, and tags run from kDotTagBase in dot order.
            EXPECT_EQ(dot->frame(), ui::Rect(c.xs[index], 10, 9, 9)); // (30 - 9) / 2, cut down
        }
    }
}

// Changing pagespace or DotSize does not move existing dots; only the next setNumberOfPages uses
// them. The first layout puts two 14-point steps at half of 150 - 28 + 5 = 127, so 63; after the
// change each step is 15, giving 65 and 80, with y floor((30 - 6) / 2) = 12.
TEST_F(CustomPageControlTest, LayoutSettingsWaitForTheNextCount)
{
    dots->setNumberOfPages(2);
    dots->pagespace = 11;
    dots->DotSize = ui::Size(4, 6);
    EXPECT_EQ(dotXs(), (std::vector<double> { 63, 77 }));
    dots->setNumberOfPages(2);
    EXPECT_EQ(dotXs(), (std::vector<double> { 65, 80 })); // half of 11 + 150 - 30, cut down
    EXPECT_EQ(dots->subviews()[1]->frame(), ui::Rect(80, 12, 4, 6));
}

TEST_F(CustomPageControlTest, OnlyTheCurrentPageIsHighlightedAndNoPagesMakeNoDots)
{
    // The current page is set before any dot exists, and the dots built afterwards still reflect
    // it.
    dots->setCurrentPage(1);
    dots->setNumberOfPages(3);
    EXPECT_EQ(highlighted(), (std::vector<bool> { false, true, false }));
    dots->setCurrentPage(2);
    EXPECT_EQ(highlighted(), (std::vector<bool> { false, false, true }));
    // A page past the last dot leaves every dot unhighlighted, and zero pages removes all the
    // dots.
    dots->setCurrentPage(5);
    EXPECT_EQ(highlighted(), (std::vector<bool> { false, false, false }));
    dots->setNumberOfPages(0);
    EXPECT_TRUE(dots->subviews().empty());
}

TEST_F(CustomPageControlTest, AThemeGivesEveryDotItsPairOfImages)
{
    // The bundle gets 1 by 1 PNG files in the fixture's scratch area, so each registered image
    // name has a file to load.
    testing_support::TestBundle bundle(container().scratch(), { { "CFBundleIdentifier", std::string("test.dots") } });
    const ns::Data png = ui::PNGWriter::opaque(1, 1, 0, 0, 0);
    for (const char* name : { "day_on", "day_off", "night_on", "night_off" })
        bundle.addFile(std::string(name) + ".png", std::string(png.begin(), png.end()));
    dots->setImagePathByType(1, "day_on", "png", CustomPageControl::kSelected);
    dots->setImagePathByType(1, "day_off", "png", CustomPageControl::kUnselected);
    dots->setImagePathByType(2, "night_on", "png", CustomPageControl::kSelected);
    dots->setImagePathByType(2, "night_off", "png", CustomPageControl::kUnselected);
    // A part code that is neither kSelected nor kUnselected; the names checked below show it
    // replaces neither day image.
    dots->setImagePathByType(1, "ignored", "png", 2);
    dots->setNumberOfPages(2);
    dots->setCurrentPage(1);
    // Registering paths alone sets no image; dots get images only when chanageTheme runs.
    EXPECT_FALSE(std::dynamic_pointer_cast<ui::ImageView>(dots->subviews()[0])->image());

    const struct {
        std::int32_t theme;
        const char* off;
        const char* on;
    } cases[] = { { 1, "day_off", "day_on" }, { 2, "night_off", "night_on" }, { 0, "night_off", "night_on" } };
    for (const auto& c : cases) {
        auto theme = ns::alloc<ThemeInfo>()->init();
        theme->theme = c.theme;
        dots->chanageTheme(theme);
        for (const auto& subview : dots->subviews()) {
            const auto dot = std::dynamic_pointer_cast<ui::ImageView>(subview);
            ASSERT_TRUE(dot->image() && dot->highlightedImage()) << c.theme;
            EXPECT_NE(dot->image()->name().find(c.off), std::string::npos) << dot->image()->name();
            EXPECT_NE(dot->highlightedImage()->name().find(c.on), std::string::npos) << dot->highlightedImage()->name();
        }
        EXPECT_EQ(highlighted(), (std::vector<bool> { false, true }));
    }
}

} // namespace custom_page_control_test
