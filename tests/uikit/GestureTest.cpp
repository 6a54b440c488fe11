// Gesture recognisers fed by the touch dispatch: swipe directions, tap counts, long presses on the manual
// clock, pans, and what the touched view sees once a recogniser claims the touch.

#include "KitFixture.h"

#include "uikit/Control.h"
#include "uikit/EventDispatch.h"
#include "uikit/LongPressGestureRecognizer.h"
#include "uikit/PanGestureRecognizer.h"
#include "uikit/SwipeGestureRecognizer.h"
#include "uikit/TapGestureRecognizer.h"
#include "uikit/Touch.h"

#include <gtest/gtest.h>

namespace {

using ui::GestureRecognizer;
using ui::Point;
using ui::Touch;
namespace Swipe = ui::SwipeDirections;

// Counts the actions of the recognisers it is the target of, with the state each saw.
class Handler : public ns::Object {
public:
    // Records the recogniser's state when its action fires; a sender that is not a
    // GestureRecognizer is recorded as Failed, so every action adds exactly one entry.
    void handle(const ns::Ref<ns::Object>& sender)
    {
        auto recognizer = std::dynamic_pointer_cast<GestureRecognizer>(sender);
        states.push_back(recognizer ? recognizer->state() : GestureRecognizer::State::Failed);
    }
    std::vector<GestureRecognizer::State> states;
};

// A view that writes the touch messages it gets.
class TouchLog : public ui::View {
public:
    void touchesBegan(const ui::Touches&) override { messages.push_back("began"); }
    void touchesMoved(const ui::Touches&) override { messages.push_back("moved"); }
    void touchesEnded(const ui::Touches& touches) override
    {
        messages.push_back("ended");
        // Keeps the tap count of the first touch in the ending set, so a test can see the count a
        // tap reached the view with.
        lastTapCount = touches.front()->tapCount();
    }
    void touchesCancelled(const ui::Touches&) override { messages.push_back("cancelled"); }
    std::vector<std::string> messages;
    int lastTapCount = 0;
};

class GestureTest : public kit_testing::KitFixture {
protected:
    template <class R>
    ns::Ref<R> attach(const ns::Ref<ui::View>& view)
    {
        // The action calls handler->handle, and the recogniser is returned so a test can change
        // its settings after attaching it.
        auto recognizer = ns::alloc<R>();
        recognizer->initWithTarget(ui::Action(handler, &Handler::handle));
        view->addGestureRecognizer(recognizer);
        return recognizer;
    }

