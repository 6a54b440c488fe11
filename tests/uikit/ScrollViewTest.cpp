/*
 * Tests ScrollView's drags, bounces, paging, animated offsets and scroll-to-visible by checking
 * the offsets it reaches and the delegate calls it makes. The fixture builds a 320x400 view over
 * content 1000 high, so the resting vertical offset runs from 0 to 600. Bounce settling and
 * animation endings happen only when advance() runs the main loop, so each test checks the state
 * before and after that step.
 */
#include "support/MainLoopFixture.h"
#include "uikit/ScrollView.h"
#include "uikit/ScrollViewDelegate.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace ui;

namespace {

// Writes down every delegate call with the offset it saw.
class ScrollRecorder : public ScrollViewDelegate {
public:
    std::vector<std::string> events;
    std::vector<double> scrolledTo;
    // Set on release, as a pull-to-refresh header does.
    std::optional<EdgeInsets> insetOnRelease;

    void scrollViewDidScroll(const ns::Ref<ScrollView>& view) override
    {
        // Back-to-back scroll calls collapse into one "scroll" entry, so the expected sequences do
        // not depend on how many moves a drag makes; scrolledTo still keeps every offset.
        if (events.empty() || events.back() != "scroll")
            events.push_back("scroll");
        scrolledTo.push_back(view->contentOffset().y);
    }
    void scrollViewWillBeginDragging(const ns::Ref<ScrollView>& view) override
    {
        // The tests expect isDragging() to be true already when this arrives; the other label
        // shows up in a sequence if it is not.
        events.push_back(view->isDragging() ? "willBeginDragging" : "willBeginDragging(not dragging)");
    }
    void scrollViewDidEndDragging(const ns::Ref<ScrollView>& view, bool decelerate) override
    {
        events.push_back(decelerate ? "didEndDragging(decelerate)" : "didEndDragging");
        // The inset is changed inside the release callback, before the main loop settles, so the
        // settle must use the new inset.
        if (insetOnRelease)
            view->setContentInset(*insetOnRelease);
    }
    void scrollViewWillBeginDecelerating(const ns::Ref<ScrollView>&) override { events.push_back("willBeginDecelerating"); }
    void scrollViewDidEndDecelerating(const ns::Ref<ScrollView>& view) override
    {
        // Expected sequences require isDecelerating() to be false by the time this callback runs.
        events.push_back(view->isDecelerating() ? "didEndDecelerating(still decelerating)" : "didEndDecelerating");
    }
    void scrollViewDidEndScrollingAnimation(const ns::Ref<ScrollView>&) override { events.push_back("didEndScrollingAnimation"); }
    void scrollViewDidScrollToTop(const ns::Ref<ScrollView>&) override { events.push_back("didScrollToTop"); }
};

class ScrollViewTest : public testing_support::MainLoopFixture {
protected:
    ScrollViewTest()
    {
        // Width 320 matches the content, so only vertical offsets can move here.
        scroll = std::dynamic_pointer_cast<ScrollView>(ns::alloc<ScrollView>()->initWithFrame(Rect(0, 0, 320, 400)));
        scroll->setContentSize(Size { 320, 1000 });
        recorder = std::make_shared<ScrollRecorder>();
        scroll->setDelegate(recorder);
    }

