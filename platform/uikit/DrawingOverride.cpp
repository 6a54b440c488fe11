#include "uikit/DrawingOverride.h"

#include <map>

namespace ui {

namespace {

std::map<std::type_index, DrawingOverride::Drawing>& replacements()
{
    static std::map<std::type_index, DrawingOverride::Drawing> shared; // main thread only
    return shared;
}

} // namespace

void DrawingOverride::set(std::type_index viewClass, Drawing drawing)
{
    if (drawing)
        replacements()[viewClass] = std::move(drawing);
    else
        replacements().erase(viewClass);
}

const DrawingOverride::Drawing* DrawingOverride::find(std::type_index viewClass)
{
    auto found = replacements().find(viewClass);
    return found == replacements().end() ? nullptr : &found->second;
}

void DrawingOverride::resetForTesting()
{
    replacements().clear();
}

} // namespace ui
