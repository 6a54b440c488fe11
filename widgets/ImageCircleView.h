#pragma once
// A looping carousel: caller-made views shown one page at a time in a paged horizontal scroll view of only
// three page slots (left, middle, right; the middle one is on screen at rest), with the position shown by
// a CustomPageControl under the pictures. Every view stays in the scroll view, tagged 101 + its index; only
// the current view and its two ring neighbours are placed in the slots. The user may swipe either way
// without end; a swipe of more than half a page moves to the neighbour when the scroll comes to rest.
//
// Every 10 seconds the carousel advances by itself, the new view sliding in from the right. A drag stops
// the advance and rest restarts it; the first timer call after each (re)start does nothing, so the next
// view comes a full interval later. The timer holds the carousel weakly and ends with it; it also stops
// while the carousel is out of its window, and starts again when the carousel is shown in a window.
//
// Main thread; the timer runs on the main run loop.

#include "core/UIThemeViews.h"
#include "foundation/ScopedTimer.h"
#include "uikit/ScrollViewDelegate.h"

#include <cstdint>
#include <vector>

class CustomPageControl;

class ImageCircleView : public UIViewTheme, public ui::ScrollViewDelegate {
public:
    static constexpr std::int64_t kViewTagBase = 101;
    static constexpr double kAdvanceSeconds = 10;
    static constexpr double kSlideSeconds = 0.5;
    // The strip under the scroll view that holds the dots.
    static constexpr double kDotsStripHeight = 40;

    ns::Ref<UIScrollViewTheme> picScroll;
    ns::Ref<CustomPageControl> pageControl;
    std::int32_t ImageCount = 0;
    std::int32_t ImageRealCount = 0;
    std::int32_t ImageCurrentIndex = 0;
    std::int32_t ImageIndexAddNum = 0;
    float pageWidth = 0;
    float pageHeight = 0;
    double timeInterval = kAdvanceSeconds;

    // The scroll view (frame less the dots' strip) and the dots with the day and night dot images.
    ns::Ref<ui::View> initWithFrame(const ui::Rect& frame) override;

    // Fills the carousel with the views; the dots show `realCount` pages (a caller may hand in its views
    // repeated). With fewer than two views nothing is shown and nothing advances.
    void showAllPics(const std::vector<ns::Ref<ui::View>>& views, std::int32_t realCount);
    // (Re)starts the automatic advance with the interval.
    void setTimeInterval(double seconds);
    void onImageAnimation();
    // Moves by `step` around the ring; with animation the new view then slides in from the right.
    void MoveImage(std::int32_t step, bool animated);
    // The slide of an animated move: current to the middle slot, previous to the left one.
    void MoveAnimation();
    void ClearView();

    void scrollViewDidScroll(const ns::Ref<ui::ScrollView>& scrollView) override;
    void scrollViewDidEndDecelerating(const ns::Ref<ui::ScrollView>& scrollView) override;

    void didMoveToWindow() override;

protected:
    // The centre of page slot 0 (left), 1 (middle) or 2 (right).
    ui::Point slotCenter(int slot) const;
    ns::Ref<ui::View> viewAtIndex(std::int32_t index) const;
    std::int32_t previousIndex(std::int32_t index) const;
    std::int32_t nextIndex(std::int32_t index) const;
    // Looks up the current view and its ring neighbours for the index.
    void lookUpSlotViews(std::int32_t index);
    void stopTimer();

    ns::ScopedTimer timer;
    bool isFirstShow = true;
    ns::Weak<ui::View> currentview;
    ns::Weak<ui::View> previousview;
    ns::Weak<ui::View> nextview;
};
