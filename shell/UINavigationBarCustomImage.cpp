/*
 * Replaces the drawing of every navigation bar and every toolbar with a bundle PNG stretched over
 * the bar's frame. It also sets the black bar style on the navigation bars' appearance, so their
 * own titles and items draw in white.
 */
#include "shell/UINavigationBarCustomImage.h"

#include "foundation/Bundle.h"
#include "uikit/Appearance.h"
#include "uikit/Drawing.h"
#include "uikit/DrawingOverride.h"
#include "uikit/Image.h"
#include "uikit/NavigationBar.h"
#include "uikit/Toolbar.h"

namespace {

// Draws the bundle picture into the rectangle from the origin with the bar's frame size.
ui::DrawingOverride::Drawing pictureDrawing(const char* picture)
{
    return [picture](ui::View& bar, const ui::Rect&) {
        auto* context = ui::GraphicsContext::current();
        auto path = ns::Bundle::mainBundle().pathForResource(picture, "png");
        // With no current drawing context, or no such resource in the bundle, the bar draws
        // nothing at all, because its own drawing has been replaced.
        if (context && path)
            context->drawImage(ui::Image::imageWithContentsOfFile(*path), ui::Rect(ui::Point {}, bar.frame().size));
    };
}

} // namespace

void UINavigationBarCustomImage::install()
{
    ui::DrawingOverride::replace<ui::NavigationBar>(pictureDrawing("navigationbar"));
    ui::Appearance::forClass<ui::NavigationBar>()->barStyle = ui::BarStyle::Black;
}

void UIToolbarCustomImage::install()
{
    ui::DrawingOverride::replace<ui::Toolbar>(pictureDrawing("toolbar"));
}
