// The gradient label: when its text is painted with the gradient, what the gradient picture holds, and how
// a theme chooses the colour pair and the shadow.

#include "support/MainLoopFixture.h"

#include "core/ThemeInfo.h"
#include "uikit/Drawing.h"
#include "uikit/Font.h"
#include "uikit/Image.h"
#include "widgets/GradualChangeLabel.h"

#include <gtest/gtest.h>

namespace {

// The two colours are opposite ends, so a band's red and blue share show how far down the gradient
// it lies, and which colour of a pair sits on top.
const ui::Color kRed = ui::Color::fromRGB255(255, 0, 0);
const ui::Color kBlue = ui::Color::fromRGB255(0, 0, 255);

// Each test gets a fresh 200 by 30 label in 15-point Arial, and the pattern's measured size in the
// gradient test follows from that font size.
class GradualChangeLabelTest : public testing_support::MainLoopFixture {
protected:
    GradualChangeLabelTest()
    {
        m_label = ns::alloc<GradualChangeLabel>();
        m_label->initWithFrame(ui::Rect(0, 0, 200, 30));
        m_label->setFont(ui::Font::fontWithName("Arial", 15));
    }
    // Builds a ThemeInfo with only its theme code set, which is the only part these tests vary.
    static ns::Ref<ThemeInfo> theme(std::int32_t code)
    {
        auto made = ns::alloc<ThemeInfo>()->init();
        made->theme = code;
        return made;
    }

    ns::Ref<GradualChangeLabel> m_label;
};

// With the bottom colour never set, the text is still set, but no pattern replaces the black text
// colour.
TEST_F(GradualChangeLabelTest, OneColourAloneLeavesTheTextColour)
{
    m_label->topcolor = kRed;
    m_label->setTextByGradual("专辑");
    EXPECT_EQ(m_label->text(), "专辑");
    EXPECT_EQ(m_label->textColor(), ui::Color::blackColor());
    EXPECT_EQ(m_label->backgroundColor(), ui::Color::clearColor());
}

TEST_F(GradualChangeLabelTest, TheGradientRunsFromTopToBottomOverTheMeasuredText)
{
    m_label->topcolor = kRed;
    m_label->bottomcolor = kBlue;
    m_label->setTextByGradual("专辑");
    auto pattern = m_label->textColor().patternImage();
    ASSERT_NE(pattern, nullptr);
    EXPECT_EQ(pattern->size(), (ui::Size { 30, 18 })); // two full-width characters of 15 points, one line of 1.2 x 15

    // There is one band per point of height, each as wide as the text. Band i is coloured at its
    // centre, i + 0.5, so the top band is 0.5/18 of the way from red to blue (red about 0.972,
    // blue about 0.028), and the bottom band sits at 17.5/18.
    const auto& bands = pattern->drawingRecords();
    ASSERT_EQ(bands.size(), 18u);
    EXPECT_EQ(bands.front().rect, ui::Rect(0, 0, 30, 1));
    EXPECT_EQ(bands.back().rect, ui::Rect(0, 17, 30, 1));
    const ui::Color top = *bands.front().color;
    const ui::Color bottom = *bands.back().color;
    EXPECT_NEAR(top.red(), 1 - 0.5 / 18, 1e-9);
    EXPECT_NEAR(top.blue(), 0.5 / 18, 1e-9);
    EXPECT_NEAR(bottom.blue(), 1 - 0.5 / 18, 1e-9);
}

// Empty text measures to nothing, so no gradient image is kept and the colour stays black.
TEST_F(GradualChangeLabelTest, EmptyTextMakesNoGradientAndKeepsTheColour)
{
    m_label->topcolor = kRed;
    m_label->bottomcolor = kBlue;
    m_label->setTextByGradual("");
    EXPECT_EQ(m_label->GetGradualImage(), nullptr);
    EXPECT_EQ(m_label->textColor(), ui::Color::blackColor());
}

// The day and night pairs are reversed, so the colour of the first band alone shows which pair is
// in force.
TEST_F(GradualChangeLabelTest, AThemePutsItsColourPairAndShadowInForce)
{
    m_label->dayTopTextColor = kRed;
    m_label->dayBottomTextColor = kBlue;
    m_label->nightTopTextColor = kBlue;
    m_label->nightBottomTextColor = kRed;
    m_label->dayShadowColor = ui::Color::whiteColor();
    m_label->nightShadowColor = ui::Color::blackColor();
    // The text is set plainly, without the gradient; the theme change must paint the gradient over
    // the existing text itself.
    m_label->setText("Album");

    m_label->chanageTheme(theme(ThemeInfo::kNight));
    EXPECT_EQ(m_label->topcolor, kBlue);
    EXPECT_EQ(m_label->bottomcolor, kRed);
    EXPECT_EQ(m_label->shadowColor, ui::Color::blackColor());
    auto pattern = m_label->textColor().patternImage();
    ASSERT_NE(pattern, nullptr);
    // A first band that is mostly blue means the night pair's top colour leads.
    EXPECT_GT(pattern->drawingRecords().front().color->blue(), 0.9);

    // Switching back brings the day pair and the white shadow back, and the first band turns red
    // again.
    m_label->chanageTheme(theme(ThemeInfo::kDay));
    EXPECT_EQ(m_label->topcolor, kRed);
    EXPECT_EQ(m_label->shadowColor, ui::Color::whiteColor());
    EXPECT_GT(m_label->textColor().patternImage()->drawingRecords().front().color->red(), 0.9);
}

} // namespace
