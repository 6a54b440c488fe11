/*
 * Keeps an indicator's hidden state in step with animating and hidesWhenStopped, sizes it by
 * style, and describes it as a ring of eight fading spokes. Starting shows it; stopping, or
 * turning hidesWhenStopped on while stopped, hides it; turning hidesWhenStopped off leaves it as
 * it is.
 */
#include "uikit/ActivityIndicatorView.h"

#include "uikit/ViewDescription.h"

#include <cmath>

namespace ui {

namespace {

Size sizeOfStyle(ActivityIndicatorViewStyle style)
{
    return style == ActivityIndicatorViewStyle::WhiteLarge ? Size { 37, 37 } : Size { 20, 20 };
}

} // namespace

ns::Ref<View> ActivityIndicatorView::initWithFrame(const Rect& frame)
{
    View::initWithFrame(frame);
    opaque = false;
    userInteractionEnabled = false;
    // With the defaults (hides when stopped, not animating) a new indicator starts hidden.
    setHidden(m_hidesWhenStopped && !m_animating);
    return self<View>();
}

ns::Ref<ActivityIndicatorView> ActivityIndicatorView::initWithActivityIndicatorStyle(ActivityIndicatorViewStyle style)
{
    // Set before initWithFrame, so the frame takes its size: 37 x 37 for WhiteLarge.
    m_style = style;
    initWithFrame(Rect(Point {}, sizeOfStyle(style)));
    return self<ActivityIndicatorView>();
}

void ActivityIndicatorView::startAnimating()
{
    m_animating = true;
    setHidden(false);
}

void ActivityIndicatorView::stopAnimating()
{
    m_animating = false;
    if (m_hidesWhenStopped)
        setHidden(true);
}

void ActivityIndicatorView::setHidesWhenStopped(bool hides)
{
    m_hidesWhenStopped = hides;
    if (hides && !m_animating)
        setHidden(true);
}

// The offered size is ignored; only the style decides.
Size ActivityIndicatorView::sizeThatFits(Size size) const
{
    return sizeOfStyle(m_style);
}

std::string ActivityIndicatorView::description() const
{
    return m_animating ? "ActivityIndicator (animating)" : "ActivityIndicator";
}

ViewDescription ActivityIndicatorView::describe() const
{
    ViewDescription description = View::describe();
    description.role = ViewRole::ActivityIndicator;
    description.readOwnElementsOnly();
    if (m_animating)
        description.elements.push_back(ViewElement { .frame = bounds(), .text = "(loading…)" });
    const Rect area = bounds();
    const double size = std::min(area.width(), area.height());
    // A 20 x 20 indicator gives spokes about 3.3 across, their corners about 6.7 from the middle.
    const double spoke = size / 6;
    // The color property wins; otherwise gray for the Gray style and white for the others.
    const Color base = color.value_or(m_style == ActivityIndicatorViewStyle::Gray ? Color::grayColor() : Color::whiteColor());
    // Eight spokes around the middle, fading round the ring.
    for (int i = 0; i < 8; ++i) {
        const double angle = static_cast<double>(i) * 3.14159265358979 / 4;
        const double x = area.midX() + std::cos(angle) * (size / 2 - spoke) - spoke / 2;
        const double y = area.midY() + std::sin(angle) * (size / 2 - spoke) - spoke / 2;
        // Alpha rises 0.1 per spoke, from 0.3 at angle 0 to 1.0 at 7π/4.
        description.drawings.push_back(ShapeDrawing { Rect(x, y, spoke, spoke), base.withAlpha(0.3 + 0.7 * i / 7.0), spoke / 2 });
    }
    return description;
}

} // namespace ui
