#pragma once
// A one-line text entry. It edits while it is first responder: becoming first responder asks the
// delegate (textFieldShouldBeginEditing), then tells it and sends editing-did-begin; resigning asks
// textFieldShouldEndEditing, then tells it and sends editing-did-end. A tap on the field makes it first
// responder. Typing comes through insertText / deleteBackward (the console's `type` uses them): the
// delegate may refuse the change; an accepted change sends editing-changed and posts
// "UITextFieldTextDidChangeNotification" with the field. returnKey() is the keyboard's return key, clear()
// the clear button. Setting text in code sends nothing. Length and ranges are in code points.
// The delegate is not retained. Main thread only.

#include "uikit/Control.h"
#include "uikit/TextMetrics.h"
#include "uikit/TextRange.h"

#include <optional>
#include <string>

namespace ui {

class Font;
class Image;
class TextFieldDelegate;

enum class TextBorderStyle : std::int64_t { None = 0, Line = 1, Bezel = 2, RoundedRect = 3 };
enum class TextFieldViewMode : std::int64_t { Never = 0, WhileEditing = 1, UnlessEditing = 2, Always = 3 };
enum class KeyboardType : std::int64_t {
    Default = 0,
    ASCIICapable = 1,
    NumbersAndPunctuation = 2,
    URL = 3,
    NumberPad = 4,
    PhonePad = 5,
    NamePhonePad = 6,
    EmailAddress = 7,
    DecimalPad = 8,
    Twitter = 9,
    WebSearch = 10,
};
enum class ReturnKeyType : std::int64_t {
    Default = 0,
    Go = 1,
    Google = 2,
    Join = 3,
    Next = 4,
    Route = 5,
    Search = 6,
    Send = 7,
    Yahoo = 8,
    Done = 9,
    EmergencyCall = 10,
};
enum class TextAutocapitalizationType : std::int64_t { None = 0, Words = 1, Sentences = 2, AllCharacters = 3 };
enum class TextAutocorrectionType : std::int64_t { Default = 0, No = 1, Yes = 2 };

class TextField : public Control {
public:
    static constexpr const char* kTextDidChangeNotification = "UITextFieldTextDidChangeNotification";

    TextField();
    ns::Ref<View> initWithFrame(const Rect& frame) override;

    const std::string& text() const { return m_text; }
    void setText(const std::string& text);
    std::string placeholder;
    // The system font of 17 points when none was set; setting null goes back to it.
    const ns::Ref<Font>& font() const { return m_font; }
    void setFont(const ns::Ref<Font>& font);
    Color textColor = Color::blackColor();
    TextAlignment textAlignment = TextAlignment::Left;
    TextBorderStyle borderStyle = TextBorderStyle::None;
    TextFieldViewMode clearButtonMode = TextFieldViewMode::Never;
    bool clearsOnBeginEditing = false;
    bool adjustsFontSizeToFitWidth = false;
    double minimumFontSize = 0;
    ns::Ref<Image> background;
    ns::Ref<Image> disabledBackground;
    ns::Ref<View> leftView;
    TextFieldViewMode leftViewMode = TextFieldViewMode::Never;
    ns::Ref<View> rightView;
    TextFieldViewMode rightViewMode = TextFieldViewMode::Never;

    // Keyboard traits, kept.
    KeyboardType keyboardType = KeyboardType::Default;
    ReturnKeyType returnKeyType = ReturnKeyType::Default;
    TextAutocapitalizationType autocapitalizationType = TextAutocapitalizationType::Sentences;
    TextAutocorrectionType autocorrectionType = TextAutocorrectionType::Default;
    bool secureTextEntry = false;
    bool enablesReturnKeyAutomatically = false;

    ns::Ref<TextFieldDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(const ns::Ref<TextFieldDelegate>& delegate) { m_delegate = delegate; }

    bool isEditing() const { return m_editing; }
    bool canBecomeFirstResponder() const override;
    bool becomeFirstResponder() override;
    bool resignFirstResponder() override;

    // Typing at the end of the text. Starts editing first when the field is not editing; answers whether
    // the text changed (false when editing could not start or the delegate refused).
    bool insertText(const std::string& text);
    // Deletes the last character; answers whether the text changed.
    bool deleteBackward();
    // Replaces the characters in the range (clamped to the text) after asking the delegate; answers
    // whether the text changed.
    bool replaceCharactersInRange(TextRange range, const std::string& replacement);
    // The clear button: when the delegate allows, empties the text and sends editing-changed.
    bool clear();
    // The return key: when the delegate answers yes, sends editing-did-end-on-exit and, when some action
    // listens for that event, ends editing.
    void returnKey();

    // What the field shows: the text (dots for secure entry), or the placeholder when the text is empty.
    std::string displayedText() const;
    void drawRect(const Rect& rect) override;
    void endTrackingWithTouch(const ns::Ref<Touch>& touch) override;
    std::string description() const override;
    // Reads as "field: " and its text (the placeholder in brackets when empty), takes taps and typing
    // while enabled; paints its border, background and text.
    ViewDescription describe() const override;

private:
    bool changeText(TextRange range, const std::string& replacement);

    std::string m_text;
    ns::Ref<Font> m_font;
    ns::Weak<TextFieldDelegate> m_delegate;
    bool m_editing = false;
};

} // namespace ui
