#pragma once
// A view whose bounds' origin (the content offset) moves over a larger content. The content size and
// the content inset give the limits of the offset: from (-inset.left, -inset.top) to the content's far
// edge plus the inset, less the view's size (never below the near limit). Setting the offset (directly,
// or the bounds' origin) tells the delegate scrollViewDidScroll whenever it changes.
//
// drag(offsetDelta) is how the console and tests move the content with a finger: will-begin-dragging,
// one did-scroll per move of at most kDragStepPoints, did-end-dragging, then, when the content is out of
// its limits (an overdrag, bounced only when `bounces` is on; without it the drag stops at the limits) or
// a page is not aligned, a deceleration: will-begin-decelerating at once, then after kSettleSeconds on
// the clock, through the main loop, the offset settles (did-scroll) and did-end-decelerating follows.
// The settling target is computed when the deceleration ends, so insets a delegate sets on release are
// honoured. Animated offset changes apply at once; did-end-scrolling-animation arrives through the main
// loop after kAnimationSeconds. No momentum is modelled: a drag that ends inside the limits stops there.
// The description's scroll drags a page, or, on a paging view, flicks kPagingFlickShare of a page, so that
// it settles on the next page with the deceleration calls a finger's flick makes.
//
// The delegate is not retained; destroying the scroll view cancels its pending settle and animation.
// Main thread only.

#include "uikit/View.h"

#include <memory>

namespace ns {
class Timer;
}

namespace ui {

class ScrollViewDelegate;

class ScrollView : public View {
public:
    static constexpr double kDragStepPoints = 20;
    static constexpr double kSettleSeconds = 0.3;
    static constexpr double kAnimationSeconds = 0.3;
    // How much of a page the console's scroll flicks a paging view (it then settles on the next page).
    static constexpr double kPagingFlickShare = 0.6;

    ScrollView();
    ~ScrollView() override;

    ns::Ref<View> initWithFrame(const Rect& frame) override;

    // Not retained.
    ns::Ref<ScrollViewDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(const ns::Ref<ScrollViewDelegate>& delegate) { m_delegate = delegate; }

    Size contentSize() const { return m_contentSize; }
    void setContentSize(Size size) { m_contentSize = size; }
    Point contentOffset() const { return bounds().origin; }
    void setContentOffset(Point offset);
    // Animated: the offset is set at once; scrollViewDidEndScrollingAnimation follows through the main
    // loop when the offset changed.
    void setContentOffset(Point offset, bool animated);
    EdgeInsets contentInset() const { return m_contentInset; }
    void setContentInset(const EdgeInsets& inset) { m_contentInset = inset; }
    EdgeInsets scrollIndicatorInsets;

    // The offsets the content settles between.
    Point minimumContentOffset() const;
    Point maximumContentOffset() const;

    bool showsHorizontalScrollIndicator = true;
    bool showsVerticalScrollIndicator = true;
    bool bounces = true;
    bool alwaysBounceVertical = false;
    bool alwaysBounceHorizontal = false;
    bool pagingEnabled = false;
    bool scrollEnabled = true;
    bool scrollsToTop = true;
    bool delaysContentTouches = true;

    bool isTracking() const { return m_tracking; }
    bool isDragging() const { return m_dragging; }
    bool isDecelerating() const { return m_decelerating; }

    // Zooming: the scale is kept within the limits; the delegate's view for zooming, when it gives
    // one, takes the scale as its transform.
    double zoomScale() const { return m_zoomScale; }
    void setZoomScale(double scale, bool animated = false);
    double minimumZoomScale = 1;
    double maximumZoomScale = 1;

    // Scrolls as little as needed for the rectangle (in content coordinates) to be in view, within the
    // limits.
    void scrollRectToVisible(const Rect& rect, bool animated);

    // A finger drag that moves the content offset by the distance (positive y shows later content).
    // Does nothing when scrolling is disabled.
    void drag(Point offsetDelta);
    // A tap on the status bar: scrolls to the top when scrollsToTop allows and the delegate agrees, then
    // tells scrollViewDidScrollToTop through the main loop. Answers whether it scrolled.
    bool scrollToTop();

    // A change of the offset reaches the delegate from here, whatever set it.
    void setBounds(const Rect& bounds) override;
    // Its subviews read and paint through its bounds (it always clips them), each on its own; it scrolls
    // by a page in any direction while scrolling is enabled.
    ViewDescription describe() const override;

protected:
    // Called when the content offset changed, before the delegate hears scrollViewDidScroll.
    virtual void contentOffsetDidChange() {}
    // Called when a finger starts dragging the content, before the delegate hears of it.
    virtual void dragWillBegin() {}

private:
    Point clampedOffset(Point offset) const;
    Point settledOffset() const;
    void endDeceleration();
    void scheduleAnimationEnd(bool scrolledToTop);
    void cancelPending();

    ns::Weak<ScrollViewDelegate> m_delegate;
    Size m_contentSize;
    EdgeInsets m_contentInset;
    bool m_tracking = false;
    bool m_dragging = false;
    bool m_decelerating = false;
    double m_zoomScale = 1;
    ns::Ref<ns::Timer> m_settleTimer;
    ns::Ref<ns::Timer> m_animationTimer;
};

} // namespace ui
