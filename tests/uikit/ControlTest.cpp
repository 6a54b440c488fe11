// Controls: which events a touch sends depending on where it ends, highlighting while down, the
// target/action list, and buttons' per-state values with the fallback to the normal state.

#include "KitFixture.h"

#include "uikit/Button.h"
#include "uikit/Control.h"
#include "uikit/EventDispatch.h"
#include "uikit/Font.h"
#include "uikit/Image.h"
#include "uikit/ImageView.h"
#include "uikit/Label.h"
#include "uikit/Touch.h"

#include <gtest/gtest.h>

namespace {

using ui::ControlEvent::TouchDown;
using ui::ControlEvent::TouchUpInside;
using ui::ControlEvent::TouchUpOutside;
using ui::Point;
using ui::Touch;

// Writes its name into a shared log each time its action runs.
class Recorder : public ns::Object {
public:
    // The log is shared so that several recorders append to one list and a test can read the order
    // their actions ran in across them.
    Recorder(std::shared_ptr<std::vector<std::string>> log, std::string name)
        : m_log(std::move(log))
        , m_name(std::move(name))
    {
    }
    // Appends the recorder's name, then keeps the sender, so a test can check both that the action
    // ran and which control sent it.
    void fire(const ns::Ref<ns::Object>& sender)
    {
        m_log->push_back(m_name);
        lastSender = sender;
    }
    // A strong reference, so a recorder keeps the last control that sent to it alive until this is
    // reset.
    ns::Ref<ns::Object> lastSender;

private:
    std::shared_ptr<std::vector<std::string>> m_log;
    std::string m_name;
};

// Each test gets one bare control with three recorders registered on it, one per touch event.
class ControlTest : public kit_testing::KitFixture {
protected:
    ControlTest()
    {
        // The touch points in these tests treat the control as covering x 10 up to but not
        // including 110, and y 10 to 50; a touch ending at x 110 counts as outside.
        control = place<ui::Control>(ui::Rect(10, 10, 100, 40));
        // recorders[0] answers TouchDown, recorders[1] TouchUpInside and recorders[2]
        // TouchUpOutside; the tests below pick recorders by these indices.
        for (auto [name, event] : { std::pair { "down", TouchDown }, { "upInside", TouchUpInside }, { "upOutside", TouchUpOutside } }) {
            recorders.push_back(ns::alloc<Recorder>(log, name));
            control->addTarget(ui::Action(recorders.back(), &Recorder::fire), event);
        }
    }
    // Sends a single touch in the given phase to the window at a window point, so hit testing, not
    // the test, decides which view receives it.
    void touch(Point point, Touch::Phase phase) { ui::EventDispatch::sendTouches(window, point, phase); }

