#pragma once
// The pull-up footer of a paged list. It places itself right under the content while the list shows
// its end, and parks out of sight (centre y −500) otherwise or when the content is shorter than the
// list. Dragging the end up by more than the footer's height shows "release to load"; letting go there
// opens a bottom inset of the footer's height and tells the owner ToBeLoadingData, then BeginLoadingData
// when the scroll settles. The owner closes it with RefreshScrollViewDataSourceDidFinishedLoading.
// Main thread only.

#include "widgets/PullViewBase.h"

class LoadView : public PullViewBase {
public:
    static constexpr double kParkedCenterY = -500;
    static constexpr double kInsetCloseSeconds = 0.2;

    void RefreshScrollViewDidScroll(const ns::Ref<ui::ScrollView>& scrollView);
    void RefreshScrollViewDidEndDragging(const ns::Ref<ui::ScrollView>& scrollView);
    // The owner's data is in (or its request failed): the inset closes and the footer parks. The state
    // is left to the next scroll event.
    void RefreshScrollViewDataSourceDidFinishedLoading(const ns::Ref<ui::ScrollView>& scrollView);

    ns::Ref<ui::View> initWithFrame(const ui::Rect& frame) override;

protected:
    std::string titleForState(State state) const override;
    void sendToBeLoading(LoadViewProtocol& delegate) override;
    void sendBeginLoading(LoadViewProtocol& delegate) override;

private:
    // Parks the footer when the list does not show the end of a content at least as tall as itself;
    // answers whether it did.
    bool parkUnlessAtEnd(const ui::ScrollView& scrollView);
    void park();
    bool isPulledPastFooter(const ui::ScrollView& scrollView) const;
};
