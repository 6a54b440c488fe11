// The mask: a tap on the mask itself removes it (or asks its delegate to), a tap on a subview does not,
// and swipes reach the delegate only when it is switched on.

#include "widgets/MaskBackView.h"

#include "support/MainLoopFixture.h"
#include "uikit/EventDispatch.h"
#include "uikit/SwipeGestureRecognizer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class MaskOwner : public ns::Object, public MaskBackViewDelegate {
public:
    std::vector<std::string> heard;
    void RemoveView() override { heard.push_back("RemoveView"); }
    void MoveLeft() override { heard.push_back("MoveLeft"); }
    void MoveRight() override { heard.push_back("MoveRight"); }
};

class MaskBackViewTest : public testing_support::MainLoopFixture {
protected:
    MaskBackViewTest()
    {
        m_screen->initWithFrame(ui::Rect(0, 0, 320, 480));
        m_mask->initWithFrame(ui::Rect(0, 0, 320, 480));
        m_screen->addSubview(m_mask);
        m_panel->initWithFrame(ui::Rect(0, 300, 320, 180));
        m_mask->addSubview(m_panel);
    }

    ns::Ref<ui::View> m_screen = ns::alloc<ui::View>();
    ns::Ref<MaskBackView> m_mask = ns::alloc<MaskBackView>();
    ns::Ref<ui::View> m_panel = ns::alloc<ui::View>();
    ns::Ref<MaskOwner> m_owner = ns::alloc<MaskOwner>();
};

TEST_F(MaskBackViewTest, ATapOnTheMaskRemovesItButNotOneOnItsContent)
{
    EXPECT_EQ(m_mask->backgroundColor(), ui::Color(0, 0, 0, 0.5));
    ui::EventDispatch::tap(m_screen, { 160, 400 });
    EXPECT_EQ(m_mask->superview(), m_screen);
    ui::EventDispatch::tap(m_screen, { 160, 100 });
    EXPECT_FALSE(m_mask->superview());
}

TEST_F(MaskBackViewTest, WithADelegateTheDelegateDecidesAndAnyOtherObjectKeepsTheMask)
{
    m_mask->setDelegate(m_owner);
    ui::EventDispatch::tap(m_screen, { 160, 100 });
    EXPECT_EQ(m_owner->heard, std::vector<std::string> { "RemoveView" });
    EXPECT_EQ(m_mask->superview(), m_screen);

    auto silent = ns::alloc<ns::Object>();
    m_mask->setDelegate(silent);
    m_mask->RemoveView();
    EXPECT_EQ(m_mask->superview(), m_screen);

    silent.reset(); // a delegate that is gone counts as none
    m_mask->RemoveView();
    EXPECT_FALSE(m_mask->superview());
}

TEST_F(MaskBackViewTest, SwipesReachTheDelegateOnlyWhenSwitchedOn)
{
    m_mask->setDelegate(m_owner);
    // Switched off, a swipe is only a touch that ends on the mask.
    ui::EventDispatch::swipe(m_screen, { 100, 100 }, { 200, 100 });
    EXPECT_EQ(m_owner->heard, std::vector<std::string> { "RemoveView" });
    EXPECT_TRUE(m_mask->gestureRecognizers().empty());
    m_owner->heard.clear();

    m_mask->setReceiveRecognize(true);
    EXPECT_TRUE(m_mask->ReceiveRecognize());
    ASSERT_EQ(m_mask->gestureRecognizers().size(), 2u);
    ui::EventDispatch::swipe(m_screen, { 100, 100 }, { 200, 100 });
    ui::EventDispatch::swipe(m_screen, { 200, 100 }, { 100, 100 });
    EXPECT_EQ(m_owner->heard, (std::vector<std::string> { "MoveRight", "MoveLeft" }));

    // An action from a recogniser of the other direction is not passed on.
    auto up = ns::alloc<ui::SwipeGestureRecognizer>();
    up->direction = ui::SwipeDirections::Up;
    m_mask->handleSwipeRight(up);
    m_mask->handleSwipeLeft(up);
    EXPECT_EQ(m_owner->heard.size(), 2u);

    m_mask->setReceiveRecognize(false);
    EXPECT_FALSE(m_mask->ReceiveRecognize());
}

} // namespace
