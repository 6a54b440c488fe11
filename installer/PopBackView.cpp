/*
 * Paints the popover title panel. drawRect fills the area dark green, then overlays thin bands
 * coloured by Gradient::at. setTitle keeps the stored title and its label in step.
 */
#include "installer/PopBackView.h"

#include "downloads/screens/DownloadRowViews.h"
#include "foundation/ThreadCheck.h"
#include "uikit/Drawing.h"
#include "uikit/Label.h"
#include "uikit/Layer.h"

#include <algorithm>

namespace {

const ui::Color kLightGreen(109 / 255.0, 173 / 255.0, 62 / 255.0, 1);
const ui::Color kDarkGreen(0, 88 / 255.0, 26 / 255.0, 1);
// The gradient is painted in bands this high (a quarter of a pixel of the console's pictures).
constexpr double kBandHeight = 0.5;

} // namespace

ui::Color PopBackView::Gradient::at(double fraction) const
{
    // Each channel is interpolated linearly and alpha is fixed at 1; for example, fraction 0.5
    // gives red 109/255 + (0 - 109/255) * 0.5 = 54.5/255.
    const double t = std::clamp(fraction, 0.0, 1.0);
    return ui::Color(start.red() + (end.red() - start.red()) * t, start.green() + (end.green() - start.green()) * t,
        start.blue() + (end.blue() - start.blue()) * t, 1);
}

ns::Ref<ui::View> PopBackView::initWithFrame(const ui::Rect& frame)
{
    ns::checkMainThread();
    View::initWithFrame(frame);
    userInteractionEnabled = true;
    setBackgroundColor(ui::Color::clearColor());
    opaque = false;
    layer()->cornerRadius = 10;
    // The clip holds the fill and the subviews inside the rounded corners; the clear, non-opaque
    // background lets what lies beneath show outside them.
    layer()->masksToBounds = true;
    m_gradient = Gradient { kLightGreen, kDarkGreen };
    m_titleLabel = makeDownloadLabel(ui::Rect(0, 8, frame.width(), 24), "Arial", 18, ui::Color::whiteColor(), ui::TextAlignment::Center);
    addSubview(m_titleLabel);
    setNeedsDisplay();
    return self<View>();
}

void PopBackView::drawRect(const ui::Rect& rect)
{
    ui::GraphicsContext* context = ui::GraphicsContext::current();
    if (!context)
        return;
    context->fillRect(kDarkGreen, rect);
    // Bands stop 60 points below the rect's top or at its bottom, whichever comes first; a
    // 620-point rect gets 120 bands of 0.5, at fractions 0 to 59.5/60.
    const double bottom = std::min(rect.maxY(), rect.minY() + kGradientHeight);
    for (double y = rect.minY(); y < bottom; y += kBandHeight)
        context->fillRect(m_gradient.at((y - rect.minY()) / kGradientHeight), ui::Rect(rect.minX(), y, rect.width(), kBandHeight));
}

void PopBackView::setTitle(const std::string& title)
{
    ns::checkMainThread();
    m_title = title;
    m_titleLabel->setText(title);
}
