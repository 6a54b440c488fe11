// The segmented slide buttons: the row's layout, choosing by tap and by default, the actions an owner is
// sent, and the title colours of each theme.

#include "support/MainLoopFixture.h"

#include "core/ThemeInfo.h"
#include "core/UIImageViewTheme.h"
#include "device/Settings.h"
#include "uikit/Animation.h"
#include "uikit/Button.h"
#include "uikit/Font.h"
#include "uikit/Label.h"
#include "widgets/CustomSlideButtons.h"

#include <gtest/gtest.h>

namespace {

// Unselected title colours: dark grey for the day theme, grey-blue for night; the selected title
// is white in both.
const ui::Color kDarkGrey = ui::Color::fromRGB255(82, 82, 82);
const ui::Color kNightGreyBlue = ui::Color::fromRGB255(136, 155, 184);

// Counts the control's touch-up-inside actions.
class SlideOwner : public ns::Object {
public:
    // Counts touch-up-inside actions sent by the whole control, not by a single button.
    int taps = 0;
    void onTap(const ns::Ref<ns::Object>&) { ++taps; }
};

class CustomSlideButtonsTest : public testing_support::MainLoopFixture {
protected:
    CustomSlideButtonsTest()
    {
        // Three titles across 320 points, with m_owner registered on the control itself for
        // touch-up-inside.
        m_buttons = ns::alloc<CustomSlideButtons>()->initWithFrame(ui::Rect(0, 0, 320, 30), { "最新", "最热", "免费" });
        m_buttons->addTarget(ui::Action(m_owner, &SlideOwner::onTap), ui::ControlEvent::TouchUpInside);
    }

    ns::Ref<ui::Button> button(std::int64_t index) const
    {
        // Buttons are found by tag, index plus kButtonTagBase; the cast gives null if that tag
        // names a view of another kind.
        return std::dynamic_pointer_cast<ui::Button>(m_buttons->viewWithTag(index + CustomSlideButtons::kButtonTagBase));
    }
    // Each button's normal title colour is the highlight one for the chosen index only.
    void expectTitleColours(std::int64_t chosen, const ui::Color& highlight, const ui::Color& normal) const
    {
        for (std::int64_t i = 0; i < 3; ++i)
            EXPECT_EQ(button(i)->titleColorForState(ui::ControlStates::Normal), i == chosen ? highlight : normal) << i;
    }
    static ns::Ref<ThemeInfo> theme(std::int32_t code)
    {
        auto made = ns::alloc<ThemeInfo>()->init();
        made->theme = code;
        return made;
    }

    ns::Ref<SlideOwner> m_owner = ns::alloc<SlideOwner>();
    ns::Ref<CustomSlideButtons> m_buttons;
};

// 320 / 3 is 106.67, cut down to 106, so the buttons start at 0, 106 and 212, and the slide view
// covers the first button.
TEST_F(CustomSlideButtonsTest, ThreeTitlesAcross320PointsGiveButtons106Wide)
{
    const double starts[] = { 0, 106, 212 };
    for (std::int64_t i = 0; i < 3; ++i) {
        ASSERT_NE(button(i), nullptr) << i;
        EXPECT_EQ(button(i)->frame(), ui::Rect(starts[i], 0, 106, 30)) << i;
        // A phone shows the titles in the small bold face.
        EXPECT_EQ(button(i)->titleLabel()->font()->fontName(), "Arial-BoldMT");
        EXPECT_EQ(button(i)->titleLabel()->font()->pointSize(), 12);
    }
    EXPECT_EQ(button(1)->titleForState(ui::ControlStates::Normal), "最热");
    EXPECT_EQ(m_buttons->backimageview->frame(), ui::Rect(0, 0, 320, 30));
    EXPECT_EQ(m_buttons->backimageview->dayImagePath.value_or(""), "day_setting_bg");
    EXPECT_EQ(m_buttons->slideview->frame(), ui::Rect(0, 0, 106, 30));
    EXPECT_EQ(m_buttons->slideview->nightImagePath.value_or(""), "night_setting_slide");
    EXPECT_EQ(m_buttons->selectIndex(), 0);
    expectTitleColours(0, ui::Color::whiteColor(), kDarkGrey);
}

TEST_F(CustomSlideButtonsTest, ATabletKeepsTheRegularTitleFace)
{
    // An idiom value of 1 set before the row is built gives the regular face at 15 points; two
    // titles split the 320 points into 160 each.
    device::Settings::shared().setValue("DeviceIdiom", 1);
    auto row = ns::alloc<CustomSlideButtons>()->initWithFrame(ui::Rect(0, 0, 320, 30), { "free", "paid" });
    auto first = std::dynamic_pointer_cast<ui::Button>(row->viewWithTag(CustomSlideButtons::kButtonTagBase));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->frame(), ui::Rect(0, 0, 160, 30));
    EXPECT_EQ(first->titleLabel()->font()->fontName(), "Arial");
    EXPECT_EQ(first->titleLabel()->font()->pointSize(), 15);
}

