/*
 * Draws a bar's background by priority: a class-wide replacement drawing first, then the
 * background image, then the tint fill.
 */
#include "uikit/BarMetrics.h"

#include "uikit/Drawing.h"
#include "uikit/DrawingOverride.h"

namespace ui {

void drawBarBackground(View& bar, std::type_index barClass, const Rect& rect, const ns::Ref<Image>& backgroundImage,
    const std::optional<Color>& barTintColor)
{
    if (const auto* replacement = DrawingOverride::find(barClass)) {
        (*replacement)(bar, rect);
        return;
    }
    auto* context = GraphicsContext::current();
    // With no current context nothing is drawn, and with neither an image nor a tint the rectangle
    // is left untouched.
    if (!context)
        return;
    if (backgroundImage)
        context->drawImage(backgroundImage, rect);
    else if (barTintColor)
        context->fillRect(*barTintColor, rect);
}

} // namespace ui
