// The small controls: switch, slider, segmented control, page control, progress view, activity indicator
// and picker, driven by taps as the console makes them.

#include "KitFixture.h"

#include "uikit/ActivityIndicatorView.h"
#include "uikit/Drawing.h"
#include "uikit/EventDispatch.h"
#include "uikit/PageControl.h"
#include "uikit/PickerView.h"
#include "uikit/PickerViewDataSource.h"
#include "uikit/PickerViewDelegate.h"
#include "uikit/ProgressView.h"
#include "uikit/SegmentedControl.h"
#include "uikit/Slider.h"
#include "uikit/Switch.h"
#include "uikit/Touch.h"
#include "uikit/ViewDescription.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using ui::ControlEvent::TouchUpInside;
using ui::ControlEvent::ValueChanged;
using ui::Point;
using ui::Touch;

// Reads the sender's value when an event arrives: what the owner of a control sees.
class ValueReader : public ns::Object {
public:
    void read(const ns::Ref<ns::Object>& sender)
    {
        if (auto control = std::dynamic_pointer_cast<ui::Switch>(sender))
            seen.push_back(control->isOn() ? "on" : "off");
        else if (auto slider = std::dynamic_pointer_cast<ui::Slider>(sender))
            seen.push_back(std::to_string(static_cast<int>(std::lround(slider->value() * 100))));
        else if (auto segmented = std::dynamic_pointer_cast<ui::SegmentedControl>(sender))
            seen.push_back(std::to_string(segmented->selectedSegmentIndex()));
        else if (auto pages = std::dynamic_pointer_cast<ui::PageControl>(sender))
            seen.push_back(std::to_string(pages->currentPage()));
    }
    std::vector<std::string> seen;
};

class SmallControlsTest : public kit_testing::KitFixture {
protected:
    ns::Ref<ValueReader> reader = ns::alloc<ValueReader>();
};

TEST_F(SmallControlsTest, SwitchTurnsOverOnATapAndItsOwnerSeesTheNewValue)
{
    auto toggle = place<ui::Switch>(ui::Rect(200, 10, 10, 10));
    EXPECT_EQ(toggle->frame(), ui::Rect(200, 10, 79, 27));
    toggle->addTarget(ui::Action(reader, &ValueReader::read), ValueChanged | TouchUpInside);
    ui::EventDispatch::tap(window, { 220, 20 });
    EXPECT_EQ(reader->seen, (std::vector<std::string> { "on", "on" }));
    // A touch that leaves the switch before it ends changes nothing.
    ui::EventDispatch::swipe(window, { 220, 20 }, { 220, 200 });
    EXPECT_TRUE(toggle->isOn());
    EXPECT_EQ(reader->seen.size(), 2u);
    toggle->setOn(false);
    EXPECT_EQ(reader->seen.size(), 2u);
}

TEST_F(SmallControlsTest, SliderClampsAndFollowsTheTouch)
{
    auto slider = place<ui::Slider>(ui::Rect(0, 100, 200, 23));
    struct { float set; float expected; } cases[] = {
        { 0.5f, 0.5f }, { 1.5f, 1.0f }, { -2.0f, 0.0f }, { std::numeric_limits<float>::quiet_NaN(), 0.0f },
        { std::numeric_limits<float>::infinity(), 1.0f },
    };
    for (const auto& c : cases) {
        slider->setValue(c.set);
        EXPECT_EQ(slider->value(), c.expected) << c.set;
    }
    slider->setMaximumValue(0.25f);
    EXPECT_EQ(slider->value(), 0.25f);
    slider->setMaximumValue(1.0f);
    slider->setValue(0);
    slider->addTarget(ui::Action(reader, &ValueReader::read), ValueChanged);
    // Continuous: a change for each step of the drag.
    ui::EventDispatch::swipe(window, { 50, 110 }, { 150, 110 }, 2);
    EXPECT_EQ(reader->seen, (std::vector<std::string> { "25", "50", "75" }));
    // Not continuous: one change when the touch ends.
    reader->seen.clear();
    slider->continuous = false;
    ui::EventDispatch::swipe(window, { 150, 110 }, { 300, 110 }, 3);
    EXPECT_EQ(reader->seen, (std::vector<std::string> { "100" }));
}

// Records every control event a slider sends, as the owner of a slider sees them.
class EventRecorder : public ns::Object {
public:
    void touchDown(const ns::Ref<ns::Object>&) { seen.push_back("down"); }
    void valueChanged(const ns::Ref<ns::Object>& sender)
    {
        if (auto slider = std::dynamic_pointer_cast<ui::Slider>(sender))
            seen.push_back("value " + std::to_string(static_cast<int>(std::lround(slider->value() * 100))));
    }
    void touchUpInside(const ns::Ref<ns::Object>&) { seen.push_back("up inside"); }
    void touchUpOutside(const ns::Ref<ns::Object>&) { seen.push_back("up outside"); }
    void listen(ui::Slider& slider)
    {
        auto me = self<EventRecorder>();
        slider.addTarget(ui::Action(me, &EventRecorder::touchDown), ui::ControlEvent::TouchDown);
        slider.addTarget(ui::Action(me, &EventRecorder::valueChanged), ValueChanged);
        slider.addTarget(ui::Action(me, &EventRecorder::touchUpInside), TouchUpInside);
        slider.addTarget(ui::Action(me, &EventRecorder::touchUpOutside), ui::ControlEvent::TouchUpOutside);
    }
    std::vector<std::string> seen;
};

