/*
 * Implements the pull-up footer on top of PullViewBase. Each scroll event first parks the footer
 * unless the list shows the end of its content, then pins the footer just under the content and
 * picks the pulled or resting state. The end of a drag past the footer's height starts a load with
 * a bottom inset of that height.
 */
#include "widgets/LoadView.h"

#include "uikit/Label.h"
#include "uikit/ScrollView.h"
#include "widgets/LoadViewProtocol.h"

ns::Ref<ui::View> LoadView::initWithFrame(const ui::Rect& frame)
{
    if (!PullViewBase::initWithFrame(frame))
        return nullptr;
    labelTitle->setTextAlignment(ui::TextAlignment::Left);
    return self<ui::View>();
}

std::string LoadView::titleForState(State state) const
{
    switch (state) {
    case kPulling:
        return "松开即可加载...";
    case kLoading:
        return "正在加载...";
    case kNormal:
        break;
    }
    return "上拉可以加载...";
}

void LoadView::RefreshScrollViewDidScroll(const ns::Ref<ui::ScrollView>& scrollView)
{
    if (!isCanUse || !scrollView || parkUnlessAtEnd(*scrollView))
        return;
    // The centre is the content height plus half the footer height, so the footer's top meets the
    // content's bottom; 1000 of content and a 60-point footer give centre y 1030.
    setCenter({ center().x, scrollView->contentSize().height + frame().height() / 2 });
    // The pulled state needs a live drag, so momentum past the footer shows only the resting
    // state.
    if (!isLoading() && isPulledPastFooter(*scrollView) && scrollView->isDragging())
        setCurrentState(kPulling);
    else
        showRestingState();
}

void LoadView::RefreshScrollViewDidEndDragging(const ns::Ref<ui::ScrollView>& scrollView)
{
    if (!isCanUse || !scrollView || parkUnlessAtEnd(*scrollView))
        return;
    if (isPulledPastFooter(*scrollView) && !isLoading())
        startLoading(scrollView, { 0, 0, frame().height(), 0 });
}

void LoadView::RefreshScrollViewDataSourceDidFinishedLoading(const ns::Ref<ui::ScrollView>& scrollView)
{
    // finishLoading clears isLoading before the footer parks.
    finishLoading(scrollView, kInsetCloseSeconds);
    park();
}

bool LoadView::parkUnlessAtEnd(const ui::ScrollView& scrollView)
{
    const double offset = scrollView.contentOffset().y;
    const double scrollableHeight = scrollView.contentSize().height - scrollView.frame().height();
    // With 1000 of content in a 600-tall list, scrollableHeight is 400, so an offset of 390 parks
    // the footer. A negative scrollableHeight means the content is shorter than the list.
    if (offset < scrollableHeight || scrollableHeight < 0) {
        park();
        return true;
    }
    return false;
}

void LoadView::park()
{
    setCenter({ center().x, kParkedCenterY });
}

bool LoadView::isPulledPastFooter(const ui::ScrollView& scrollView) const
{
    // With a 600 list, 1000 of content and a 60 footer, the offset must pass 460.
    return scrollView.contentOffset().y + scrollView.frame().height() > scrollView.contentSize().height + frame().height();
}

void LoadView::sendToBeLoading(LoadViewProtocol& delegate)
{
    delegate.ToBeLoadingData(self<LoadView>());
}

void LoadView::sendBeginLoading(LoadViewProtocol& delegate)
{
    delegate.BeginLoadingData(self<LoadView>());
}
