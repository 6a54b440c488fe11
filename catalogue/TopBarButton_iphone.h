#pragma once
// The title of a top bar that opens a choice: a themed button filling the view whose white bold title stays
// centred, with a small down arrow 10 points right of the end of the text. A tap on the title tells the
// delegate (not retained). Built with the title "排行榜" and themed with the current theme at once.
// Main thread only.

#include "core/UIThemeViews.h"

#include <string>

class TopBarButtonDelegate_iphone;
class UIButtonTheme;
class UIImageViewTheme;

class TopBarButton_iphone : public UIViewTheme {
public:
    static constexpr double kArrowWidth = 10;
    static constexpr double kArrowHeight = 7;
    // The gap between the end of the title and the arrow.
    static constexpr double kArrowGap = 10;
    static constexpr double kTitleFontSize = 20;

    ns::Ref<ui::View> initWithFrame(const ui::Rect& frame) override;

    // Shows the text as the title, centred in the view, and puts the arrow after it.
    void updateText(const std::string& text);
    // Target of the title button: tells the delegate.
    void onClick(const ns::Ref<ns::Object>& sender);

    ns::Ref<TopBarButtonDelegate_iphone> delegate() const { return m_delegate.lock(); }
    void setDelegate(const ns::Ref<TopBarButtonDelegate_iphone>& delegate) { m_delegate = delegate; }

    // Reads as the title with a down mark; a tap reaches the title button.
    ui::ViewDescription describe() const override;

    const ns::Ref<UIButtonTheme>& button() const { return m_button; }
    const ns::Ref<UIImageViewTheme>& icon() const { return m_icon; }

private:
    ns::Ref<UIButtonTheme> m_button;
    ns::Ref<UIImageViewTheme> m_icon;
    ns::Weak<TopBarButtonDelegate_iphone> m_delegate;
};