// slideTo is a finger on the thumb: it touches down where the thumb is, drags along the track to the
// value and lifts there, so the owner sees touch down, the values on the way (or one at the end when not
// continuous) and touch up inside, even at the far end of the track. The value lands where asked.
TEST_F(SmallControlsTest, SlideToDragsTheThumbWithTheEventsAFingerSends)
{
    auto slider = place<ui::Slider>(ui::Rect(0, 100, 200, 23));
    slider->setValue(0.2f);
    auto recorder = ns::alloc<EventRecorder>();
    recorder->listen(*slider);
    slider->slideTo(0.6f);
    EXPECT_EQ(slider->value(), 0.6f);
    EXPECT_EQ(recorder->seen, (std::vector<std::string> { "down", "value 30", "value 40", "value 50", "value 60", "up inside" }));

    recorder->seen.clear();
    slider->continuous = false;
    slider->slideTo(7);
    EXPECT_EQ(slider->value(), 1.0f) << "the value is kept in the range";
    EXPECT_EQ(recorder->seen, (std::vector<std::string> { "down", "value 100", "up inside" }));

    // A range of its own: the value lands exactly.
    slider->setMaximumValue(250);
    slider->setMinimumValue(50);
    slider->slideTo(137);
    EXPECT_EQ(slider->value(), 137.0f);

    // A disabled slider takes no finger; the description offers the slide only while it is enabled.
    EXPECT_TRUE(slider->describe().slide);
    recorder->seen.clear();
    slider->setEnabled(false);
    slider->slideTo(60);
    EXPECT_EQ(slider->value(), 137.0f);
    EXPECT_TRUE(recorder->seen.empty());
    EXPECT_FALSE(slider->describe().slide);
}

// A view turned a quarter (the row slider at the side of a list) is found by the hit test where it shows,
// and its description's slide moves it along its own track.
TEST_F(SmallControlsTest, ATurnedSliderIsHitWhereItShowsAndSlides)
{
    auto slider = std::static_pointer_cast<ui::Slider>(ns::alloc<ui::Slider>()->initWithFrame(ui::Rect(0, 0, 300, 40)));
    slider->setTransform(ui::AffineTransform { 0, 1, -1, 0, 0, 0 });
    slider->setCenter({ 300, 200 });
    window->addSubview(slider);
    EXPECT_EQ(slider->frame(), ui::Rect(280, 50, 40, 300));
    // Inside the turned frame, far from where the unturned bounds would lie.
    EXPECT_EQ(window->hitTest({ 300, 60 }), slider);
    EXPECT_EQ(window->hitTest({ 300, 340 }), slider);
    EXPECT_EQ(window->hitTest({ 150, 200 }), window) << "where the unturned slider would be, nothing is";
    slider->describe().slide(0.75);
    EXPECT_EQ(slider->value(), 0.75f);
}

TEST_F(SmallControlsTest, SegmentedControlSelectsTheTappedSegment)
{
    auto segmented = ns::alloc<ui::SegmentedControl>()->initWithItems({ "播放列表", "下载队列", "缓存视频" });
    segmented->setFrame(ui::Rect(10, 10, 249, 35));
    window->addSubview(segmented);
    segmented->addTarget(ui::Action(reader, &ValueReader::read), ValueChanged);
    segmented->setSelectedSegmentIndex(0);
    EXPECT_TRUE(reader->seen.empty());
    ui::EventDispatch::tap(window, { 10 + 83 + 40, 20 });
    ui::EventDispatch::tap(window, { 10 + 83 + 40, 20 }); // the same segment again: no change
    segmented->setEnabled(false, 2);
    ui::EventDispatch::tap(window, { 10 + 166 + 40, 20 });
    EXPECT_EQ(reader->seen, (std::vector<std::string> { "1" }));
    EXPECT_EQ(segmented->selectedSegmentIndex(), 1);
    segmented->removeSegmentAtIndex(0);
    EXPECT_EQ(segmented->selectedSegmentIndex(), 0);
    EXPECT_EQ(segmented->titleForSegmentAtIndex(0), "下载队列");
    segmented->setSelectedSegmentIndex(7);
    EXPECT_EQ(segmented->selectedSegmentIndex(), ui::SegmentedControl::kNoSegment);
}

