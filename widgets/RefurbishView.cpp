/*
 * Turns scroll callbacks from the owner's list into the states of a pull-to-refresh header.
 * Dragging the list down past the header's height shows the pulling title. Releasing it there
 * starts loading with a top inset equal to the header's height. The owner's finish call closes
 * that inset over kInsetCloseSeconds and stamps the clock time in the time label. The class
 * overrides the base's hooks for per-state titles, text colour and the two delegate messages.
 */
#include "widgets/RefurbishView.h"

#include "foundation/Clock.h"
#include "foundation/DateFormatter.h"
#include "foundation/Format.h"
#include "uikit/Font.h"
#include "uikit/Label.h"
#include "uikit/ScrollView.h"
#include "widgets/LoadViewProtocol.h"

ns::Ref<ui::View> RefurbishView::initWithFrame(const ui::Rect& frame)
{
    // When the base initialiser fails, the caller gets nullptr and no time label is made.
    if (!PullViewBase::initWithFrame(frame))
        return nullptr;
    labelTitle->setTextAlignment(ui::TextAlignment::Center);
    labelTitle->setTextColor(ui::Color::blackColor());

    labelTime = ns::alloc<ui::Label>();
    labelTime->initWithFrame(ui::Rect(0, 0, 200, 15));
    // This reads the title's centre, so it must run after the base init has placed the title. For
    // example, a title centred at (160, 30) puts the time label's centre at (160, 50).
    const ui::Point titleCenter = labelTitle->center();
    labelTime->setCenter({ titleCenter.x, titleCenter.y + 20 });
    labelTime->setBackgroundColor(ui::Color::clearColor());
    labelTime->setFont(ui::Font::fontWithName("Arial", 12));
    labelTime->setTextColor(ui::Color::blackColor());
    labelTime->setTextAlignment(ui::TextAlignment::Center);
    labelTime->setText(kLastUpdatedPrefix);
    insertSubviewAboveSubview(labelTime, labelTitle);
    return self<ui::View>();
}

std::string RefurbishView::titleForState(State state) const
{
    switch (state) {
    case kPulling:
        return "松开即可刷新...";
    case kLoading:
        return "正在刷新...";
    case kNormal:
        break;
    }
    // kNormal, and any state without its own case, shows the pull-down prompt.
    return "下拉可以刷新...";
}

void RefurbishView::setTextColor(const ui::Color& color)
{
    PullViewBase::setTextColor(color);
    // Keeps the time label the same colour as the title.
    labelTime->setTextColor(color);
}

void RefurbishView::RefreshScrollViewDidScroll(const ns::Ref<ui::ScrollView>& scrollView)
{
    // A positive y offset means the content has moved up and the header is off screen, so the
    // state is left as it is.
    if (!isCanUse || !scrollView || scrollView->contentOffset().y > 0)
        return;
    // The pulling title shows only while a finger is still dragging past the threshold and nothing
    // is loading.
    if (!isLoading() && isPulledPastHeader(*scrollView) && scrollView->isDragging())
        setCurrentState(kPulling);
    else
        showRestingState();
}

void RefurbishView::RefreshScrollViewDidEndDragging(const ns::Ref<ui::ScrollView>& scrollView)
{
    if (!isCanUse || !scrollView || scrollView->contentOffset().y > 0)
        return;
    // The inset's top edge is the header's height, which keeps the header in view while loading.
    if (isPulledPastHeader(*scrollView) && !isLoading())
        startLoading(scrollView, { frame().height(), 0, 0, 0 });
}

void RefurbishView::RefreshScrollViewDataSourceDidFinishedLoading(const ns::Ref<ui::ScrollView>& scrollView)
{
    finishLoading(scrollView, kInsetCloseSeconds);
    refreshLastUpdatedDate();
}

void RefurbishView::refreshLastUpdatedDate()
{
    // "HH:mm" is a 24-hour clock, so 2:05 pm shows as the prefix, a space, then "14:05".
    const ns::DateFormatter formatter("HH:mm");
    labelTime->setText(ns::format("%@ %@", kLastUpdatedPrefix, formatter.stringFromDate(ns::Clock::date())));
}

bool RefurbishView::isPulledPastHeader(const ui::ScrollView& scrollView) const
{
    // The comparison is strict. For a 60-point header, an offset of −60 is not past the header,
    // but −61 is.
    return scrollView.contentOffset().y < -frame().height();
}

void RefurbishView::sendToBeLoading(LoadViewProtocol& delegate)
{
    delegate.ToBeRefreshData(self<RefurbishView>());
}

void RefurbishView::sendBeginLoading(LoadViewProtocol& delegate)
{
    delegate.BeginRefreshData(self<RefurbishView>());
}