    // Declared before recorders and control, so the log already exists when the constructor body
    // hands it to each recorder.
    std::shared_ptr<std::vector<std::string>> log = std::make_shared<std::vector<std::string>>();
    std::vector<ns::Ref<Recorder>> recorders;
    ns::Ref<ui::Control> control;
};

// A touch that begins at (50, 30), passes through moves and ends at end; events is the log the
// control must produce.
struct TouchPath {
    const char* name;
    std::vector<Point> moves;
    Point end;
    std::vector<std::string> events;
};

// Only where the touch ends decides the up event: "out and back in" leaves the control and still
// ends with upInside.
TEST_F(ControlTest, TouchUpInsideOnlyForATouchThatEndsInside)
{
    const TouchPath paths[] = {
        { "still", {}, { 50, 30 }, { "down", "upInside" } },
        { "moved within", { { 100, 45 } }, { 100, 45 }, { "down", "upInside" } },
        { "dragged out", { { 200, 30 } }, { 200, 30 }, { "down", "upOutside" } },
        { "out and back in", { { 200, 30 }, { 60, 30 } }, { 60, 30 }, { "down", "upInside" } },
        { "ends just past the edge", {}, { 110, 30 }, { "down", "upOutside" } },
    };
    for (const auto& path : paths) {
        // Cleared per path, so each path is compared only with the events it produced itself.
        log->clear();
        touch({ 50, 30 }, Touch::Phase::Began);
        for (Point move : path.moves)
            touch(move, Touch::Phase::Moved);
        touch(path.end, Touch::Phase::Ended);
        EXPECT_EQ(*log, path.events) << path.name;
        // Whichever up event was sent, the highlight is gone once the touch has ended.
        EXPECT_FALSE(control->isHighlighted()) << path.name;
    }
}

TEST_F(ControlTest, HighlightsWhileTheTouchIsDownAndInside)
{
    // The highlight follows the touch: it drops when the touch moves to x 200, outside the
    // control, and comes back when it returns to x 50.
    touch({ 50, 30 }, Touch::Phase::Began);
    EXPECT_TRUE(control->isHighlighted());
    EXPECT_EQ(control->state(), ui::ControlStates::Highlighted);
    touch({ 200, 30 }, Touch::Phase::Moved);
    EXPECT_FALSE(control->isHighlighted());
    touch({ 50, 30 }, Touch::Phase::Moved);
    EXPECT_TRUE(control->isHighlighted());
    touch({ 50, 30 }, Touch::Phase::Ended);
    EXPECT_FALSE(control->isHighlighted());
    // The control passes itself as the sender to the up-inside target.
    EXPECT_EQ(recorders[1]->lastSender, control);
}

// A disabled control reports Disabled as its whole state, neither highlights nor sends any event
// for a tap.
TEST_F(ControlTest, DisabledControlSendsNothing)
{
    control->setEnabled(false);
    EXPECT_EQ(control->state(), ui::ControlStates::Disabled);
    ui::EventDispatch::tap(window, { 50, 30 });
    EXPECT_TRUE(log->empty());
    EXPECT_FALSE(control->isHighlighted());
}

TEST_F(ControlTest, RemovedAndEndedTargetsAreNotCalled)
{
    // Removes only recorders[0] for TouchDown, leaving the other registrations untouched.
    control->removeTarget(recorders[0], TouchDown);
    recorders[2].reset(); // the up-outside target ends; its action stays registered
    // Only upInside is logged: TouchDown lost its target and the up-outside target no longer
    // exists.
    control->sendActionsForControlEvents(ui::ControlEvent::AllTouchEvents);
    EXPECT_EQ(*log, (std::vector<std::string> { "upInside" }));
    EXPECT_EQ(control->allTargets().size(), 1u);
    // The ended target is missing from allTargets, yet TouchUpOutside still counts among the
    // registered events.
    EXPECT_EQ(control->allControlEvents(), TouchUpInside | TouchUpOutside);
    // A null target removes every target, leaving no registered events.
    control->removeTarget(nullptr);
    EXPECT_EQ(control->allControlEvents(), 0u);
}

// Removes every target of its control when called, and ends the control's last owner.
class SelfRemover : public ns::Object {
public:
    // Counts every call; only a Control sender is stripped of its targets and taken out of its
    // superview.
    void fire(const ns::Ref<ns::Object>& sender)
    {
        ++calls;
        if (auto control = std::dynamic_pointer_cast<ui::Control>(sender)) {
            control->removeTarget(nullptr);
            control->removeFromSuperview();
        }
    }
    int calls = 0;
};

TEST_F(ControlTest, AnActionMayRemoveTargetsAndTheControlDuringTheSend)
{
    auto remover = ns::alloc<SelfRemover>();
    control->addTarget(ui::Action(remover, &SelfRemover::fire), TouchUpInside);
    ns::Weak<ui::Control> weak = control;
    // After this reset the window's view tree is the only owner the test keeps of the control.
    control.reset();
    ui::EventDispatch::tap(window, { 50, 30 });
    EXPECT_EQ(remover->calls, 1);
    // The recorders registered before the remover still ran although the remover cleared all
    // targets during the send.
    EXPECT_EQ(*log, (std::vector<std::string> { "down", "upInside" }));
    EXPECT_EQ(recorders[1]->lastSender, weak.lock());
    // Both recorders that ran still held the control as lastSender; releasing them drops its last
    // owners, so the weak reference expires.
    for (const auto& recorder : recorders)
        recorder->lastSender.reset();
    EXPECT_TRUE(weak.expired());
}

class ButtonTest : public kit_testing::KitFixture {
protected:
    // A custom button with two 20 x 20 images told apart by colour.
    ns::Ref<ui::Button> button = ui::Button::buttonWithType(ui::ButtonType::Custom);
    ns::Ref<ui::Image> normal = ui::Image::imageWithColor(ui::Color::redColor(), { 20, 20 });
    ns::Ref<ui::Image> pressed = ui::Image::imageWithColor(ui::Color::blueColor(), { 20, 20 });
};

struct StateCase {
    const char* name;
    bool highlighted;
    bool selected;
    bool enabled;
    std::string title;
    bool pressedImage;
};

TEST_F(ButtonTest, PerStateValuesFallBackToTheNormalState)
{
    // The values the tab buttons set: normal, highlighted, selected, and selected-highlighted images; a
    // title for normal and selected only.
    button->setImage(normal, ui::ControlStates::Normal);
    for (ui::ControlState state : { 1u, 4u, 5u })
        button->setImage(pressed, state);
    button->setTitle(std::string("播放"), ui::ControlStates::Normal);
    button->setTitle(std::string("暂停"), ui::ControlStates::Selected);
    // "selected and highlighted" shows the normal title: no title was set for that combined state
    // and it does not fall back to the selected one; the disabled cases have nothing set and fall
    // back to normal too.
    const StateCase cases[] = {
        { "normal", false, false, true, "播放", false },
        { "highlighted", true, false, true, "播放", true },
        { "selected", false, true, true, "暂停", true },
        { "selected and highlighted", true, true, true, "播放", true },
        { "disabled", false, false, false, "播放", false },
        { "selected and disabled", false, true, false, "播放", false },
    };
    // All three flags are set on every pass, so no case inherits state from the one before it.
    for (const auto& c : cases) {
        button->setHighlighted(c.highlighted);
        button->setSelected(c.selected);
        button->setEnabled(c.enabled);
        EXPECT_EQ(button->currentTitle(), c.title) << c.name;
        EXPECT_EQ(button->currentImage(), c.pressedImage ? pressed : normal) << c.name;
        // The subviews show the current values at once, without a layout pass.
        EXPECT_EQ(button->titleLabel()->text(), c.title) << c.name;
        EXPECT_EQ(button->imageView()->image(), button->currentImage()) << c.name;
    }
}

TEST_F(ButtonTest, UnsettingAStateValueFallsBackAgainAndNothingSetIsNothing)
{
    // With nothing set, no title is reported for any state, no image, and the label stays hidden.
    EXPECT_EQ(button->titleForState(ui::ControlStates::Highlighted), std::nullopt);
    EXPECT_EQ(button->imageForState(ui::ControlStates::Normal), nullptr);
    EXPECT_TRUE(button->titleLabel()->isHidden());
    // A custom button's titles are white unless told otherwise.
    EXPECT_EQ(button->titleColorForState(ui::ControlStates::Selected), ui::Color::whiteColor());
    button->setTitleColor(ui::Color::redColor(), ui::ControlStates::Highlighted);
    button->setHighlighted(true);
    EXPECT_EQ(button->titleLabel()->textColor(), ui::Color::redColor());
    // Passing no colour unsets the highlighted value, so the current colour falls back to the
    // default white.
    button->setTitleColor(std::nullopt, ui::ControlStates::Highlighted);
    EXPECT_EQ(button->currentTitleColor(), ui::Color::whiteColor());
    button->setImage(pressed, ui::ControlStates::Highlighted);
    // Setting a null image unsets it; with no image for any state the image view is hidden.
    button->setImage(nullptr, ui::ControlStates::Highlighted);
    EXPECT_EQ(button->currentImage(), nullptr);
    EXPECT_TRUE(button->imageView()->isHidden());
}

TEST_F(ButtonTest, LaysOutImageThenTitleInTheInsetContent)
{
    button->setFrame(ui::Rect(0, 0, 100, 40));
    button->setImage(normal, ui::ControlStates::Normal); // 20 x 20
    button->setTitle(std::string("abcd"), ui::ControlStates::Normal);
    button->titleLabel()->setFont(ui::Font::systemFontOfSize(10)); // 22 x 12
    button->setContentEdgeInsets({ 0, 10, 0, 0 });
    button->layoutSubviews();
    // Content 10..100; the group of 42 is centred in it: image at 34, title at 54.
    EXPECT_EQ(button->imageView()->frame(), ui::Rect(34, 10, 20, 20));
    EXPECT_EQ(button->titleLabel()->frame(), ui::Rect(54, 14, 22, 12));
    // The frames below update without a further layoutSubviews call.
    button->contentHorizontalAlignment = ui::ContentHorizontalAlignment::Left;
    button->setImageEdgeInsets({ 0, 5, 0, 0 });
    button->setTitleEdgeInsets({ 0, 5, 0, 0 });
    // Left-aligned, the image would start at 10 and the title at 30; each moves right by its own
    // left inset of 5, giving 15 and 35.
    EXPECT_EQ(button->imageView()->frame().origin, (Point { 15, 10 }));
    EXPECT_EQ(button->titleLabel()->frame().origin, (Point { 35, 14 }));
    // 10 content inset + 20 image + 22 title = 52 wide; height is the taller of 20 and 12.
    EXPECT_EQ(button->sizeThatFits({}), (ui::Size { 52, 20 }));
}

TEST_F(ButtonTest, TapOnAButtonInAWindowSendsTouchUpInside)
{
    auto log = std::make_shared<std::vector<std::string>>();
    auto recorder = ns::alloc<Recorder>(log, "tap");
    button->setFrame(ui::Rect(0, 431, 64, 49));
    button->addTarget(ui::Action(recorder, &Recorder::fire), TouchUpInside);
    window->addSubview(button);
    // The tap lands on the button, not on its image view or label, which take no touches.
    button->setImage(normal, ui::ControlStates::Normal);
    // (32, 455) lies inside the button's frame (x 0 to 64, y 431 to 480), and tap returns the view
    // that took the touch.
    EXPECT_EQ(ui::EventDispatch::tap(window, { 32, 455 }), button);
    EXPECT_EQ(*log, (std::vector<std::string> { "tap" }));
}

} // namespace