TEST_F(CustomSlideButtonsTest, ATapOnAnotherButtonSlidesToItAndTellsTheOwnerOnce)
{
    // Tapping button 2 from the start selects it, centres the slide view on it with a 0.2 second
    // animation and sends one action.
    button(2)->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    EXPECT_EQ(m_buttons->selectIndex(), 2);
    EXPECT_EQ(m_buttons->slideview->center(), button(2)->center());
    EXPECT_EQ(m_owner->taps, 1);
    ASSERT_FALSE(ui::Animation::history().empty());
    EXPECT_DOUBLE_EQ(ui::Animation::history().back().duration, 0.2);
    expectTitleColours(2, ui::Color::whiteColor(), kDarkGrey);

    // The animation count is kept so the second tap can be shown to add none.
    const auto animations = ui::Animation::history().size();
    button(2)->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    EXPECT_EQ(m_owner->taps, 1) << "the chosen button again sends nothing";
    EXPECT_EQ(ui::Animation::history().size(), animations) << "and moves nothing";
}

TEST_F(CustomSlideButtonsTest, ADefaultChoiceMovesAtOnceAndSendsNoAction)
{
    const auto animations = ui::Animation::history().size();
    // A default choice moves the slide view at once: centre x is 106 + 106 / 2 = 159 and y is 30 /
    // 2 = 15, with no animation and no action.
    m_buttons->SetDefaultSelect(1);
    EXPECT_EQ(m_buttons->selectIndex(), 1);
    EXPECT_EQ(m_buttons->slideview->center(), (ui::Point { 159, 15 }));
    EXPECT_EQ(m_owner->taps, 0);
    EXPECT_EQ(ui::Animation::history().size(), animations);
    expectTitleColours(1, ui::Color::whiteColor(), kDarkGrey);

    // After the default choice of 1, button 0 is a different button again, so tapping it sends an
    // action.
    button(0)->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    EXPECT_EQ(m_owner->taps, 1) << "after a default choice the first button is another one again";
}

TEST_F(CustomSlideButtonsTest, ThemesChooseTheTitleColourPair)
{
    m_buttons->SetDefaultSelect(1);
    // kNight and theme code 0 both give the grey-blue pair; kDay returns to dark grey, and the
    // chosen title stays white throughout.
    m_buttons->chanageTheme(theme(ThemeInfo::kNight));
    expectTitleColours(1, ui::Color::whiteColor(), kNightGreyBlue);
    m_buttons->chanageTheme(theme(0));
    expectTitleColours(1, ui::Color::whiteColor(), kNightGreyBlue);
    m_buttons->chanageTheme(theme(ThemeInfo::kDay));
    expectTitleColours(1, ui::Color::whiteColor(), kDarkGrey);
}

} // namespace
