#pragma once
// The owner a paged list is for the pull views: the scroll delegate of its table, which forwards the three
// scroll events to the view it holds, and the views' delegate, which notes what it hears in order.

#include "uikit/ScrollView.h"
#include "uikit/ScrollViewDelegate.h"
#include "widgets/LoadView.h"
#include "widgets/LoadViewProtocol.h"
#include "widgets/RefurbishView.h"

#include <string>
#include <vector>

template <class PullView>
class PullViewTestOwner : public ns::Object, public ui::ScrollViewDelegate, public LoadViewProtocol {
public:
    ns::Ref<PullView> view;
    std::vector<std::string> heard;

    void scrollViewDidScroll(const ns::Ref<ui::ScrollView>& scrollView) override
    {
        view->RefreshScrollViewDidScroll(scrollView);
    }
    void scrollViewDidEndDragging(const ns::Ref<ui::ScrollView>& scrollView, bool) override
    {
        view->RefreshScrollViewDidEndDragging(scrollView);
    }
    void scrollViewDidEndDecelerating(const ns::Ref<ui::ScrollView>& scrollView) override
    {
        view->RefreshScrollViewDidEndDecelerating(scrollView);
    }

    void ToBeRefreshData(const ns::Ref<RefurbishView>& sender) override { note("ToBeRefreshData", sender); }
    void BeginRefreshData(const ns::Ref<RefurbishView>& sender) override { note("BeginRefreshData", sender); }
    void ToBeLoadingData(const ns::Ref<LoadView>& sender) override { note("ToBeLoadingData", sender); }
    void BeginLoadingData(const ns::Ref<LoadView>& sender) override { note("BeginLoadingData", sender); }

private:
    void note(const char* what, const ns::Ref<ui::View>& sender)
    {
        heard.push_back(sender == view ? what : std::string(what) + " from a stranger");
    }
};
