#pragma once
// A pull-up "load more" footer for a scroll view, driven by the scroll view's owner from its scroll-view
// delegate: an overdrag of more than loadLength past the end arms it (1), releasing starts loading (2) and
// asks the delegate to load, new data returns it to normal (0), and the end of the data removes it for good
// (3, after which nothing changes it). The parts (label, arrow layer, spinner) are made by a subclass.
// Main thread.

#include "uikit/View.h"

#include <cstdint>

namespace ui {
class ActivityIndicatorView;
class Label;
class Layer;
class ScrollView;
}

class LoadMoreDelegate {
public:
    virtual ~LoadMoreDelegate() = default;
    virtual void shouldBeginLoad() {}
};

class LoadMoreViewBase : public ui::View {
public:
    enum State : std::int32_t { kNormal = 0, kReady = 1, kLoading = 2, kEnded = 3 };

    ns::Ref<ui::View> initWithFrame(const ui::Rect& frame) override;

    std::int32_t state = kNormal;
    std::int64_t loadLength = 0;
    ns::Ref<ui::Label> lblShowMore;
    ns::Ref<ui::Layer> arrowImage;
    ns::Ref<ui::ActivityIndicatorView> loadingView;

    ns::Ref<LoadMoreDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(const ns::Ref<LoadMoreDelegate>& delegate) { m_delegate = delegate; }

    void UpdateScrollViewDidScroll(const ns::Ref<ui::ScrollView>& scrollView);
    void UpdateScrollViewDidEndDragging(const ns::Ref<ui::ScrollView>& scrollView);
    void UpdateScrollViewDataSourceReload(const ns::Ref<ui::ScrollView>& scrollView);
    void UpdateScrollViewDidEndLoad(const ns::Ref<ui::ScrollView>& scrollView);

private:
    ns::Weak<LoadMoreDelegate> m_delegate;
};
