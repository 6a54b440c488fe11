#pragma once
// A status view that says something is under way: a turning spinner beside a text, centred in its frame
// (the loading view of a list). The box styles draw a rounded box behind them. Main thread only.

#include "uikit/View.h"

#include <string>

namespace ui {
class ActivityIndicatorView;
class Label;
}

namespace fw {

class ActivityLabel : public ui::View {
public:
    enum class Style { White, Gray, BlackBox, WhiteBox };

    ns::Ref<ui::View> initWithFrame(const ui::Rect& frame) override;
    ns::Ref<ActivityLabel> initWithStyle(Style style);
    ns::Ref<ActivityLabel> initWithFrame(const ui::Rect& frame, Style style, const std::string& text);

    Style style() const { return m_style; }
    std::string text() const;
    void setText(const std::string& text);
    bool isAnimating() const;
    void setAnimating(bool animating);

    const ns::Ref<ui::Label>& textLabel() const { return m_textLabel; }
    const ns::Ref<ui::ActivityIndicatorView>& activityIndicator() const { return m_activityIndicator; }

    void layoutSubviews() override;
    ui::Size sizeThatFits(ui::Size size) const override;

private:
    Style m_style = Style::Gray;
    ns::Ref<ui::Label> m_textLabel;
    ns::Ref<ui::ActivityIndicatorView> m_activityIndicator;
};

} // namespace fw
