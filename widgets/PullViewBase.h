#pragma once
// What the pull-down header and the pull-up footer share: a title, an arrow layer and a spinner laid out
// around the middle of the view, the three states they show, the day/night look, the owner (not
// retained) and the flags of a load. The owner forwards its table's scroll events; a subclass decides
// from them when a release starts a load and tells the owner through LoadViewProtocol.
//
// States: 0 pulled past the threshold (letting go starts a load), 1 idle, 2 loading. isLoading runs from
// the release that starts a load until the owner reports it finished; isNeedToLoadData from that release
// to the end of the deceleration that follows, so the owner hears "begin" at most once per release.
// While isCanUse is off the view ignores every scroll event. Main thread only.

#include "core/UIThemeDelegate.h"
#include "uikit/View.h"

#include <cstdint>
#include <string>

namespace ui {
class ActivityIndicatorView;
class Label;
class Layer;
class ScrollView;
}

class LoadViewProtocol;

class PullViewBase : public ui::View, public UIThemeDelegate {
public:
    enum State : std::int32_t { kPulling = 0, kNormal = 1, kLoading = 2 };

    // The title, arrow and spinner, a clear background, idle.
    ns::Ref<ui::View> initWithFrame(const ui::Rect& frame) override;

    // Day: gray text and a gray spinner; night: blue-gray text and a white spinner. Then the subviews.
    void chanageTheme(ns::Ref<ThemeInfo> theme) override;

    std::int32_t currentState() const { return m_currentState; }
    // Shows the state (title, arrow, spinner); any value other than the three does nothing.
    void setCurrentState(std::int32_t state);

    // The end of the deceleration after a release: the owner hears "begin" when that release started a
    // load. Either way the release is spent.
    void RefreshScrollViewDidEndDecelerating(const ns::Ref<ui::ScrollView>& scrollView);

    // Not retained.
    ns::Ref<LoadViewProtocol> delegate() const { return m_delegate.lock(); }
    void setDelegate(const ns::Ref<LoadViewProtocol>& delegate) { m_delegate = delegate; }

    bool isLoading() const { return m_isLoading; }
    bool isNeedToLoadData() const { return m_isNeedToLoadData; }
    bool isCanUse = true;

    ns::Ref<ui::Label> labelTitle;
    // Held by the view's layer; shows "Arrow.png".
    ns::Ref<ui::Layer> arrowImage;
    ns::Ref<ui::ActivityIndicatorView> activityView;

    static constexpr const char* kArrowImageName = "Arrow.png";
    static constexpr double kArrowTurnSeconds = 0.2;
    static constexpr double kInsetOpenSeconds = 0.2;

protected:
    virtual std::string titleForState(State state) const = 0;
    virtual void setTextColor(const ui::Color& color);
    // Tell the owner of the release, and of the settled scroll after it.
    virtual void sendToBeLoading(LoadViewProtocol& delegate) = 0;
    virtual void sendBeginLoading(LoadViewProtocol& delegate) = 0;

    // A release that starts a load: the inset opens (0.2 s animation), the flags go up, the owner hears
    // "to be". The state follows with the next scroll event.
    void startLoading(const ns::Ref<ui::ScrollView>& scrollView, const ui::EdgeInsets& inset);
    // The owner's data is in: isLoading clears and the inset closes in an animation of the duration.
    void finishLoading(const ns::Ref<ui::ScrollView>& scrollView, double duration);
    // The state a scroll event shows when it is not the pulled one.
    void showRestingState() { setCurrentState(m_isLoading ? kLoading : kNormal); }

private:
    static void animateInset(const ns::Ref<ui::ScrollView>& scrollView, const ui::EdgeInsets& inset, double duration);

    std::int32_t m_currentState = kNormal;
    ns::Weak<LoadViewProtocol> m_delegate;
    bool m_isLoading = false;
    bool m_isNeedToLoadData = false;
};
