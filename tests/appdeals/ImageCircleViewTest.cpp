// The looping carousel driven by the manual clock: which view stands in the middle slot and which dot is
// selected as the automatic advance, a swipe and the end of a scroll move it, and when the advance runs.

#include "support/MainLoopFixture.h"

#include "uikit/Animation.h"
#include "uikit/ScrollView.h"
#include "uikit/Window.h"
#include "widgets/CustomPageControl.h"
#include "widgets/ImageCircleView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace image_circle_view_test {

constexpr double kPageWidth = 320;
constexpr double kPageHeight = 160;

class ImageCircleViewTest : public testing_support::MainLoopFixture {
protected:
    ImageCircleViewTest()
    {
        carousel = ns::alloc<ImageCircleView>();
        carousel->initWithFrame(ui::Rect(0, 0, kPageWidth, kPageHeight + ImageCircleView::kDotsStripHeight));
    }

    // Views named A, B, C... by their accessibility label, one page in size.
    void show(int count, std::int32_t realCount)
    {
        views.clear();
        for (int index = 0; index < count; ++index) {
            auto view = ns::alloc<ui::View>();
            view->initWithFrame(ui::Rect(0, 0, kPageWidth, kPageHeight));
            view->accessibilityLabel = std::string(1, char('A' + index));
            views.push_back(view);
        }
        carousel->showAllPics(views, realCount);
    }

    // The view whose centre stands in the middle slot, in front of any other there.
    std::string middle() const
    {
        std::string shown = "(none)";
        for (const auto& view : carousel->picScroll->subviews())
            if (view->center().x == 1.5 * kPageWidth)
                shown = view->accessibilityLabel.value_or("?");
        return shown;
    }
    double centreX(int index) const { return views[std::size_t(index)]->center().x; }
    std::int32_t page() const { return carousel->pageControl->currentPage(); }

    // Lets the posted second half of an animated move run.
    void settleSlide() { spinUntil([&] { return centreX(carousel->ImageCurrentIndex) == 1.5 * kPageWidth; }, "the slide"); }

    // A finger drag by a share of a page (positive shows later content), then the paging settle.
    void swipe(double pages)
    {
        carousel->picScroll->drag(ui::Point(pages * kPageWidth, 0));
        advance(ui::ScrollView::kSettleSeconds);
    }

    ns::Ref<ImageCircleView> carousel;
    std::vector<ns::Ref<ui::View>> views;
};

TEST_F(ImageCircleViewTest, OneViewShowsNothingAndNeverAdvances)
{
    show(1, 3);
    EXPECT_TRUE(carousel->picScroll->subviews().empty());
    EXPECT_EQ(carousel->pageControl->numberOfPages(), 3);
    EXPECT_EQ(carousel->pageControl->subviews().size(), 3u);
    advance(35);
    EXPECT_EQ(carousel->ImageCurrentIndex, 0);
    EXPECT_EQ(page(), 0);
}

TEST_F(ImageCircleViewTest, FourViewsStartOnTheFirstInThreePagesOfContent)
{
    show(4, 4);
    EXPECT_EQ(carousel->picScroll->contentOffset().x, kPageWidth);
    EXPECT_EQ(carousel->picScroll->contentSize().width, 3 * kPageWidth);
    EXPECT_EQ(middle(), "A");
    for (int index = 0; index < 4; ++index) {
        EXPECT_EQ(views[std::size_t(index)]->tag, ImageCircleView::kViewTagBase + index);
        EXPECT_EQ(centreX(index), (index + 1.5) * kPageWidth) << index;
        EXPECT_EQ(views[std::size_t(index)]->center().y, kPageHeight / 2) << index;
    }
    EXPECT_EQ(page(), 0);
}

TEST_F(ImageCircleViewTest, TheAdvanceSlidesTheNextViewInFromTheRightEveryTenSeconds)
{
    show(4, 4);
    advance(9.9);
    EXPECT_EQ(middle(), "A");

    advance(0.1);
    EXPECT_EQ(carousel->ImageCurrentIndex, 1);
    EXPECT_EQ(page(), 1);
    // The new view starts in the right slot, in front; the old one waits in the middle for the slide.
    EXPECT_EQ(centreX(1), 2.5 * kPageWidth);
    EXPECT_EQ(carousel->picScroll->subviews().back(), views[1]);
    settleSlide();
    EXPECT_EQ(centreX(1), 1.5 * kPageWidth);
    EXPECT_EQ(centreX(0), 0.5 * kPageWidth);
    const auto slide = ui::Animation::history().back();
    EXPECT_EQ(slide.duration, ImageCircleView::kSlideSeconds);
    EXPECT_TRUE(slide.beginsFromCurrentState);

    for (const char* expected : { "C", "D", "A" }) {
        advance(10);
        settleSlide();
        EXPECT_EQ(middle(), expected);
    }
    EXPECT_EQ(page(), 0);
}

