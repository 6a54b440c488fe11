#pragma once
// Drawing that replaces a view class's own for every view of that class in the process, the way an app may
// give all its navigation bars and toolbars a picture of its own. Set at start; a class without a
// replacement draws itself. The replacements are a shared record, which a reset for tests drops. Main
// thread only.

#include "uikit/Geometry.h"

#include <functional>
#include <typeindex>

namespace ui {

class View;

class DrawingOverride {
public:
    using Drawing = std::function<void(View& view, const Rect& rect)>;

    template <class ViewClass>
    static void replace(Drawing drawing)
    {
        set(typeid(ViewClass), std::move(drawing));
    }
    // The replacement for the class; null when it draws itself.
    static const Drawing* find(std::type_index viewClass);

private:
    static void set(std::type_index viewClass, Drawing drawing);
};

} // namespace ui
