// The group buttons: which taps select a button and deselect the rest of its group, and the selection set
// in code.

#include "support/MainLoopFixture.h"

#include "uikit/Touch.h"
#include "widgets/MenuItemButton.h"

#include <gtest/gtest.h>

namespace {

// Tests that tapping a MenuItemButton selects it and deselects only the other buttons with the
// same groupID, that three kinds of tap change nothing, and that SetSelectState changes just the
// one button. The fixture puts four group buttons and a plain ui::Button in one parent, all
// starting selected. tap() hands a begin and an end touch straight to the button. selection()
// reads the four group buttons as a string of 1s and 0s. TapCounter counts the TouchUpInside
// actions that SetSelectState sends.
class TapCounter : public ns::Object {
public:
    int taps = 0;
    void onTap(const ns::Ref<ns::Object>&) { ++taps; }
};

// Three buttons of group 1 and one of group 2 side by side, 50 points apart, each 40 wide, plus a plain button.
class MenuItemButtonTest : public testing_support::MainLoopFixture {
protected:
    MenuItemButtonTest()
    {
        m_parent = ns::alloc<ui::View>();
        m_parent->initWithFrame(ui::Rect(0, 0, 320, 40));
        // Buttons 0 to 2 share group 1 and button 3 is alone in group 2, so a tap on any of the
        // first three can only clear the other two of them.
        const std::int32_t groups[] = { 1, 1, 1, 2 };
        for (std::size_t i = 0; i < 4; ++i) {
            auto button = std::static_pointer_cast<MenuItemButton>(ns::alloc<MenuItemButton>()->initWithFrame(
                ui::Rect(static_cast<double>(i) * 50, 0, 40, 40)));
            button->isAlwaysHight = true;
            button->groupID = groups[i];
            // Every button starts selected, so each deselection shows up as a 0 in selection().
            button->setSelected(true);
            m_parent->addSubview(button);
            m_buttons.push_back(button);
        }
        m_plain = ns::alloc<ui::Button>();
        m_plain->initWithFrame(ui::Rect(250, 0, 40, 40));
        m_plain->setSelected(true);
        m_parent->addSubview(m_plain);
    }

    // A tap on the button that ends at x in the button's own coordinates.
    static void tap(const ns::Ref<MenuItemButton>& button, double x)
    {
        // The touch starts at the middle of the 40 by 40 button and is converted with a null
        // target view, which is the space the touches are built in.
        const ui::Point start = button->convertPointToView(ui::Point { 20, 20 }, nullptr);
        // An end x of 60 lies past the button's 40-point width, which is how the "ending outside"
        // case releases off the button.
        const ui::Point end = button->convertPointToView(ui::Point { x, 20 }, nullptr);
        button->touchesBegan({ ns::alloc<ui::Touch>(button, start, 1) });
        button->touchesEnded({ ns::alloc<ui::Touch>(button, end, 1, ui::Touch::Phase::Ended) });
    }
    std::string selection() const
    {
        std::string marks;
        for (const auto& button : m_buttons)
            marks += button->isSelected() ? '1' : '0';
        return marks;
    }

    ns::Ref<ui::View> m_parent;
    std::vector<ns::Ref<MenuItemButton>> m_buttons;
    ns::Ref<ui::Button> m_plain;
};

TEST_F(MenuItemButtonTest, ATapSelectsTheButtonAndDeselectsOnlyItsGroup)
{
    // Tracing the tap on button 1: buttons 0 and 2 share its group and drop to 0, button 1 stays
    // 1, and button 3 in group 2 keeps its 1, giving "0101". The plain button is untouched.
    tap(m_buttons[1], 20);
    EXPECT_EQ(selection(), "0101");
    EXPECT_TRUE(m_plain->isSelected());
}

TEST_F(MenuItemButtonTest, TapsThatDoNotSelect)
{
    // Each case changes one condition on button 0 away from the tap in the first test, which does
    // select.
    const struct {
        const char* what;
        std::int32_t group;
        bool alwaysHigh;
        double endX;
    } cases[] = {
        { "no group", 0, true, 20 },
        { "not kept selected", 1, false, 20 },
        { "ending outside", 1, true, 60 },
    };
    for (const auto& c : cases) {
        for (const auto& button : m_buttons)
            button->setSelected(true);
        m_buttons[0]->groupID = c.group;
        m_buttons[0]->isAlwaysHight = c.alwaysHigh;
        // Button 0 starts deselected so that a selecting tap would give "1111". The expected
        // "0111" shows it stayed off and no other button was cleared.
        m_buttons[0]->setSelected(false);
        tap(m_buttons[0], c.endX);
        EXPECT_EQ(selection(), "0111") << c.what;
    }
}

TEST_F(MenuItemButtonTest, SelectionInCodeTouchesNoOtherButton)
{
    auto counter = ns::alloc<TapCounter>();
    m_buttons[2]->addTarget(ui::Action(counter, &TapCounter::onTap), ui::ControlEvent::TouchUpInside);
    // Deselecting button 2 in code leaves buttons 0, 1 and 3 alone ("1101") and sends no action.
    // Selecting it again sends exactly one TouchUpInside and still clears nothing.
    m_buttons[2]->SetSelectState(false);
    EXPECT_EQ(selection(), "1101");
    EXPECT_EQ(counter->taps, 0);
    m_buttons[2]->SetSelectState(true);
    EXPECT_EQ(selection(), "1111");
    EXPECT_EQ(counter->taps, 1);
    EXPECT_FALSE(m_buttons[2]->adjustsImageWhenDisabled);
}

} // namespace