    ns::Ref<ScrollView> scroll;
    std::shared_ptr<ScrollRecorder> recorder;
};

TEST_F(ScrollViewTest, DragInsideTheContentStopsWhereTheFingerLifts)
{
    scroll->drag(Point { 0, 150 });
    EXPECT_EQ(scroll->contentOffset(), (Point { 0, 150 }));
    EXPECT_EQ(recorder->events, (std::vector<std::string> { "willBeginDragging", "scroll", "didEndDragging" }));
    // Several moves, each reported, ending at the release point.
    ASSERT_GT(recorder->scrolledTo.size(), 1u);
    EXPECT_EQ(recorder->scrolledTo.back(), 150);
    EXPECT_FALSE(scroll->isDragging());
    EXPECT_FALSE(scroll->isDecelerating());
}

TEST_F(ScrollViewTest, OverdragBouncesBackThroughTheMainLoop)
{
    struct Case {
        const char* name;
        double drag;
        double settlesAt;
    };
    const Case cases[] = {
        { "pulled above the top", -80, 0 },
        { "pushed past the end", 700, 600 }, // content 1000 - view 400
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Pulls start at 0 and pushes at 500, so the held offset is -80 or 1200, and the settle
        // clamps them to 0 or 600.
        scroll->setContentOffset(Point { 0, c.drag < 0 ? 0.0 : 500.0 });
        recorder->events.clear();
        double start = scroll->contentOffset().y;
        scroll->drag(Point { 0, c.drag });
        EXPECT_EQ(scroll->contentOffset().y, start + c.drag) << "the overdrag is shown while the finger holds it";
        EXPECT_TRUE(scroll->isDecelerating());
        EXPECT_EQ(recorder->events,
            (std::vector<std::string> { "willBeginDragging", "scroll", "didEndDragging(decelerate)", "willBeginDecelerating" }));

        // Nothing settles until the main loop runs; the offset stays overdragged until then.
        advance(ScrollView::kSettleSeconds);
        EXPECT_EQ(scroll->contentOffset().y, c.settlesAt);
        EXPECT_FALSE(scroll->isDecelerating());
        EXPECT_EQ(recorder->events,
            (std::vector<std::string> {
                "willBeginDragging", "scroll", "didEndDragging(decelerate)", "willBeginDecelerating", "scroll", "didEndDecelerating" }));
    }
}

TEST_F(ScrollViewTest, InsetSetOnReleaseIsWhereTheBounceStops)
{
    recorder->insetOnRelease = EdgeInsets { 60, 0, 0, 0 };
    scroll->drag(Point { 0, -90 });
    advance(ScrollView::kSettleSeconds);
    // A top inset of 60 makes -60 the lowest resting offset, so the -90 pull settles there rather
    // than at 0.
    EXPECT_EQ(scroll->contentOffset().y, -60);
}

TEST_F(ScrollViewTest, WithoutBouncingTheDragStopsAtTheLimits)
{
    // With bouncing off, the drag is clamped at once, so the release reports no deceleration.
    scroll->bounces = false;
    scroll->drag(Point { 0, -80 });
    EXPECT_EQ(scroll->contentOffset().y, 0);
    EXPECT_EQ(recorder->events.back(), "didEndDragging");
    scroll->drag(Point { 0, 5000 });
    EXPECT_EQ(scroll->contentOffset().y, 600);
}

TEST_F(ScrollViewTest, PagingSettlesOnTheNearestPage)
{
    // A 100-wide view over 500-wide content gives pages at x 0, 100, up to 400. A drag of 160
    // rounds to 200. The -40 drag holds at 160, still decelerates, and rounds back to 200.
    scroll->setFrame(Rect(0, 0, 100, 100));
    scroll->setContentSize(Size { 500, 100 });
    scroll->pagingEnabled = true;
    scroll->drag(Point { 160, 0 });
    advance(ScrollView::kSettleSeconds);
    EXPECT_EQ(scroll->contentOffset().x, 200);
    scroll->drag(Point { -40, 0 });
    EXPECT_EQ(recorder->events.back(), "willBeginDecelerating");
    advance(ScrollView::kSettleSeconds);
    EXPECT_EQ(scroll->contentOffset().x, 200);
}

TEST_F(ScrollViewTest, DisabledScrollingIgnoresDrags)
{
    scroll->scrollEnabled = false;
    scroll->drag(Point { 0, 100 });
    EXPECT_EQ(scroll->contentOffset().y, 0);
    EXPECT_TRUE(recorder->events.empty());
}

TEST_F(ScrollViewTest, AnimatedOffsetEndsThroughTheMainLoop)
{
    // The offset is set before the call returns; only the end callback waits for the main loop.
    scroll->setContentOffset(Point { 0, 200 }, true);
    EXPECT_EQ(scroll->contentOffset().y, 200) << "the end state applies at once";
    EXPECT_EQ(recorder->events, (std::vector<std::string> { "scroll" }));
    advance(ScrollView::kAnimationSeconds);
    EXPECT_EQ(recorder->events, (std::vector<std::string> { "scroll", "didEndScrollingAnimation" }));

    recorder->events.clear();
    scroll->setContentOffset(Point { 0, 200 }, true);
    advance(ScrollView::kAnimationSeconds);
    // Setting the offset it already has reports neither a scroll nor an animation end.
    EXPECT_TRUE(recorder->events.empty()) << "no movement, no animation";

    // Scrolling to the top from 200 reports didScrollToTop instead of didEndScrollingAnimation.
    scroll->scrollToTop();
    advance(ScrollView::kAnimationSeconds);
    EXPECT_EQ(scroll->contentOffset().y, 0);
    EXPECT_EQ(recorder->events, (std::vector<std::string> { "scroll", "didScrollToTop" }));
}

TEST_F(ScrollViewTest, ScrollRectToVisibleMovesAsLittleAsNeeded)
{
    struct Case {
        const char* name;
        double startY;
        Rect rect;
        double expectedY;
    };
    // Below: the rect spans 450 to 500, so offset 100 puts its bottom at the 400-high view's
    // bottom edge. Above: offset 100 puts the rect's top at the view's top edge. Past the end: the
    // rect asks for more, but the offset is held at the 600 limit.
    const Case cases[] = {
        { "already in view", 100, Rect(0, 150, 10, 50), 100 },
        { "below the view", 0, Rect(0, 450, 10, 50), 100 },
        { "above the view", 300, Rect(0, 100, 10, 20), 100 },
        { "past the end is held at the end", 0, Rect(0, 1200, 10, 50), 600 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        scroll->setContentOffset(Point { 0, c.startY });
        scroll->scrollRectToVisible(c.rect, false);
        EXPECT_EQ(scroll->contentOffset().y, c.expectedY);
    }
}

TEST_F(ScrollViewTest, ScrollViewGoneBeforeItsSettleIsQuiet)
{
    scroll->drag(Point { 0, -50 });
    // Dropping the view with a settle still pending must not call the delegate again, so
    // willBeginDecelerating stays last.
    scroll.reset();
    advance(ScrollView::kSettleSeconds);
    EXPECT_EQ(recorder->events.back(), "willBeginDecelerating");
}

TEST_F(ScrollViewTest, DelegateGoneIsNotCalled)
{
    // Without a delegate the bounce still settles the -50 pull back to 0.
    recorder.reset();
    scroll->drag(Point { 0, -50 });
    advance(ScrollView::kSettleSeconds);
    EXPECT_EQ(scroll->contentOffset().y, 0);
}

} // namespace
