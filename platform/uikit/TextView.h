#pragma once
// A view of several lines of text, editable or read-only. An editable text view edits while it is first
// responder, asking and telling its delegate as a text field does; typing comes through insertText /
// deleteBackward, and an accepted change tells textViewDidChange. Setting text in code tells nothing. The
// text wraps in the bounds by TextMetrics; contentSize is the wrapped text's size. Ranges are in code
// points. The delegate is not retained. Main thread only.

#include "uikit/TextMetrics.h"
#include "uikit/TextRange.h"
#include "uikit/View.h"

#include <string>

namespace ui {

class Font;
class TextViewDelegate;

class TextView : public View {
public:
    TextView();
    ns::Ref<View> initWithFrame(const Rect& frame) override;

    const std::string& text() const { return m_text; }
    void setText(const std::string& text);
    // The system font of 12 points when none was set; setting null goes back to it.
    const ns::Ref<Font>& font() const { return m_font; }
    void setFont(const ns::Ref<Font>& font);
    Color textColor = Color::blackColor();
    TextAlignment textAlignment = TextAlignment::Left;
    bool editable = true;
    bool scrollEnabled = true;
    // The platform's data-detector bits, kept.
    std::uint64_t dataDetectorTypes = 0;

    ns::Ref<TextViewDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(const ns::Ref<TextViewDelegate>& delegate) { m_delegate = delegate; }

    bool isEditing() const { return m_editing; }
    bool canBecomeFirstResponder() const override { return editable; }
    bool becomeFirstResponder() override;
    bool resignFirstResponder() override;
    bool insertText(const std::string& text);
    bool deleteBackward();
    bool replaceCharactersInRange(TextRange range, const std::string& replacement);

    // The text wrapped in the bounds' width (8 points of margin each side), as drawn.
    std::vector<std::string> displayedLines() const;
    Size contentSize() const;

    void touchesEnded(const Touches& touches) override;
    void drawRect(const Rect& rect) override;
    std::string description() const override;
    // Reads as its text on one line; paints the wrapped lines.
    ViewDescription describe() const override;

private:
    bool changeText(TextRange range, const std::string& replacement);

    std::string m_text;
    ns::Ref<Font> m_font;
    ns::Weak<TextViewDelegate> m_delegate;
    bool m_editing = false;
};

} // namespace ui
