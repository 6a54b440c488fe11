/*
 * Runs an endless paging carousel. The scroll view has three page slots and is kept at the middle
 * one, and views are moved between the slots instead of the content scrolling further. showAllPics
 * tags and places the views. MoveImage finds the current, previous and next views by tag and
 * recentres the offset, and a repeating timer moves one step per interval. Dragging stops the
 * timer; scrollViewDidScroll keeps the neighbours beside the current view and works out the step,
 * which scrollViewDidEndDecelerating applies before restarting the timer.
 */
#include "widgets/ImageCircleView.h"

#include "core/ThemeInfo.h"
#include "foundation/RunLoop.h"
#include "foundation/Timer.h"
#include "uikit/Animation.h"
#include "widgets/CustomPageControl.h"

#include <cmath>

ns::Ref<ui::View> ImageCircleView::initWithFrame(const ui::Rect& frame)
{
    if (!UIViewTheme::initWithFrame(frame))
        return nullptr;
    const double width = frame.size.width;
    const double height = frame.size.height;

    picScroll = ns::alloc<UIScrollViewTheme>();
    picScroll->initWithFrame(ui::Rect(0, 0, width, height - kDotsStripHeight));
    picScroll->showsHorizontalScrollIndicator = false;
    picScroll->showsVerticalScrollIndicator = false;
    picScroll->pagingEnabled = true;
    picScroll->scrollEnabled = true;
    picScroll->bounces = false;
    picScroll->setDelegate(std::dynamic_pointer_cast<ui::ScrollViewDelegate>(self<ImageCircleView>()));
    addSubview(picScroll);

    pageControl = ns::alloc<CustomPageControl>();
    // 150 points wide, centred horizontally in the strip below the scroll view.
    pageControl->initWithFrame(ui::Rect((width - 150) / 2, height - kDotsStripHeight, 150, 30));
    pageControl->setImagePathByType(ThemeInfo::kDay, "day_pagecontrol_unselect", "png", CustomPageControl::kUnselected);
    pageControl->setImagePathByType(ThemeInfo::kDay, "day_pagecontrol_select", "png", CustomPageControl::kSelected);
    pageControl->setImagePathByType(ThemeInfo::kNight, "night_pagecontrol_unselect", "png", CustomPageControl::kUnselected);
    pageControl->setImagePathByType(ThemeInfo::kNight, "night_pagecontrol_select", "png", CustomPageControl::kSelected);
    addSubview(pageControl);

    // Every slot position is worked out from these two sizes.
    pageWidth = float(picScroll->bounds().size.width);
    pageHeight = float(picScroll->bounds().size.height);
    timeInterval = kAdvanceSeconds;
    return self<ui::View>();
}

void ImageCircleView::showAllPics(const std::vector<ns::Ref<ui::View>>& views, std::int32_t realCount)
{
    // Clearing first keeps repeated calls from stacking views.
    ClearView();
    const auto count = std::int32_t(views.size());
    ImageRealCount = realCount;
    if (count >= 2) {
        for (std::int32_t index = 0; index < count; ++index) {
            const auto& view = views[std::size_t(index)];
            view->tag = kViewTagBase + index;
            // With pageWidth 320, view 0 is centred at x 480 (slot 1) and view 1 at 800 (slot 2).
            view->setCenter(ui::Point((index + 1) * pageWidth + pageWidth / 2, pageHeight / 2));
            picScroll->addSubview(view);
        }
        // Content is three pages wide with height 0, and the offset starts on the middle page.
        picScroll->setContentSize(ui::Size(3 * pageWidth, 0));
        picScroll->setContentOffset(ui::Point(pageWidth, 0));
        // Fewer than two views are not added at all, and no timer starts.
        setTimeInterval(kAdvanceSeconds);
    }
    ImageCount = count;
    if (pageControl) {
        // The dots follow the real count, which may differ from the number of views.
        pageControl->setNumberOfPages(realCount);
        pageControl->setCurrentPage(0);
    }
    ImageCurrentIndex = 0;
}

void ImageCircleView::setTimeInterval(double seconds)
{
    // Dropping any earlier timer keeps a single one driving the carousel.
    stopTimer();
    isFirstShow = true;
    // The timer holds the carousel weakly: a carousel that is gone ends its timer with it.
    ns::Weak<ImageCircleView> weak = self<ImageCircleView>();
    auto advance = ns::Timer::scheduledTimer(seconds, ns::Timer::Repeats::Yes, [weak](ns::Timer&) {
        if (auto carousel = weak.lock())
            carousel->onImageAnimation();
    });
    timer.reset(advance);
    // The immediate fire reaches onImageAnimation while isFirstShow is set and is swallowed, so
    // the first advance comes one full interval later.
    advance->fire();
}

void ImageCircleView::onImageAnimation()
{
    if (isFirstShow) {
        isFirstShow = false;
        return;
    }
    MoveImage(1, true);
}

void ImageCircleView::stopTimer()
{
    timer.reset();
}

ui::Point ImageCircleView::slotCenter(int slot) const
{
    return ui::Point(slot * pageWidth + pageWidth / 2, pageHeight / 2);
}

