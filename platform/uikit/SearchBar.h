#pragma once
// A search bar: a background picture (a SearchBarBackground, the first subview), a text field (a
// SearchBarTextField) and a cancel button shown when showsCancelButton is set. Editing happens in the
// field: becoming first responder asks searchBarShouldBeginEditing and tells searchBarTextDidBeginEditing;
// typed text asks shouldChangeTextInRange and tells textDidChange; ending tells searchBarTextDidEndEditing.
// The console's entry points are insertText, deleteBackward, clickSearchButton (the keyboard's search key)
// and clickCancelButton. Setting text in code tells nothing. The delegate is not retained.
// Main thread only.

#include "uikit/BarMetrics.h"
#include "uikit/TextFieldDelegate.h"
#include "uikit/View.h"

#include <optional>
#include <string>

namespace ui {

class Button;
class Image;
class SearchBarBackground;
class SearchBarDelegate;
class SearchBarTextField;

class SearchBar : public View, private TextFieldDelegate {
public:
    ns::Ref<View> initWithFrame(const Rect& frame) override;

    std::string text() const;
    void setText(const std::string& text);
    std::string placeholder() const;
    void setPlaceholder(const std::string& placeholder);
    std::string prompt;
    bool showsCancelButton() const { return m_showsCancelButton; }
    void setShowsCancelButton(bool shows, bool animated = false);
    BarStyle barStyle = BarStyle::Default;
    std::optional<Color> tintColor;
    bool translucent = false;
    const ns::Ref<Image>& backgroundImage() const { return m_backgroundImage; }
    // Shown by the background view.
    void setBackgroundImage(const ns::Ref<Image>& image);

    ns::Ref<SearchBarDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(const ns::Ref<SearchBarDelegate>& delegate) { m_delegate = delegate; }

    // The parts, while they are subviews (a caller may remove the background).
    const ns::Ref<SearchBarTextField>& searchField() const { return m_field; }
    const ns::Ref<Button>& cancelButton() const { return m_cancelButton; }

    // Whether the field is editing.
    bool isEditing() const;
    bool canBecomeFirstResponder() const override { return true; }
    // The field becomes (or stops being) first responder.
    bool becomeFirstResponder() override;
    bool resignFirstResponder() override;

    bool insertText(const std::string& text);
    bool deleteBackward();
    void clickSearchButton();
    void clickCancelButton();

    void layoutSubviews() override;
    Size sizeThatFits(Size size) const override;
    std::string description() const override;
    // Reads as "search: " and its text (the placeholder in brackets when empty), then its cancel button
    // when shown; takes typing and the search key. Its parts paint themselves over the bar's colour.
    ViewDescription describe() const override;

private:
    // The field's delegate side.
    bool textFieldShouldBeginEditing(const ns::Ref<TextField>& textField) override;
    void textFieldDidBeginEditing(const ns::Ref<TextField>& textField) override;
    bool textFieldShouldEndEditing(const ns::Ref<TextField>& textField) override;
    void textFieldDidEndEditing(const ns::Ref<TextField>& textField) override;
    bool shouldChangeCharactersInRange(
        const ns::Ref<TextField>& textField, TextRange range, const std::string& replacementString) override;
    bool textFieldShouldReturn(const ns::Ref<TextField>& textField) override;
    void fieldDidChange();
    void cancelTapped();

    ns::Ref<SearchBarBackground> m_background;
    ns::Ref<SearchBarTextField> m_field;
    ns::Ref<Button> m_cancelButton;
    ns::Ref<Image> m_backgroundImage;
    bool m_showsCancelButton = false;
    ns::Weak<SearchBarDelegate> m_delegate;
};

} // namespace ui
