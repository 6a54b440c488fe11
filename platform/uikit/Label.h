#pragma once
// A view that shows text: one line by default, or wrapped into as many lines as numberOfLines allows
// (0: any number), aligned left, centred or right and centred vertically. The text is measured by
// TextMetrics, so sizeThatFits and sizeToFit are deterministic. Drawing records one text record per
// line, in the colour the label shows (the highlighted colour while highlighted, when one is set).
// Main thread only.

#include "uikit/TextMetrics.h"
#include "uikit/View.h"

#include <optional>
#include <string>
#include <vector>

namespace ui {

class Font;

class Label : public View {
public:
    Label();
    ns::Ref<View> initWithFrame(const Rect& frame) override;

    const std::string& text() const { return m_text; }
    void setText(const std::string& text);
    // The system font of 17 points when none was set; setting null goes back to it.
    const ns::Ref<Font>& font() const { return m_font; }
    void setFont(const ns::Ref<Font>& font);
    const Color& textColor() const { return m_textColor; }
    void setTextColor(const Color& color);
    TextAlignment textAlignment() const { return m_textAlignment; }
    void setTextAlignment(TextAlignment alignment);
    LineBreakMode lineBreakMode() const { return m_lineBreakMode; }
    void setLineBreakMode(LineBreakMode mode);
    std::int64_t numberOfLines() const { return m_numberOfLines; }
    void setNumberOfLines(std::int64_t lines);
    bool isHighlighted() const { return m_highlighted; }
    void setHighlighted(bool highlighted);
    const std::optional<Color>& highlightedTextColor() const { return m_highlightedTextColor; }
    void setHighlightedTextColor(std::optional<Color> color);
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled);

    // Kept for the look; not drawn apart from the text.
    std::optional<Color> shadowColor;
    Size shadowOffset { 0, -1 };
    // When set, one line that is wider than the bounds is drawn in a smaller font, down to
    // minimumFontSize, before it is cut.
    bool adjustsFontSizeToFitWidth = false;
    double minimumFontSize = 0;

    // The colour the text is drawn in now: the highlighted colour while highlighted (when set), grey while
    // disabled, else the text colour.
    Color currentTextColor() const;
    // The lines drawn in the bounds, after wrapping, the line limit and truncation.
    std::vector<std::string> displayedLines() const;
    // The font the text is drawn in now (smaller than font() when it was shrunk to fit).
    ns::Ref<Font> displayedFont() const;
    // Where the text goes in the bounds for the line limit: the measured text, aligned, centred vertically.
    Rect textRectForBounds(const Rect& bounds, std::int64_t numberOfLines) const;

    // One line: the text's width and a line's height. More lines: the text wrapped into the given width
    // (any width when it is 0), at most numberOfLines of them.
    Size sizeThatFits(Size size) const override;
    void drawRect(const Rect& rect) override;
    std::string description() const override;
    // Reads as its lines on one line; paints them in its font and colour.
    ViewDescription describe() const override;

private:
    std::string m_text;
    ns::Ref<Font> m_font;
    Color m_textColor = Color::blackColor();
    TextAlignment m_textAlignment = TextAlignment::Left;
    LineBreakMode m_lineBreakMode = LineBreakMode::TailTruncation;
    std::int64_t m_numberOfLines = 1;
    bool m_highlighted = false;
    std::optional<Color> m_highlightedTextColor;
    bool m_enabled = true;
};

} // namespace ui
