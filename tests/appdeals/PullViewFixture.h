#pragma once
// A pull view over a real scroll view driven by finger drags, for the tests of the header and the footer. The
// owner stands for a paged list: the scroll delegate of its table, which forwards the three scroll events to
// the view it holds, and the views' delegate, which notes what it hears in order.

#include "support/MainLoopFixture.h"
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

// A 400-point list over 1000 points of content, holding a 60-point pull view whose top is at viewTop.
template <class PullView>
class PullViewFixture : public testing_support::MainLoopFixture {
protected:
    static constexpr double kPullViewHeight = 60;

    explicit PullViewFixture(double viewTop)
    {
        m_scroll->initWithFrame(ui::Rect(0, 0, 320, 400));
        m_scroll->setContentSize({ 320, 1000 });
        m_scroll->setDelegate(m_owner);
        m_view->initWithFrame(ui::Rect(0, viewTop, 320, kPullViewHeight));
        m_view->setDelegate(m_owner);
        m_owner->view = m_view;
        m_scroll->addSubview(m_view);
    }

    // A finger drag that ends at the offset, holding there before it lets go.
    void dragTo(double offset) { m_scroll->drag({ 0, offset - m_scroll->contentOffset().y }); }
    // The list settles after the release.
    void settle() { advance(ui::ScrollView::kSettleSeconds); }

    ns::Ref<ui::ScrollView> m_scroll = ns::alloc<ui::ScrollView>();
    ns::Ref<PullView> m_view = ns::alloc<PullView>();
    ns::Ref<PullViewTestOwner<PullView>> m_owner = ns::alloc<PullViewTestOwner<PullView>>();
};
