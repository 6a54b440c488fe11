#pragma once
// A search field on a background picture with a magnifier and a clear button, in day and night looks. The
// clear button is hidden at first, shown when the text is set to something not blank (while canShowClear)
// and follows the text as it is edited. The delegate (any object, not retained) is told when editing
// begins, when search is pressed and when the text is edited, if it answers CustomSearchBarDelegate.
// Main thread only.

#include "core/UIThemeViews.h"
#include "uikit/TextFieldDelegate.h"

#include <string>

class UIButtonTheme;
class UIImageViewTheme;
class UITextFieldTheme;

class CustomSearchBar : public UIViewTheme, public ui::TextFieldDelegate {
public:
    ns::Ref<ui::View> initWithFrame(const ui::Rect& frame) override;

    std::string text() const;
    // Sets the field's text; a text that is not blank shows the clear button (never hides it).
    void setText(const std::string& text);
    // Empties the field; when it is not being edited, the change goes through textFieldDidChange.
    void onClear(const ns::Ref<ns::Object>& sender);
    // Starts editing in the field unless it edits already; answers yes.
    bool becomeFirstResponder() override;
    // Ends editing when the field edits; answers yes.
    bool resignFirstResponder() override;

    void textFieldDidBeginEditing(const ns::Ref<ui::TextField>& textField) override;
    bool textFieldShouldReturn(const ns::Ref<ui::TextField>& textField) override;
    // The field's editing-changed action.
    void textFieldDidChange(const ns::Ref<ns::Object>& sender);

    ns::Ref<ns::Object> delegate() const { return m_delegate.lock(); }
    void setDelegate(const ns::Ref<ns::Object>& delegate) { m_delegate = delegate; }
    bool canShowClear = true;

    ns::Ref<UIImageViewTheme> backImageView;
    ns::Ref<UIImageViewTheme> findImageView;
    ns::Ref<UITextFieldTheme> textfield;
    ns::Ref<UIButtonTheme> clearBtn;

private:
    ns::Weak<ns::Object> m_delegate;
};
