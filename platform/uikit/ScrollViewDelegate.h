#pragma once
// What a scroll view tells its delegate, on the main thread. Every operation is optional: the defaults
// do nothing (or answer what the scroll view does without a delegate).

#include "foundation/Object.h"

namespace ui {

class ScrollView;
class View;

class ScrollViewDelegate {
public:
    virtual ~ScrollViewDelegate() = default;

    // The content offset changed (by a drag, a deceleration, an animation or a setter).
    virtual void scrollViewDidScroll(const ns::Ref<ScrollView>& scrollView) {}
    virtual void scrollViewWillBeginDragging(const ns::Ref<ScrollView>& scrollView) {}
    // The finger lifted; `decelerate` tells whether the content keeps moving (to settle or bounce back).
    virtual void scrollViewDidEndDragging(const ns::Ref<ScrollView>& scrollView, bool decelerate) {}
    virtual void scrollViewWillBeginDecelerating(const ns::Ref<ScrollView>& scrollView) {}
    virtual void scrollViewDidEndDecelerating(const ns::Ref<ScrollView>& scrollView) {}
    // An animated setContentOffset or scrollRectToVisible came to its end.
    virtual void scrollViewDidEndScrollingAnimation(const ns::Ref<ScrollView>& scrollView) {}
    // Asked before a scroll to the top (a tap on the status bar); NO keeps the content where it is.
    virtual bool scrollViewShouldScrollToTop(const ns::Ref<ScrollView>& scrollView) { return true; }
    virtual void scrollViewDidScrollToTop(const ns::Ref<ScrollView>& scrollView) {}
    // The view that zooming scales; null (the default) means the content does not zoom.
    virtual ns::Ref<View> viewForZoomingInScrollView(const ns::Ref<ScrollView>& scrollView) { return nullptr; }
    virtual void scrollViewDidZoom(const ns::Ref<ScrollView>& scrollView) {}
};

} // namespace ui