ns::Ref<ui::View> ImageCircleView::viewAtIndex(std::int32_t index) const
{
    return picScroll ? picScroll->viewWithTag(kViewTagBase + index) : nullptr;
}

std::int32_t ImageCircleView::previousIndex(std::int32_t index) const
{
    // Wraps around: with ImageCount 3, previous of 0 is 2.
    return index == 0 ? ImageCount - 1 : index - 1;
}

std::int32_t ImageCircleView::nextIndex(std::int32_t index) const
{
    // With ImageCount 3, next of 2 is 0.
    return index + 1 >= ImageCount ? 0 : index + 1;
}

void ImageCircleView::lookUpSlotViews(std::int32_t index)
{
    currentview = viewAtIndex(index);
    previousview = viewAtIndex(previousIndex(index));
    nextview = viewAtIndex(nextIndex(index));
}

void ImageCircleView::MoveImage(std::int32_t step, bool animated)
{
    std::int32_t moved = ImageCurrentIndex + step;
    // Any negative result wraps to the last index and any result past the end to 0: with
    // ImageCount 4, index 3 plus step 1 gives 0.
    if (moved < 0)
        moved = ImageCount - 1;
    const std::int32_t index = moved < ImageCount ? moved : 0;
    lookUpSlotViews(index);
    const auto current = currentview.lock();
    const auto previous = previousview.lock();
    const auto next = nextview.lock();

    if (animated) {
        if (current)
            current->setCenter(slotCenter(2));
        if (previous)
            previous->setCenter(slotCenter(1));
        if (next)
            next->setCenter(slotCenter(2));
        ns::Weak<ImageCircleView> weak = self<ImageCircleView>();
        // Posted to the run loop, so the slide animates from the positions and offset set below;
        // the weak capture lets a carousel that is gone skip it.
        ns::RunLoop::current()->post([weak] {
            if (auto carousel = weak.lock())
                carousel->MoveAnimation();
        });
    } else {
        if (current)
            current->setCenter(slotCenter(1));
        if (previous)
            previous->setCenter(slotCenter(0));
        if (next)
            next->setCenter(slotCenter(2));
    }

    // Returns to the middle page, which now shows the new current view.
    picScroll->setContentOffset(ui::Point(pageWidth, 0));
    // Brings the current view to the front so it covers any other view in the same slot.
    if (current)
        picScroll->bringSubviewToFront(current);
    ImageCurrentIndex = index;
    if (pageControl)
        pageControl->setCurrentPage(ImageRealCount == 0 ? index : index % ImageRealCount);
}

void ImageCircleView::MoveAnimation()
{
    const auto current = currentview.lock();
    const auto previous = previousview.lock();
    // Nothing animates when either view is gone.
    if (!current || !previous)
        return;
    ui::Animation::animateWithDuration(kSlideSeconds, 0, ui::AnimationOption::BeginFromCurrentState, [&] {
        current->setCenter(slotCenter(1));
        previous->setCenter(slotCenter(0));
    });
}

void ImageCircleView::scrollViewDidScroll(const ns::Ref<ui::ScrollView>& scrollView)
{
    if (ImageCount == 0)
        return;
    // A drag stops auto-advancing; scrollViewDidEndDecelerating restarts it.
    stopTimer();
    // Whole points past the middle page, then the page step they make: +1 from one and a half pages on,
    // -1 below half a page.
    const auto past = std::int32_t(float(scrollView->contentOffset().x) - pageWidth);
    // With pageWidth 320 and an offset of 500: past is 180, (180 - 160) / 320 floors to 0, and
    // adding 1 gives a step of +1.
    ImageIndexAddNum = std::int32_t(std::floor((float(past) - pageWidth / 2) / pageWidth)) + 1;

    lookUpSlotViews(ImageCurrentIndex);
    const auto current = currentview.lock();
    if (!current)
        return;
    const double currentX = current->center().x;
    // The neighbours follow the current view's x, one page to each side, keeping their own y.
    if (auto previous = previousview.lock())
        previous->setCenter(ui::Point(currentX - pageWidth, previous->center().y));
    if (auto next = nextview.lock())
        next->setCenter(ui::Point(currentX + pageWidth, next->center().y));
}

void ImageCircleView::scrollViewDidEndDecelerating(const ns::Ref<ui::ScrollView>&)
{
    if (ImageIndexAddNum != 0)
        MoveImage(ImageIndexAddNum, false);
    ImageIndexAddNum = 0;
    // Restarts only when no timer is held.
    if (!timer.timer())
        setTimeInterval(kAdvanceSeconds);
}

void ImageCircleView::ClearView()
{
    if (picScroll)
        for (const auto& subview : std::vector<ns::Ref<ui::View>>(picScroll->subviews()))
            subview->removeFromSuperview();
    currentview.reset();
    previousview.reset();
    nextview.reset();
}

void ImageCircleView::didMoveToWindow()
{
    UIViewTheme::didMoveToWindow();
    // The timer is dropped while the carousel is off screen and is restarted on return when there
    // are at least two views.
    if (!window())
        stopTimer();
    else if (ImageCount >= 2 && !timer.timer())
        setTimeInterval(kAdvanceSeconds);
}
