#pragma once
// The related-apps strip of the tablet: the caption "你可能感兴趣的:" over a horizontal row of app icons, each
// with its name under it. A tap on an icon reports the app (its Rank set to its place in the row, from 0) to
// RefreshFromAlsoBought on the next turn of the main run loop. The phone strip derives from this one and
// changes only the layout and the report. Main thread.

#include "core/UIThemeViews.h"
#include "uikit/Geometry.h"

#include <cstddef>
#include <functional>
#include <vector>

class AppObject;
namespace ui {
class ImageView;
}

class AlsoBoughtView : public UIViewTheme {
public:
    using AppReport = std::function<void(const ns::Ref<AppObject>&)>;

    ns::Ref<ui::View> initWithFrame(const ui::Rect& frame) override;
    virtual void updateLayout();

    // Replaces the row with one icon and name per app.
    void loadAppArray(const std::vector<ns::Ref<AppObject>>& apps);
    void clearAppArray();
    // The tap of an icon (the sender), whose tag is the app's AppID.
    void onAppClick(const ns::Ref<ns::Object>& sender, const ns::Ref<ns::Object>& eventArgs);

    const std::vector<ns::Ref<AppObject>>& alsoBoughtApps() const { return m_alsoBoughtApps; }

    // The informal delegate; unset, a tap reports nothing. Owners capture themselves weakly.
    AppReport RefreshFromAlsoBought;

    ns::Ref<ui::ImageView> lineView;
    ns::Ref<UIScrollViewTheme> scrollView;

protected:
    // The caption, the scroll area and the line; the phone strip lays out its own.
    virtual void buildSubviews(const ui::Rect& frame);
    virtual ui::Rect iconFrame(std::size_t index) const;
    virtual ui::Rect labelFrame(std::size_t index) const;
    virtual ui::Size contentSizeForCount(std::size_t count) const;
    // The Rank a reported app takes from its place in the row.
    virtual std::int32_t rankForIndex(std::size_t index) const;
    // The delegate message that reports a tapped app; empty when the delegate does not answer it.
    virtual const AppReport& appReport() const;

    // A scroll area of the frame: user interaction on, no indicators, clear background.
    void addScrollArea(const ui::Rect& frame);

private:
    std::vector<ns::Ref<AppObject>> m_alsoBoughtApps;
};
