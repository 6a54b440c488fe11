/*
 * Moves the footer through its four states as the owner forwards scroll events to it: it updates
 * the label, arrow and spinner, and changes the bottom content inset. While loading, or after the
 * data has ended, a scroll changes nothing.
 */
#include "core/LoadMoreViewBase.h"

#include "uikit/ActivityIndicatorView.h"
#include "uikit/Label.h"
#include "uikit/Layer.h"
#include "uikit/ScrollView.h"
#include "uikit/Transaction.h"

#include <numbers>

ns::Ref<ui::View> LoadMoreViewBase::initWithFrame(const ui::Rect& frame)
{
    if (!ui::View::initWithFrame(frame))
        return nullptr;
    state = kNormal;
    return self<ui::View>();
}

void LoadMoreViewBase::UpdateScrollViewDidScroll(const ns::Ref<ui::ScrollView>& scrollView)
{
    if (!scrollView || state == kLoading || state == kEnded)
        return;
    // Measures how far the bottom of the visible area, less the pull length, lies past the
    // content. For example, offset 900, height 500 and loadLength 50 give 1350; with a content
    // height of 1300 this arms the footer.
    const double pulled = scrollView->contentOffset().y + scrollView->frame().height() - static_cast<double>(loadLength);
    if (pulled > scrollView->contentSize().height && state != kReady) {
        if (lblShowMore)
            lblShowMore->setText("松开加载");
        ui::Transaction::begin();
        ui::Transaction::setAnimationDuration(0.5);
        // Over half a second, the arrow turns by pi so it points the other way.
        if (arrowImage)
            arrowImage->transform = ui::AffineTransform::rotation(std::numbers::pi);
        ui::Transaction::commit();
        state = kReady;
    }
}

void LoadMoreViewBase::UpdateScrollViewDidEndDragging(const ns::Ref<ui::ScrollView>& scrollView)
{
    if (!scrollView || state != kReady)
        return;
    // A bottom inset equal to the footer's height keeps the footer in view while loading runs.
    scrollView->setContentInset({ 0, 0, frame().height(), 0 });
    if (lblShowMore)
        lblShowMore->setText("加载中...");
    ui::Transaction::begin();
    ui::Transaction::setDisableActions(true);
    if (arrowImage)
        arrowImage->hidden = true;
    ui::Transaction::commit();
    if (loadingView)
        loadingView->startAnimating();
    // The state changes before the delegate is asked, so a delegate that reloads inside this call
    // can reset the state to normal afterwards.
    state = kLoading;
    if (auto listener = delegate())
        listener->shouldBeginLoad();
}

void LoadMoreViewBase::UpdateScrollViewDataSourceReload(const ns::Ref<ui::ScrollView>& scrollView)
{
    if (lblShowMore)
        lblShowMore->setText("显示更多");
    if (loadingView)
        loadingView->stopAnimating();
    if (scrollView)
        scrollView->setContentInset({ 0, 0, 0, 0 });
    ui::Transaction::begin();
    ui::Transaction::setDisableActions(true);
    if (arrowImage) {
        arrowImage->hidden = false;
        // Actions are off, so the arrow reappears unrotated at once, with no animation back.
        arrowImage->transform = ui::AffineTransform::identity();
    }
    ui::Transaction::commit();
    state = kNormal;
}

void LoadMoreViewBase::UpdateScrollViewDidEndLoad(const ns::Ref<ui::ScrollView>& scrollView)
{
    state = kEnded;
    // The inset is reset only while the footer is still attached, so a repeated call only sets the
    // state.
    if (superview()) {
        if (scrollView)
            scrollView->setContentInset({ 0, 0, 0, 0 });
        removeFromSuperview();
    }
}
