/*
 * Paints a label's text with a vertical gradient: colour bands are drawn into an image the size of
 * the measured text, and the image becomes the text's pattern colour. chanageTheme picks the top,
 * bottom and shadow colours for day or night and repaints. setTextByGradual sets the text and then
 * repaints. Without both colours in force, the text colour is left as it was.
 */
#include "widgets/GradualChangeLabel.h"

#include "core/UIThemeSupport.h"
#include "uikit/Drawing.h"
#include "uikit/Font.h"
#include "uikit/Image.h"
#include "uikit/TextMetrics.h"

#include <algorithm>

namespace {

ui::Color mix(const ui::Color& from, const ui::Color& to, double t)
{
    // Linear blend per channel, alpha included: t 0 gives from, t 1 gives to.
    auto lerp = [t](double a, double b) { return a + (b - a) * t; };
    return ui::Color(lerp(from.red(), to.red()), lerp(from.green(), to.green()), lerp(from.blue(), to.blue()),
        lerp(from.alpha(), to.alpha()));
}

} // namespace

ns::Ref<ui::View> GradualChangeLabel::initWithFrame(const ui::Rect& frame)
{
    if (!ui::Label::initWithFrame(frame))
        return nullptr;
    setBackgroundColor(ui::Color::clearColor());
    return self<ui::View>();
}

ns::Ref<ui::Image> GradualChangeLabel::GetGradualImage() const
{
    if (!topcolor || !bottomcolor)
        return nullptr;
    // Measured from the text and font, not from the label's bounds.
    const ui::Size size = ui::TextMetrics::sizeWithFont(text(), *font());
    if (size.width <= 0 || size.height <= 0)
        return nullptr;
    // Recorded drawing has no gradient fill, so the gradient is laid down one point-high band at a time,
    // each in the colour at its middle: two stops at the top and bottom edges, nothing beyond them.
    ui::GraphicsBeginImageContext(size);
    if (auto* context = ui::GraphicsContext::current())
        for (double y = 0; y < size.height; y += 1) {
            // Every band is 1 point high except possibly the last: a height of 17.5 ends with a
            // 0.5 band at y 17, whose t is 17.25 / 17.5.
            const double band = std::min(1.0, size.height - y);
            context->fillRect(mix(*topcolor, *bottomcolor, (y + band / 2) / size.height), ui::Rect(0, y, size.width, band));
        }
    auto image = ui::GraphicsGetImageFromCurrentImageContext();
    ui::GraphicsEndImageContext();
    return image;
}

void GradualChangeLabel::paintWithGradient()
{
    if (auto image = GetGradualImage())
        setTextColor(ui::Color::withPatternImage(image));
}

void GradualChangeLabel::setTextByGradual(const std::string& text)
{
    setText(text);
    paintWithGradient();
}

void GradualChangeLabel::chanageTheme(ns::Ref<ThemeInfo> theme)
{
    const bool day = UIThemeSupport::isDay(theme);
    topcolor = day ? dayTopTextColor : nightTopTextColor;
    bottomcolor = day ? dayBottomTextColor : nightBottomTextColor;
    shadowColor = day ? dayShadowColor : nightShadowColor;
    paintWithGradient();
    UIThemeSupport::forwardToSubviews(*this, theme);
}
