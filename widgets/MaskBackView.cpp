/*
 * Implements the dimming mask. A touch that ends on the mask goes through RemoveView, which either
 * removes the mask or hands the removal to the delegate. The swipe recognisers route their actions
 * to the delegate's MoveRight or MoveLeft. Every message to the delegate goes through
 * answeringDelegate, so a delegate that is gone or does not answer hears nothing.
 */
#include "widgets/MaskBackView.h"

#include "foundation/ThreadCheck.h"
#include "uikit/SwipeGestureRecognizer.h"
#include "uikit/Touch.h"

#include <algorithm>

ns::Ref<ui::View> MaskBackView::initWithFrame(const ui::Rect& frame)
{
    if (!UIViewTheme::initWithFrame(frame))
        return nullptr;
    setBackgroundColor(ui::Color(0, 0, 0, 0.5));
    return self<ui::View>();
}

void MaskBackView::touchesEnded(const ui::Touches& touches)
{
    ns::checkMainThread();
    // Null touches are skipped. A touch whose view is a subview of the mask does not count.
    const bool endedOnMask = std::ranges::any_of(touches, [this](const ns::Ref<ui::Touch>& touch) {
        return touch && touch->view().get() == this;
    });
    if (endedOnMask)
        RemoveView();
}

void MaskBackView::RemoveView()
{
    auto owner = delegate();
    if (!owner) {
        removeFromSuperview();
        return;
    }
    // If a live delegate does not answer, nothing happens and the mask stays.
    if (auto* answering = answeringDelegate(owner))
        answering->RemoveView();
}

void MaskBackView::setReceiveRecognize(bool receive)
{
    if (receive) {
        auto me = self<MaskBackView>();
        // This recogniser keeps its default direction, and handleSwipeRight acts only if that
        // direction is Right.
        m_recognizerRight = ns::alloc<ui::SwipeGestureRecognizer>();
        m_recognizerRight->initWithTarget(ui::Action(me, &MaskBackView::handleSwipeRight));
        addGestureRecognizer(m_recognizerRight);
        m_recognizerLeft = ns::alloc<ui::SwipeGestureRecognizer>();
        m_recognizerLeft->direction = ui::SwipeDirections::Left;
        m_recognizerLeft->initWithTarget(ui::Action(me, &MaskBackView::handleSwipeLeft));
        // Each call with true makes and adds a new pair of recognisers, and the members hold the
        // newest pair.
        addGestureRecognizer(m_recognizerLeft);
    }
    m_receiveRecognize = receive;
}

void MaskBackView::handleSwipeRight(const ns::Ref<ns::Object>& sender)
{
    auto recognizer = std::dynamic_pointer_cast<ui::SwipeGestureRecognizer>(sender);
    if (!recognizer || recognizer->direction != ui::SwipeDirections::Right)
        return;
    if (auto* answering = answeringDelegate(delegate()))
        answering->MoveRight();
}

void MaskBackView::handleSwipeLeft(const ns::Ref<ns::Object>& sender)
{
    auto recognizer = std::dynamic_pointer_cast<ui::SwipeGestureRecognizer>(sender);
    if (!recognizer || recognizer->direction != ui::SwipeDirections::Left)
        return;
    if (auto* answering = answeringDelegate(delegate()))
        answering->MoveLeft();
}

MaskBackViewDelegate* MaskBackView::answeringDelegate(const ns::Ref<ns::Object>& delegate)
{
    // The cast gives null both for a null delegate and for one that is not a MaskBackViewDelegate.
    return dynamic_cast<MaskBackViewDelegate*>(delegate.get());
}
