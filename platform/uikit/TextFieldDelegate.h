#pragma once
// What a text field asks and tells its delegate, on the main thread. Every operation is optional: the
// questions answer yes by default, the notices do nothing.

#include "foundation/Object.h"
#include "uikit/TextRange.h"

#include <string>

namespace ui {

class TextField;

class TextFieldDelegate {
public:
    virtual ~TextFieldDelegate() = default;

    virtual bool textFieldShouldBeginEditing(const ns::Ref<TextField>& textField) { return true; }
    virtual void textFieldDidBeginEditing(const ns::Ref<TextField>& textField) {}
    virtual bool textFieldShouldEndEditing(const ns::Ref<TextField>& textField) { return true; }
    virtual void textFieldDidEndEditing(const ns::Ref<TextField>& textField) {}
    // Whether the characters in the range may be replaced by the text (empty: deleted).
    virtual bool shouldChangeCharactersInRange(
        const ns::Ref<TextField>& textField, TextRange range, const std::string& replacementString)
    {
        return true;
    }
    virtual bool textFieldShouldClear(const ns::Ref<TextField>& textField) { return true; }
    virtual bool textFieldShouldReturn(const ns::Ref<TextField>& textField) { return true; }
};

} // namespace ui