TEST_F(ImageCircleViewTest, RepeatedViewsReadTheirRealPage)
{
    show(4, 2);
    const struct {
        const char* view;
        std::int32_t page;
    } steps[] = { { "B", 1 }, { "C", 0 }, { "D", 1 }, { "A", 0 }, { "B", 1 } };
    for (const auto& step : steps) {
        advance(10);
        settleSlide();
        EXPECT_EQ(middle(), step.view);
        EXPECT_EQ(page(), step.page) << step.view;
    }
}

TEST_F(ImageCircleViewTest, TheStepOfAScrollTurnsAtHalfAPageEachWay)
{
    show(4, 4);
    const struct {
        double offset;
        std::int32_t step;
    } cases[] = {
        { 480, 1 }, { 479, 0 }, { 320, 0 }, { 160, 0 }, { 159, -1 }, { 0, -1 }, { 640, 1 },
    };
    for (const auto& c : cases) {
        carousel->picScroll->setContentOffset(ui::Point(c.offset, 0));
        EXPECT_EQ(carousel->ImageIndexAddNum, c.step) << c.offset;
        // Both neighbours stand beside the current view, whichever way the finger goes.
        EXPECT_EQ(centreX(3), 0.5 * kPageWidth) << c.offset;
        EXPECT_EQ(centreX(1), 2.5 * kPageWidth) << c.offset;
    }
}

TEST_F(ImageCircleViewTest, ASwipeMovesWhenItPassesHalfAPage)
{
    const struct {
        double pages;
        const char* shown;
        std::int32_t page;
    } cases[] = {
        { 0.6, "B", 1 },
        { 0.4, "A", 0 },
        { -0.4, "A", 0 },
        { -0.6, "D", 3 },
    };
    for (const auto& c : cases) {
        show(4, 4);
        swipe(c.pages);
        EXPECT_EQ(middle(), c.shown) << c.pages;
        EXPECT_EQ(page(), c.page) << c.pages;
        EXPECT_EQ(carousel->picScroll->contentOffset().x, kPageWidth) << c.pages;
        EXPECT_EQ(carousel->ImageIndexAddNum, 0) << c.pages;
    }
    // The last swipe moved without a slide: the left neighbour is in place at once.
    EXPECT_EQ(centreX(2), 0.5 * kPageWidth);
}

TEST_F(ImageCircleViewTest, ADragStopsTheAdvanceAndRestRestartsItFromTheFullInterval)
{
    show(4, 4);
    advance(5);
    swipe(0.6); // rests on B 5.3 s after the start
    EXPECT_EQ(middle(), "B");
    advance(9.9); // the first schedule would have moved at 10 s
    EXPECT_EQ(middle(), "B");
    advance(0.1);
    settleSlide();
    EXPECT_EQ(middle(), "C");
}

TEST_F(ImageCircleViewTest, TheAdvanceWaitsWhileTheCarouselIsOutOfItsWindow)
{
    auto window = ns::alloc<ui::Window>();
    window->initWithFrame(ui::Rect(0, 0, 320, 480));
    window->addSubview(carousel);
    show(4, 4);

    carousel->removeFromSuperview();
    advance(35);
    EXPECT_EQ(middle(), "A");

    window->addSubview(carousel);
    advance(9.9);
    EXPECT_EQ(middle(), "A");
    advance(0.1);
    settleSlide();
    EXPECT_EQ(middle(), "B");
}

TEST_F(ImageCircleViewTest, ARunningAdvanceDoesNotKeepTheCarouselAlive)
{
    show(4, 4);
    ns::Weak<ImageCircleView> weak = carousel;
    carousel.reset();
    EXPECT_TRUE(weak.expired());
    advance(25);
}

} // namespace image_circle_view_test
