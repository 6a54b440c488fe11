// The themed switch: where its strip, thumb and labels stand in each position, and which touches toggle it.

#include "support/MainLoopFixture.h"

#include "core/UIImageViewTheme.h"
#include "core/UIThemeTextViews.h"
#include "core/UIThemeViews.h"
#include "uikit/Animation.h"
#include "uikit/Layer.h"
#include "uikit/Touch.h"
#include "widgets/CustomUISwitch.h"

#include <gtest/gtest.h>

namespace {

// Reads the switch's value whenever its touch-up-inside actions arrive.
class SwitchOwner : public ns::Object {
public:
    std::vector<bool> seen;
    // Records the switch's value at each action, which shows whether the toggle happened before
    // the owner was told.
    void onTap(const ns::Ref<ns::Object>& sender) { seen.push_back(std::static_pointer_cast<CustomUISwitch>(sender)->on()); }
};

class CustomUISwitchTest : public testing_support::MainLoopFixture {
protected:
    CustomUISwitchTest()
    {
        // An 80 by 33 switch, with m_owner registered for touch-up-inside.
        m_switch = std::static_pointer_cast<CustomUISwitch>(ns::alloc<CustomUISwitch>()->initWithFrame(ui::Rect(0, 0, 80, 33)));
        m_switch->addTarget(ui::Action(m_owner, &SwitchOwner::onTap), ui::ControlEvent::TouchUpInside);
    }

    // A tap that begins inside and ends at x (the switch stands at the window's origin).
    void tapEndingAt(double x)
    {
        // The touch begins inside the switch; only where it ends decides whether it counts.
        m_switch->touchesBegan({ ns::alloc<ui::Touch>(m_switch, ui::Point { 40, 15 }, 1) });
        m_switch->touchesEnded({ ns::alloc<ui::Touch>(m_switch, ui::Point { x, 15 }, 1, ui::Touch::Phase::Ended) });
    }
    // Where a subview of the strip stands in the switch's own coordinates.
    ui::Rect inSwitch(const ns::Ref<ui::View>& view) const { return view->convertRectToView(view->bounds(), m_switch); }

    ns::Ref<SwitchOwner> m_owner = ns::alloc<SwitchOwner>();
    ns::Ref<CustomUISwitch> m_switch;
};

TEST_F(CustomUISwitchTest, StartsOffWithTheThumbLeftAndOffBesideIt)
{
    EXPECT_FALSE(m_switch->on());
    EXPECT_TRUE(m_switch->clipsToBounds);
    // When off, the 34-wide thumb sits at the left and the off label starts 5 points past it at
    // 39.
    EXPECT_EQ(m_switch->layer()->cornerRadius, 15);
    EXPECT_EQ(m_switch->backview()->frame(), ui::Rect(0, 0, 80, 33));
    EXPECT_EQ(inSwitch(m_switch->switchview), ui::Rect(0, 0, 34, 33));
    EXPECT_EQ(inSwitch(m_switch->offlabel), ui::Rect(39, 0, 50, 33));
    EXPECT_EQ(m_switch->offlabel->text(), "OFF");
    EXPECT_FALSE(m_switch->backview()->userInteractionEnabled);
    EXPECT_EQ(m_switch->backgroundview->dayImagePath.value_or(""), "day_switch_bg");
}

TEST_F(CustomUISwitchTest, OnMovesTheStrip46PointsAt80Wide)
{
    // Turning on moves the strip by 80 - 34 = 46, which puts the thumb flush with the right edge;
    // turning off returns the strip to 0.
    m_switch->setOn(true);
    EXPECT_TRUE(m_switch->on());
    EXPECT_EQ(m_switch->backview()->frame(), ui::Rect(46, 0, 80, 33));
    EXPECT_EQ(inSwitch(m_switch->switchview), ui::Rect(46, 0, 34, 33));
    EXPECT_EQ(inSwitch(m_switch->onlabel).origin.x, 10);
    EXPECT_EQ(m_switch->onlabel->text(), "ON");

    m_switch->setOn(false);
    EXPECT_EQ(m_switch->backview()->frame(), ui::Rect(0, 0, 80, 33));
}

TEST_F(CustomUISwitchTest, ATapInsideTogglesBeforeTheOwnerIsTold)
{
    // Ending at 70, inside the 80-point width, toggles the switch; the owner already sees true,
    // and the move is animated over 0.3 seconds.
    tapEndingAt(70);
    EXPECT_TRUE(m_switch->on());
    EXPECT_EQ(m_owner->seen, std::vector<bool> { true });
    EXPECT_EQ(m_switch->backview()->frame().origin.x, 46);
    ASSERT_FALSE(ui::Animation::history().empty());
    EXPECT_DOUBLE_EQ(ui::Animation::history().back().duration, 0.3);

    // Ending at 10 also toggles, back to off, so where inside the switch a touch ends does not
    // pick a side.
    tapEndingAt(10);
    EXPECT_FALSE(m_switch->on());
    EXPECT_EQ(m_owner->seen, (std::vector<bool> { true, false }));
}

TEST_F(CustomUISwitchTest, ATouchEndingOutsideLeavesItAsItWas)
{
    // Ending at 120, past the 80-point width, changes nothing and sends no action.
    tapEndingAt(120);
    EXPECT_FALSE(m_switch->on());
    EXPECT_EQ(m_switch->backview()->frame().origin.x, 0);
    EXPECT_TRUE(m_owner->seen.empty());
}

} // namespace