    ns::Ref<Handler> handler = ns::alloc<Handler>();
    // page covers the whole 320 by 480 window, so every touch below lands on it unless a subview
    // is hit first.
    ns::Ref<TouchLog> page = place<TouchLog>(ui::Rect(0, 0, 320, 480));
};

struct SwipeCase {
    const char* name;
    Point from;
    Point to;
    // The direction the movement should be classed as, 0 for none.
    ui::SwipeDirection moved;
};

TEST_F(GestureTest, SwipeDirectionOfAMovement)
{
    const SwipeCase cases[] = {
        { "right", { 50, 200 }, { 200, 210 }, Swipe::Right },
        { "left", { 200, 200 }, { 50, 190 }, Swipe::Left },
        { "up", { 100, 300 }, { 110, 100 }, Swipe::Up },
        { "down", { 100, 100 }, { 90, 300 }, Swipe::Down },
        { "too short", { 100, 100 }, { 125, 100 }, 0 },
        { "diagonal", { 100, 100 }, { 200, 200 }, 0 },
        { "just long enough", { 100, 100 }, { 130, 100 }, Swipe::Right },
    };
    // The offset is end minus start: right is dx 150, dy 10; too short moves 25 points and fails
    // while 30 points succeeds; the diagonal, 100 each way, is neither horizontal nor vertical.
    for (const auto& c : cases)
        EXPECT_EQ(ui::SwipeGestureRecognizer::directionOfMovement(c.to.x - c.from.x, c.to.y - c.from.y), c.moved) << c.name;
}

TEST_F(GestureTest, SwipeIsRecognisedOnlyInAnAllowedDirection)
{
    // The back gesture of the pages: a right swipe recogniser on the page's view.
    auto swipe = attach<ui::SwipeGestureRecognizer>(page);
    // A leftward swipe against a recogniser that allows only its default, Right, fails without
    // calling the action.
    ui::EventDispatch::swipe(window, { 200, 200 }, { 40, 200 });
    EXPECT_TRUE(handler->states.empty());
    EXPECT_EQ(swipe->state(), GestureRecognizer::State::Failed);
    ui::EventDispatch::swipe(window, { 40, 200 }, { 200, 200 });
    ASSERT_EQ(handler->states, (std::vector { GestureRecognizer::Recognized }));
    EXPECT_EQ(swipe->direction, Swipe::Right);
    EXPECT_EQ(swipe->swipedDirection(), Swipe::Right);
    // The location is where the touch started, 40,200, not where it ended.
    EXPECT_EQ(swipe->locationInView(page), (Point { 40, 200 }));
    // Left and right together: both recognised, each reported.
    swipe->direction = Swipe::Left | Swipe::Right;
    // With both directions allowed, a leftward swipe is recognised too, and swipedDirection
    // reports which of the two it was.
    ui::EventDispatch::swipe(window, { 200, 200 }, { 40, 200 });
    EXPECT_EQ(handler->states.size(), 2u);
    EXPECT_EQ(swipe->swipedDirection(), Swipe::Left);
}

TEST_F(GestureTest, RecognisedGestureCancelsTheTouchInTheView)
{
    attach<ui::SwipeGestureRecognizer>(page);
    // The view sees both moves, which match the last argument, before the swipe is recognised, and
    // then cancelled in place of ended.
    ui::EventDispatch::swipe(window, { 40, 200 }, { 200, 200 }, 2);
    EXPECT_EQ(page->messages, (std::vector<std::string> { "began", "moved", "moved", "cancelled" }));
    page->messages.clear();
    // A touch that no recogniser claims reaches the view whole.
    ui::EventDispatch::tap(window, { 100, 100 }, 2);
    EXPECT_EQ(page->messages, (std::vector<std::string> { "began", "ended" }));
    // The tap count of 2 given to tap reaches the view's touch intact.
    EXPECT_EQ(page->lastTapCount, 2);
}

TEST_F(GestureTest, TapNeedsItsTapCountAndLittleMovement)
{
    auto tap = attach<ui::TapGestureRecognizer>(page);
    tap->numberOfTapsRequired = 2;
    // One tap is short of the two required and a 50-point drag moves too far, so neither fires;
    // only the double tap at a fixed point does.
    ui::EventDispatch::tap(window, { 100, 100 }, 1);
    EXPECT_TRUE(handler->states.empty());
    ui::EventDispatch::swipe(window, { 100, 100 }, { 100, 150 });
    EXPECT_TRUE(handler->states.empty());
    ui::EventDispatch::tap(window, { 100, 100 }, 2);
    EXPECT_EQ(handler->states.size(), 1u);
    EXPECT_EQ(tap->locationInView(page), (Point { 100, 100 }));
}

TEST_F(GestureTest, RecognisersOfAncestorsSeeTheTouchButNotOnAControl)
{
    auto child = ns::alloc<TouchLog>();
    child->initWithFrame(ui::Rect(10, 10, 100, 100));
    page->addSubview(child);
    auto control = std::static_pointer_cast<ui::Control>(ns::alloc<ui::Control>()->initWithFrame(ui::Rect(200, 10, 100, 100)));
    page->addSubview(control);
    // Only page has a recogniser; the tap at 50,50 lands on child, whose touch the page's
    // recogniser takes and then cancels in the child.
    attach<ui::TapGestureRecognizer>(page);
    ui::EventDispatch::tap(window, { 50, 50 });
    EXPECT_EQ(handler->states.size(), 1u);
    EXPECT_EQ(child->messages, (std::vector<std::string> { "began", "cancelled" }));
    // 250,50 lies inside the control, and a touch on a control is left to it, so the count stays
    // at one.
    ui::EventDispatch::tap(window, { 250, 50 });
    EXPECT_EQ(handler->states.size(), 1u);
}

TEST_F(GestureTest, LongPressBeginsAfterTheDurationOnTheClock)
{
    auto press = attach<ui::LongPressGestureRecognizer>(page);
    ui::EventDispatch::sendTouches(window, { 100, 100 }, Touch::Phase::Began);
    // 0.4 seconds is not yet the press duration; 0.11 more, 0.51 in all, passes it and the
    // recogniser begins.
    advance(0.4);
    EXPECT_TRUE(handler->states.empty());
    advance(0.11);
    ASSERT_EQ(handler->states, (std::vector { GestureRecognizer::State::Began }));
    // A 20-point move after the press has begun is reported as Changed, and lifting the finger
    // ends it.
    ui::EventDispatch::sendTouches(window, { 120, 100 }, Touch::Phase::Moved);
    ui::EventDispatch::sendTouches(window, { 120, 100 }, Touch::Phase::Ended);
    EXPECT_EQ(handler->states,
        (std::vector { GestureRecognizer::State::Began, GestureRecognizer::State::Changed, GestureRecognizer::State::Ended }));
    // Lifted early, the press fails and its timer never fires.
    handler->states.clear();
    ui::EventDispatch::tap(window, { 100, 100 });
    advance(1);
    EXPECT_TRUE(handler->states.empty());
    // The failure shows in the recogniser's state although no action was sent.
    EXPECT_EQ(press->state(), GestureRecognizer::State::Failed);
}

TEST_F(GestureTest, LongPressEndedBeforeItsTimerLeavesNothingBehind)
{
    ns::Weak<ui::LongPressGestureRecognizer> weak;
    {
        auto press = attach<ui::LongPressGestureRecognizer>(page);
        weak = press;
        ui::EventDispatch::sendTouches(window, { 100, 100 }, Touch::Phase::Began);
        // The recogniser is removed while its touch is down and its timer pending; once the local
        // reference goes at the end of the scope the weak reference must expire, so the pending
        // timer keeps nothing alive.
        page->removeGestureRecognizer(press);
    }
    EXPECT_TRUE(weak.expired());
    // Advancing past the press duration then calls nothing.
    advance(1);
    EXPECT_TRUE(handler->states.empty());
}

TEST_F(GestureTest, PanReportsItsTranslation)
{
    auto pan = attach<ui::PanGestureRecognizer>(page);
    // The 5-point move does not start the pan; the later move to 130,90 does, with translation
    // measured from the first touch at 100,100.
    ui::EventDispatch::sendTouches(window, { 100, 100 }, Touch::Phase::Began);
    ui::EventDispatch::sendTouches(window, { 105, 100 }, Touch::Phase::Moved);
    EXPECT_TRUE(handler->states.empty());
    ui::EventDispatch::sendTouches(window, { 130, 90 }, Touch::Phase::Moved);
    EXPECT_EQ(pan->translationInView(page), (Point { 30, -10 }));
    // Resetting the translation to zero makes the end point count from 130,90, giving 10,0.
    pan->setTranslation({ 0, 0 }, page);
    ui::EventDispatch::sendTouches(window, { 140, 90 }, Touch::Phase::Ended);
    EXPECT_EQ(pan->translationInView(page), (Point { 10, 0 }));
    // No Changed is recorded: the move that starts the pan reports Began, and the next event is
    // the end.
    EXPECT_EQ(handler->states, (std::vector { GestureRecognizer::State::Began, GestureRecognizer::State::Ended }));
}

} // namespace
