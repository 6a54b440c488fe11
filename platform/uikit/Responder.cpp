/*
 * Passes each touch message up the responder chain until it reaches a responder with no next one.
 * It also keeps a single process-wide first responder as a weak reference, so a destroyed
 * responder stops being first without resigning.
 */
#include "uikit/Responder.h"

namespace ui {

namespace {
ns::Weak<Responder> g_firstResponder; // main thread only
}

void Responder::touchesBegan(const Touches& touches)
{
    if (auto next = nextResponder())
        next->touchesBegan(touches);
}

void Responder::touchesMoved(const Touches& touches)
{
    if (auto next = nextResponder())
        next->touchesMoved(touches);
}

void Responder::touchesEnded(const Touches& touches)
{
    if (auto next = nextResponder())
        next->touchesEnded(touches);
}

void Responder::touchesCancelled(const Touches& touches)
{
    if (auto next = nextResponder())
        next->touchesCancelled(touches);
}

bool Responder::becomeFirstResponder()
{
    if (isFirstResponder())
        return true;
    if (!canBecomeFirstResponder())
        return false;
    // The current first responder may refuse to resign, and then this one does not become first.
    if (auto current = g_firstResponder.lock(); current && !current->resignFirstResponder())
        return false;
    g_firstResponder = self<Responder>();
    return true;
}

bool Responder::resignFirstResponder()
{
    // Resigning while not first changes nothing and still answers true.
    if (isFirstResponder())
        g_firstResponder.reset();
    return true;
}

bool Responder::isFirstResponder() const
{
    return g_firstResponder.lock().get() == this;
}

} // namespace ui
