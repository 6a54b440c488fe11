#pragma once
// The base of everything that takes touches and can be first responder: views and controllers.
// The touch messages do nothing here except pass the touches on to the next responder.

#include "foundation/Object.h"

#include <vector>

namespace ui {

class Touch;
using Touches = std::vector<ns::Ref<Touch>>;

class Responder : public ns::Object {
public:
    // The responder that gets what this one does not handle: a view's controller or superview.
    virtual ns::Ref<Responder> nextResponder() const { return nullptr; }

    virtual void touchesBegan(const Touches& touches);
    virtual void touchesMoved(const Touches& touches);
    virtual void touchesEnded(const Touches& touches);
    virtual void touchesCancelled(const Touches& touches);

    virtual bool canBecomeFirstResponder() const { return false; }
    // Becomes the window's first responder when it can; the previous one resigns.
    virtual bool becomeFirstResponder();
    virtual bool resignFirstResponder();
    bool isFirstResponder() const;
};

} // namespace ui
