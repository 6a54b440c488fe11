/*
 * Keeps the per-class replacements in one shared map keyed by type_index, and find matches the
 * exact class only.
 */
#include "uikit/DrawingOverride.h"

#include "foundation/SharedInstance.h"

#include <map>

namespace ui {

namespace {

struct DrawingReplacements {
    std::map<std::type_index, DrawingOverride::Drawing> byClass; // main thread only
};

std::map<std::type_index, DrawingOverride::Drawing>& replacements()
{
    return ns::SharedInstance<DrawingReplacements>::get().byClass;
}

} // namespace

void DrawingOverride::set(std::type_index viewClass, Drawing drawing)
{
    // An empty function removes the class's replacement.
    if (drawing)
        replacements()[viewClass] = std::move(drawing);
    else
        replacements().erase(viewClass);
}

const DrawingOverride::Drawing* DrawingOverride::find(std::type_index viewClass)
{
    auto found = replacements().find(viewClass);
    // The pointer stays usable until that entry is erased or the shared record is reset.
    return found == replacements().end() ? nullptr : &found->second;
}

} // namespace ui
