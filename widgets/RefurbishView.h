#pragma once
// The pull-down header of a paged list, placed by its owner directly above the content (origin y = −its
// height). Dragging the list down by more than the header's height shows "release to refresh"; letting
// go there opens a top inset of the header's height and tells the owner ToBeRefreshData, then
// BeginRefreshData when the scroll settles. The owner closes it with
// RefreshScrollViewDataSourceDidFinishedLoading, which also stamps the time of that refresh under the
// title. The header never moves itself. Main thread only.

#include "widgets/PullViewBase.h"

class RefurbishView : public PullViewBase {
public:
    static constexpr const char* kLastUpdatedPrefix = "上次刷新时间:";
    static constexpr double kInsetCloseSeconds = 0.4;

    // The title and the time label below it, both centred and black.
    ns::Ref<ui::View> initWithFrame(const ui::Rect& frame) override;

    void RefreshScrollViewDidScroll(const ns::Ref<ui::ScrollView>& scrollView);
    void RefreshScrollViewDidEndDragging(const ns::Ref<ui::ScrollView>& scrollView);
    // The owner's refresh ended (well or not): the inset closes and the time label shows now.
    void RefreshScrollViewDataSourceDidFinishedLoading(const ns::Ref<ui::ScrollView>& scrollView);
    // "上次刷新时间: HH:mm" in the local time zone.
    void refreshLastUpdatedDate();

    ns::Ref<ui::Label> labelTime;

protected:
    std::string titleForState(State state) const override;
    void setTextColor(const ui::Color& color) override;
    void sendToBeLoading(LoadViewProtocol& delegate) override;
    void sendBeginLoading(LoadViewProtocol& delegate) override;

private:
    bool isPulledPastHeader(const ui::ScrollView& scrollView) const;
};
