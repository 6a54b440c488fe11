#pragma once
// A view that shows styled text: set `text` (a StyledText) or `html` (read as XHTML with line breaks and
// addresses recognised). The text is laid out in the bounds' width less the content insets, with the
// label's font for its plain runs; sizeToFit takes the laid-out height (and, when the text is narrower
// than the view, keeps the width). Drawing records the background fill when there is a background colour,
// then each run (StyledText::drawAtPoint) offset by the insets and the alignment. A tap on a link opens
// nothing by itself: linkAtPoint tells which link is there. Main thread only.

#include "uikit/Color.h"
#include "uikit/TextMetrics.h"
#include "uikit/View.h"

#include <optional>
#include <string>

namespace ui {
class Font;
}

namespace fw {

class StyledText;
class StyledTextNode;

class StyledTextLabel : public ui::View {
public:
    StyledTextLabel();
    ~StyledTextLabel() override;

    ns::Ref<ui::View> initWithFrame(const ui::Rect& frame) override;

    const ns::Ref<StyledText>& text() const { return m_text; }
    void setText(const ns::Ref<StyledText>& text);
    // The XHTML the text was read from ("" after setText); markup that does not parse leaves no text.
    const std::string& html() const { return m_html; }
    void setHtml(const std::string& html);

    // The style sheet's font when none was set.
    ns::Ref<ui::Font> font() const;
    void setFont(const ns::Ref<ui::Font>& font);
    const ui::Color& textColor() const { return m_textColor; }
    void setTextColor(const ui::Color& color);
    // The colour while highlighted; the style sheet's highlighted text colour when none was set.
    ui::Color highlightedTextColor() const;
    void setHighlightedTextColor(const std::optional<ui::Color>& color);
    bool isHighlighted() const { return m_highlighted; }
    void setHighlighted(bool highlighted);
    ui::TextAlignment textAlignment() const { return m_textAlignment; }
    void setTextAlignment(ui::TextAlignment alignment);
    ui::EdgeInsets contentInset() const { return m_contentInset; }
    void setContentInset(const ui::EdgeInsets& inset);

    // The link under the point (in the label's coordinates); null when none.
    ns::Ref<StyledTextNode> linkAtPoint(ui::Point point);

    ui::Size sizeThatFits(ui::Size size) const override;
    void layoutSubviews() override;
    void drawRect(const ui::Rect& rect) override;
    // Reads as its whole text on one line; each run is painted in its own size and weight (the white space
    // between runs, such as a tab, is room between them, not a glyph).
    ui::ViewDescription describe() const override;

private:
    void prepareText(double width) const;
    ui::Point textOrigin() const;

    ns::Ref<StyledText> m_text;
    std::string m_html;
    ns::Ref<ui::Font> m_font;
    ui::Color m_textColor = ui::Color::blackColor();
    std::optional<ui::Color> m_highlightedTextColor;
    bool m_highlighted = false;
    ui::TextAlignment m_textAlignment = ui::TextAlignment::Left;
    ui::EdgeInsets m_contentInset;
};

} // namespace fw
