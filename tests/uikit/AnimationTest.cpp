// View animations and layer transactions: changes apply at once, and the stop and completion callbacks
// arrive through the main loop after delay + duration on the manual clock, never before.

#include "KitFixture.h"

#include "uikit/Animation.h"
#include "uikit/Layer.h"
#include "uikit/Transaction.h"
#include "uikit/View.h"

#include <gtest/gtest.h>

namespace {

using ui::Animation;

// Writes each did-stop it is told of.
class StopListener : public ns::Object {
public:
    // Tests view animations and layer transactions on a manual clock. StopListener stores each
    // did-stop as the animation's name plus "finished" or "stopped", and keeps the last context it
    // was given. Every test gets a fresh view and listener from the fixture. It then drives the
    // static Animation or Transaction calls and moves the clock with advance. The checks cover
    // property changes that land at commit, callbacks that wait for delay plus duration, nested
    // blocks that stop on their own schedules, delegates held weakly, and the history each class
    // records.
    void animationDidStop(const std::string& name, bool finished, const ns::Ref<ns::Object>& context)
    {
        stops.push_back(name + (finished ? " finished" : " stopped"));
        lastContext = context;
    }
    std::vector<std::string> stops;
    ns::Ref<ns::Object> lastContext;
};

class AnimationTest : public kit_testing::KitFixture {
protected:
    ns::Ref<ui::View> view = place<ui::View>(ui::Rect(0, 431, 320, 49));
    ns::Ref<StopListener> listener = ns::alloc<StopListener>();
};

TEST_F(AnimationTest, DidStopArrivesAfterDelayPlusDurationNotBefore)
{
    auto context = ns::alloc<ns::Object>();
    Animation::beginAnimations("showTabBar", context);
    Animation::setAnimationDuration(0.3);
    Animation::setAnimationDelay(0.2);
    Animation::setAnimationDelegate(listener, &StopListener::animationDidStop);
    // The frame takes its final value at once; the animation only schedules the stop callback.
    view->setFrame(ui::Rect(0, 480, 320, 49));
    Animation::commitAnimations();
    EXPECT_EQ(view->frame(), ui::Rect(0, 480, 320, 49)); // at once
    EXPECT_TRUE(listener->stops.empty());
    // The delay of 0.2 plus the duration of 0.3 makes 0.5. So nothing has arrived at 0.49, and
    // exactly one stop has arrived by 0.51.
    advance(0.49);
    EXPECT_TRUE(listener->stops.empty());
    advance(0.02);
    EXPECT_EQ(listener->stops, (std::vector<std::string> { "showTabBar finished" }));
    EXPECT_EQ(listener->lastContext, context);
    // A stop is delivered once; more time adds nothing.
    advance(5);
    EXPECT_EQ(listener->stops.size(), 1u);
}

TEST_F(AnimationTest, CompletionNeverRunsInsideTheCallEvenWithNoDuration)
{
    std::vector<std::string> order;
    // The change block runs inside the call. The completion, even with duration 0, is left for the
    // main loop.
    Animation::animateWithDuration(0, [&] { order.push_back("changes"); }, [&](bool finished) {
        order.push_back(finished ? "done" : "cut");
    });
    EXPECT_EQ(order, (std::vector<std::string> { "changes" }));
    spinUntil([&] { return order.size() == 2; }, "the completion");
    EXPECT_EQ(order.back(), "done");
}

TEST_F(AnimationTest, NestedBlocksStopInTheirOwnTime)
{
    Animation::setAnimationDuration(9); // outside a block: nothing
    Animation::beginAnimations("outer");
    Animation::setAnimationDuration(0.3);
    Animation::setAnimationDelegate(listener, &StopListener::animationDidStop);
    // The inner block has duration 0.1 and no delay. It finishes on its own time, not the outer
    // block's 0.3.
    Animation::animateWithDuration(0.1, 0, ui::AnimationOption::CurveEaseIn, [] {}, [this](bool) {
        listener->stops.push_back("inner");
    });
    EXPECT_TRUE(Animation::isInAnimationBlock());
    Animation::commitAnimations();
    EXPECT_FALSE(Animation::isInAnimationBlock());
    // Worked: by 0.11 only the inner block has finished, by 0.26 nothing more, and by 0.36 the
    // outer block's 0.3 is over.
    advance(0.11);
    EXPECT_EQ(listener->stops, (std::vector<std::string> { "inner" }));
    advance(0.15);
    EXPECT_EQ(listener->stops, (std::vector<std::string> { "inner" }));
    advance(0.1);
    EXPECT_EQ(listener->stops, (std::vector<std::string> { "inner", "outer finished" }));
    // The inner block is committed when its call returns, so it is recorded before the outer
    // block.
    const auto history = Animation::history();
    ASSERT_EQ(history.size(), 2u);
    EXPECT_EQ(history[0].curve, ui::AnimationCurve::EaseIn);
    EXPECT_EQ(history[1].name, "outer");
    EXPECT_DOUBLE_EQ(history[1].duration, 0.3);
}

TEST_F(AnimationTest, ADelegateThatEndedIsNotCalled)
{
    Animation::beginAnimations("suckEffect");
    // The transition number is stored as given, as the history check below shows.
    Animation::setAnimationTransition(103, view, true);
    Animation::setAnimationDuration(0.75);
    Animation::setAnimationDelegate(listener, &StopListener::animationDidStop);
    Animation::commitAnimations();
    ns::Weak<StopListener> weak = listener;
    // The listener's last strong reference is dropped; the weak pointer proves it is gone.
    listener.reset();
    EXPECT_TRUE(weak.expired());
    advance(1); // would call into the ended listener if it were held raw
    EXPECT_EQ(Animation::history().back().transition, 103);
    // The history keeps the transition view weakly; it still resolves because the fixture holds
    // the view.
    EXPECT_EQ(Animation::history().back().transitionView.lock(), view);
}

TEST_F(AnimationTest, TransactionRecordsItsSettingsAndCompletesAfterItsDuration)
{
    bool completed = false;
    ui::Transaction::begin();
    ui::Transaction::setAnimationDuration(0.5);
    ui::Transaction::setDisableActions(true);
    EXPECT_TRUE(ui::Transaction::disableActions());
    ui::Transaction::setCompletionBlock([&] { completed = true; });
    view->layer()->transform = ui::AffineTransform::rotation(3.141592653589793);
    ui::Transaction::commit();
    // Settings last only for their transaction: after commit, disableActions is false again and
    // the duration is back to the default.
    EXPECT_FALSE(ui::Transaction::disableActions());
    EXPECT_DOUBLE_EQ(ui::Transaction::animationDuration(), ui::Transaction::kDefaultDuration);
    // The transaction's 0.5 duration decides when the completion runs: not at 0.49, but by 0.51.
    advance(0.49);
    EXPECT_FALSE(completed);
    advance(0.02);
    EXPECT_TRUE(completed);
    ASSERT_EQ(ui::Transaction::history().size(), 1u);
    // The history keeps the settings the transaction had at commit, even though the live values
    // have been reset.
    EXPECT_TRUE(ui::Transaction::history()[0].disableActions);
    EXPECT_DOUBLE_EQ(ui::Transaction::history()[0].animationDuration, 0.5);
}

} // namespace
