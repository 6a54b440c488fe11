#pragma once
// The spinning activity indicator: started or stopped, and hidden while stopped when hidesWhenStopped is
// set (the default, so a new indicator is hidden until started). Nothing spins; the flag is the state.
// Main thread only.

#include "uikit/View.h"

#include <optional>

namespace ui {

enum class ActivityIndicatorViewStyle : std::int64_t { WhiteLarge = 0, White = 1, Gray = 2 };

class ActivityIndicatorView : public View {
public:
    ns::Ref<View> initWithFrame(const Rect& frame) override;
    // 37 x 37 points for the large style, 20 x 20 for the others, at the origin.
    ns::Ref<ActivityIndicatorView> initWithActivityIndicatorStyle(ActivityIndicatorViewStyle style);

    ActivityIndicatorViewStyle activityIndicatorViewStyle() const { return m_style; }
    void setActivityIndicatorViewStyle(ActivityIndicatorViewStyle style) { m_style = style; }
    std::optional<Color> color;

    void startAnimating();
    void stopAnimating();
    bool isAnimating() const { return m_animating; }
    bool hidesWhenStopped() const { return m_hidesWhenStopped; }
    void setHidesWhenStopped(bool hides);

    Size sizeThatFits(Size size) const override;
    std::string description() const override;
    // Reads as "(loading…)" while animating; paints a ring of spokes.
    ViewDescription describe() const override;

private:
    ActivityIndicatorViewStyle m_style = ActivityIndicatorViewStyle::White;
    bool m_animating = false;
    bool m_hidesWhenStopped = true;
};

} // namespace ui
