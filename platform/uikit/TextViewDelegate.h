#pragma once
// What a text view asks and tells its delegate, on the main thread. Every operation is optional: the
// questions answer yes by default, the notices do nothing.

#include "foundation/Object.h"
#include "uikit/TextRange.h"

#include <string>

namespace ui {

class TextView;

class TextViewDelegate {
public:
    virtual ~TextViewDelegate() = default;

    virtual bool textViewShouldBeginEditing(const ns::Ref<TextView>& textView) { return true; }
    virtual void textViewDidBeginEditing(const ns::Ref<TextView>& textView) {}
    virtual bool textViewShouldEndEditing(const ns::Ref<TextView>& textView) { return true; }
    virtual void textViewDidEndEditing(const ns::Ref<TextView>& textView) {}
    virtual bool shouldChangeTextInRange(const ns::Ref<TextView>& textView, TextRange range, const std::string& replacementText)
    {
        return true;
    }
    virtual void textViewDidChange(const ns::Ref<TextView>& textView) {}
};

} // namespace ui
