#pragma once
// A half-transparent black mask laid over a screen. A touch that ends on the mask itself (not on one of
// its subviews) removes it, or, when it has a delegate, asks the delegate to. With ReceiveRecognize on it
// also hears right and left swipes and passes them on as MoveRight and MoveLeft. The delegate is any
// object, not retained; it is told only what it answers (MaskBackViewDelegate). A theme passes through to
// the subviews. Main thread only.

#include "core/UIThemeViews.h"
#include "widgets/MaskBackViewDelegate.h"

namespace ui {
class SwipeGestureRecognizer;
}

class MaskBackView : public UIViewTheme, public MaskBackViewDelegate {
public:
    ns::Ref<ui::View> initWithFrame(const ui::Rect& frame) override;

    void touchesEnded(const ui::Touches& touches) override;

    // Removes the mask from its superview when there is no delegate; else tells the delegate, when it
    // answers, and stays. The mask's own MoveLeft and MoveRight do nothing.
    void RemoveView() override;

    bool ReceiveRecognize() const { return m_receiveRecognize; }
    // On adds a right and a left swipe recogniser to the mask; the flag is kept either way.
    void setReceiveRecognize(bool receive);

    // The recognisers' actions: passed on when the sender swipes the way its name says.
    void handleSwipeRight(const ns::Ref<ns::Object>& sender);
    void handleSwipeLeft(const ns::Ref<ns::Object>& sender);

    // Not retained.
    ns::Ref<ns::Object> delegate() const { return m_delegate.lock(); }
    void setDelegate(const ns::Ref<ns::Object>& delegate) { m_delegate = delegate; }

private:
    // The delegate when it is alive and answers the mask's messages.
    static MaskBackViewDelegate* answeringDelegate(const ns::Ref<ns::Object>& delegate);

    ns::Weak<ns::Object> m_delegate;
    ns::Ref<ui::SwipeGestureRecognizer> m_recognizerRight;
    ns::Ref<ui::SwipeGestureRecognizer> m_recognizerLeft;
    bool m_receiveRecognize = false;
};