TEST_F(SmallControlsTest, PageControlStepsWithinItsPages)
{
    auto pages = place<ui::PageControl>(ui::Rect(0, 400, 320, 36));
    pages->setNumberOfPages(3);
    pages->addTarget(ui::Action(reader, &ValueReader::read), ValueChanged);
    ui::EventDispatch::tap(window, { 20, 410 }); // left half at the first page: nothing
    ui::EventDispatch::tap(window, { 300, 410 });
    ui::EventDispatch::tap(window, { 300, 410 });
    ui::EventDispatch::tap(window, { 300, 410 }); // already at the last page
    EXPECT_EQ(reader->seen, (std::vector<std::string> { "1", "2" }));
    pages->setNumberOfPages(2);
    EXPECT_EQ(pages->currentPage(), 1);
    pages->setHidesForSinglePage(true);
    pages->setNumberOfPages(1);
    EXPECT_TRUE(pages->isHidden());
    EXPECT_EQ(pages->currentPage(), 0);
}

TEST_F(SmallControlsTest, IndicatorHidesWhenStoppedAndProgressStaysInRange)
{
    auto spinner = ns::alloc<ui::ActivityIndicatorView>()->initWithActivityIndicatorStyle(ui::ActivityIndicatorViewStyle::Gray);
    EXPECT_EQ(spinner->frame().size, (ui::Size { 20, 20 }));
    EXPECT_TRUE(spinner->isHidden());
    spinner->startAnimating();
    EXPECT_FALSE(spinner->isHidden());
    spinner->stopAnimating();
    EXPECT_TRUE(spinner->isHidden());
    spinner->setHidesWhenStopped(false);
    spinner->setHidden(false);
    spinner->stopAnimating();
    EXPECT_FALSE(spinner->isHidden());

    auto progress = ns::alloc<ui::ProgressView>()->initWithProgressViewStyle(ui::ProgressViewStyle::Default);
    progress->setFrame(ui::Rect(0, 0, 200, 9));
    for (auto [set, expected] : { std::pair { 0.5f, 0.5f }, { 2.0f, 1.0f }, { -1.0f, 0.0f } }) {
        progress->setProgress(set);
        EXPECT_EQ(progress->progress(), expected);
    }
    progress->setProgress(0.25f);
    progress->displayIfNeeded();
    ASSERT_EQ(progress->drawingRecords().size(), 1u);
    EXPECT_EQ(progress->drawingRecords()[0].rect, ui::Rect(0, 0, 50, 9));
}

// Three wheels of a category picker: the rows of each are given by a vector the test may change.
class Wheels : public ns::Object, public ui::PickerViewDataSource, public ui::PickerViewDelegate {
public:
    std::int64_t numberOfComponentsInPickerView(const ns::Ref<ui::PickerView>&) override
    {
        return static_cast<std::int64_t>(titles.size());
    }
    std::int64_t numberOfRowsInComponent(const ns::Ref<ui::PickerView>&, std::int64_t component) override
    {
        return static_cast<std::int64_t>(titles[static_cast<std::size_t>(component)].size());
    }
    std::optional<std::string> titleForRow(const ns::Ref<ui::PickerView>&, std::int64_t row, std::int64_t component) override
    {
        return titles[static_cast<std::size_t>(component)][static_cast<std::size_t>(row)];
    }
    void didSelectRow(const ns::Ref<ui::PickerView>&, std::int64_t row, std::int64_t component) override
    {
        picks.push_back({ row, component });
    }
    std::vector<std::vector<std::string>> titles { { "全部", "动作", "喜剧" }, { "全部", "大陆" }, {} };
    std::vector<std::pair<std::int64_t, std::int64_t>> picks;
};

TEST_F(SmallControlsTest, PickerSelectsWithinItsRowsAndTellsOnlyTheUsersPicks)
{
    auto picker = place<ui::PickerView>(ui::Rect(0, 264, 320, 100));
    EXPECT_EQ(picker->frame().height(), ui::PickerView::kHeight);
    auto wheels = ns::alloc<Wheels>();
    picker->setDataSource(wheels);
    picker->setDelegate(wheels);
    EXPECT_EQ(picker->numberOfComponents(), 3);
    EXPECT_EQ(picker->selectedRowInComponent(0), 0);
    EXPECT_EQ(picker->selectedRowInComponent(2), -1);
    EXPECT_TRUE(picker->selectRow(2, 0));
    EXPECT_FALSE(picker->selectRow(3, 0));
    EXPECT_FALSE(picker->selectRow(0, 2));
    EXPECT_FALSE(picker->selectRow(0, 9));
    EXPECT_TRUE(wheels->picks.empty());
    EXPECT_TRUE(picker->pickRow(1, 1));
    EXPECT_EQ(wheels->picks, (std::vector<std::pair<std::int64_t, std::int64_t>> { { 1, 1 } }));
    EXPECT_EQ(picker->titleForRow(picker->selectedRowInComponent(0), 0), "喜剧");
    // Fewer rows after a reload: the selection moves to the last row.
    wheels->titles[0] = { "全部" };
    picker->reloadAllComponents();
    EXPECT_EQ(picker->selectedRowInComponent(0), 0);
    EXPECT_EQ(picker->selectedRowInComponent(1), 1);
    // Without a data source there is nothing to pick.
    wheels.reset();
    picker->reloadAllComponents();
    EXPECT_EQ(picker->numberOfComponents(), 0);
    EXPECT_FALSE(picker->pickRow(0, 0));
}

} // namespace
