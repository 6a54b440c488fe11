/*
 * Treats the view's bounds origin as the content offset and reports every change of it to the
 * delegate from setBounds. drag, scrollToTop and animated offsets all pass through
 * setContentOffset, so each move reaches the delegate as a did-scroll. Deceleration settling and
 * animation ends run later on the main run loop through two timers. Each timer captures only a
 * weak reference, and cancelPending invalidates both timers before a new drag or scroll to top
 * begins. The tracking, dragging and decelerating flags follow the phases of a drag.
 */
#include "uikit/ScrollView.h"

#include "foundation/RunLoop.h"
#include "foundation/Timer.h"
#include "uikit/ScrollViewDelegate.h"
#include "uikit/ViewDescription.h"

#include <algorithm>
#include <cmath>

namespace ui {

ScrollView::ScrollView() = default;

ScrollView::~ScrollView()
{
    // Invalidates both timers, so no settle or animation end fires for this view.
    cancelPending();
}

ns::Ref<View> ScrollView::initWithFrame(const Rect& frame)
{
    View::initWithFrame(frame);
    clipsToBounds = true;
    return self<View>();
}

void ScrollView::setBounds(const Rect& newBounds)
{
    Point old = bounds().origin;
    View::setBounds(newBounds);
    // Only the origin matters: a change of size alone tells the delegate nothing.
    if (old == newBounds.origin)
        return;
    auto me = self<ScrollView>();
    contentOffsetDidChange();
    if (auto listener = delegate())
        listener->scrollViewDidScroll(me);
}

void ScrollView::setContentOffset(Point offset)
{
    Rect b = bounds();
    b.origin = offset;
    setBounds(b);
}

void ScrollView::setContentOffset(Point offset, bool animated)
{
    // This is checked before the offset is set, because afterwards the two are always equal. An
    // unchanged offset schedules no animation end.
    bool moved = !(offset == contentOffset());
    setContentOffset(offset);
    if (animated && moved)
        scheduleAnimationEnd(false);
}

Point ScrollView::minimumContentOffset() const
{
    // The inset lets the offset go negative: a top inset of 64 allows y = -64.
    return { -m_contentInset.left, -m_contentInset.top };
}

Point ScrollView::maximumContentOffset() const
{
    Point low = minimumContentOffset();
    Size size = bounds().size;
    // With a content height of 1000, no bottom inset and a view 460 high, the maximum y is 540.
    // Content shorter than the view gives max = min.
    return { std::max(low.x, m_contentSize.width + m_contentInset.right - size.width),
        std::max(low.y, m_contentSize.height + m_contentInset.bottom - size.height) };
}

Point ScrollView::clampedOffset(Point offset) const
{
    Point low = minimumContentOffset();
    Point high = maximumContentOffset();
    return { std::clamp(offset.x, low.x, high.x), std::clamp(offset.y, low.y, high.y) };
}

Point ScrollView::settledOffset() const
{
    // For paging, the offset rounds to the nearest page and is clamped again, since rounding can
    // pass the far limit. With width 320 and x 200, 200/320 = 0.625 rounds to 1, which gives 320.
    Point target = clampedOffset(contentOffset());
    if (pagingEnabled) {
        Size size = bounds().size;
        // A zero size would divide by zero, so that axis keeps its clamped value.
        if (size.width > 0)
            target.x = std::round(target.x / size.width) * size.width;
        if (size.height > 0)
            target.y = std::round(target.y / size.height) * size.height;
        target = clampedOffset(target);
    }
    return target;
}

void ScrollView::setZoomScale(double scale, bool animated)
{
    (void)animated; // the end state applies at once
    // min/max accept the limits in either order. With limits 2 and 1, a scale of 3 becomes 2.
    double clamped = std::clamp(scale, std::min(minimumZoomScale, maximumZoomScale), std::max(minimumZoomScale, maximumZoomScale));
    // An unchanged scale sets no transform and calls no delegate.
    if (clamped == m_zoomScale)
        return;
    m_zoomScale = clamped;
    auto me = self<ScrollView>();
    auto listener = delegate();
    if (!listener)
        return;
    if (auto zoomed = listener->viewForZoomingInScrollView(me)) {
        zoomed->setTransform(AffineTransform::scale(clamped, clamped));
        // The content size follows the zoomed view's transformed frame.
        m_contentSize = zoomed->frame().size;
    }
    listener->scrollViewDidZoom(me);
}

void ScrollView::scrollRectToVisible(const Rect& rect, bool animated)
{
    Point offset = contentOffset();
    Size size = bounds().size;
    // The near-edge checks come after the far-edge ones, so a rectangle wider than the view shows
    // its near edge. With width 320, offset 0 and x 300..700, the first check gives 380 and the
    // second gives 300.
    if (rect.maxX() > offset.x + size.width)
        offset.x = rect.maxX() - size.width;
    if (rect.minX() < offset.x)
        offset.x = rect.minX();
    if (rect.maxY() > offset.y + size.height)
        offset.y = rect.maxY() - size.height;
    if (rect.minY() < offset.y)
        offset.y = rect.minY();
    setContentOffset(clampedOffset(offset), animated);
}

void ScrollView::drag(Point offsetDelta)
{
    if (!scrollEnabled)
        return;
    // A new drag during settling or an animation stops both and starts from the current, unsettled
    // offset.
    cancelPending();
    m_decelerating = false;
    auto me = self<ScrollView>();
    m_tracking = true;
    m_dragging = true;
    dragWillBegin();
    if (auto listener = delegate())
        listener->scrollViewWillBeginDragging(me);

    Point start = contentOffset();
    Point end { start.x + offsetDelta.x, start.y + offsetDelta.y };
    if (!bounces)
        end = clampedOffset(end);
    double distance = std::max(std::fabs(end.x - start.x), std::fabs(end.y - start.y));
    // The steps are the larger axis distance over 20 points, rounded up and at least 1. A delta of
    // (0, 130) takes 7 steps of about 18.6 points, each a did-scroll. A zero delta takes one step
    // that changes nothing.
    int steps = std::max(1, int(std::ceil(distance / kDragStepPoints)));
    for (int step = 1; step <= steps; ++step) {
        double t = double(step) / steps;
        setContentOffset({ start.x + (end.x - start.x) * t, start.y + (end.y - start.y) * t });
    }

    m_tracking = false;
    m_dragging = false;
    // The view decelerates only when the clamped or paged target differs from where the drag left
    // it.
    bool decelerate = !(settledOffset() == contentOffset());
    if (auto listener = delegate())
        listener->scrollViewDidEndDragging(me, decelerate);
    if (!decelerate)
        return;
    m_decelerating = true;
    if (auto listener = delegate())
        listener->scrollViewWillBeginDecelerating(me);
    ns::Weak<ScrollView> weak = me;
    // The lambda holds a weak reference, so a view destroyed before the timer fires is skipped.
    m_settleTimer = ns::RunLoop::main()->postAfter(kSettleSeconds, [weak] {
        if (auto view = weak.lock())
            view->endDeceleration();
    });
}

void ScrollView::endDeceleration()
{
    m_settleTimer.reset();
    if (!m_decelerating)
        return;
    auto me = self<ScrollView>();
    // The target is computed now, not at release, so limits changed in the meantime count.
    setContentOffset(settledOffset());
    m_decelerating = false;
    if (auto listener = delegate())
        listener->scrollViewDidEndDecelerating(me);
}

bool ScrollView::scrollToTop()
{
    if (!scrollsToTop)
        return false;
    auto me = self<ScrollView>();
    // With no delegate, the scroll to top proceeds.
    if (auto listener = delegate(); listener && !listener->scrollViewShouldScrollToTop(me))
        return false;
    cancelPending();
    m_decelerating = false;
    // Keeps x and moves y to the top limit, -inset.top.
    setContentOffset({ contentOffset().x, minimumContentOffset().y });
    scheduleAnimationEnd(true);
    return true;
}

void ScrollView::scheduleAnimationEnd(bool scrolledToTop)
{
    // A newer animation replaces a pending one, so only the last reports its end.
    if (m_animationTimer)
        m_animationTimer->invalidate();
    ns::Weak<ScrollView> weak = self<ScrollView>();
    m_animationTimer = ns::RunLoop::main()->postAfter(kAnimationSeconds, [weak, scrolledToTop] {
        auto view = weak.lock();
        if (!view)
            return;
        view->m_animationTimer.reset();
        auto listener = view->delegate();
        if (!listener)
            return;
        if (scrolledToTop)
            listener->scrollViewDidScrollToTop(view);
        else
            listener->scrollViewDidEndScrollingAnimation(view);
    });
}

void ScrollView::cancelPending()
{
    if (m_settleTimer)
        m_settleTimer->invalidate();
    m_settleTimer.reset();
    if (m_animationTimer)
        m_animationTimer->invalidate();
    m_animationTimer.reset();
}

ViewDescription ScrollView::describe() const
{
    ViewDescription description = View::describe();
    description.role = ViewRole::ScrollView;
    description.clipsToBounds = true;
    description.children = ChildrenReading::Walk;
    // The view has no tap of its own and walks its children, so each subview reads separately.
    description.tap = nullptr;
    description.groupPlaceholder.clear();
    if (scrollEnabled) {
        description.scroll = [weak = weakView(*this)](ScrollDirection direction) {
            auto strong = weak.lock();
            if (!strong)
                return;
            // A finger flicks a paging view most of a page, and it settles on the next page; other views
            // are dragged a whole page.
            const double share = strong->pagingEnabled ? kPagingFlickShare : 1.0;
            // A 320 x 460 paging view is dragged 276 points down, and settledOffset then rounds it
            // onto the next page.
            const Size page { strong->bounds().size.width * share, strong->bounds().size.height * share };
            switch (direction) {
            case ScrollDirection::Down:
                strong->drag(Point { 0, page.height });
                break;
            case ScrollDirection::Up:
                strong->drag(Point { 0, -page.height });
                break;
            case ScrollDirection::Left:
                strong->drag(Point { -page.width, 0 });
                break;
            case ScrollDirection::Right:
                strong->drag(Point { page.width, 0 });
                break;
            }
        };
        description.scrollsSideways = maximumContentOffset().x > minimumContentOffset().x;
        // It scrolls sideways only when the offset range has width. It scrolls vertically also
        // when alwaysBounceVertical is set, even with no range.
        description.scrollsVertically = maximumContentOffset().y > minimumContentOffset().y || alwaysBounceVertical;
    }
    return description;
}

} // namespace ui
