/*
 * Holds a progress value kept in 0 to 1 and shows it two ways. drawRect fills the done fraction of
 * the rect from its left edge in the progress tint or image. describe reads it as a rounded
 * percentage and paints a track with the done part over it across the bounds.
 */
#include "uikit/ProgressView.h"

#include "foundation/Format.h"
#include "uikit/Drawing.h"
#include "uikit/Image.h"
#include "uikit/ViewDescription.h"

#include <algorithm>
#include <cmath>

namespace ui {

ns::Ref<View> ProgressView::initWithFrame(const Rect& frame)
{
    View::initWithFrame(frame);
    // Not opaque, so what lies behind the unfilled part shows through.
    opaque = false;
    return self<View>();
}

ns::Ref<ProgressView> ProgressView::initWithProgressViewStyle(ProgressViewStyle style)
{
    progressViewStyle = style;
    // The frame is 0 wide; its height is 11 for Bar and 9 for any other style.
    initWithFrame(Rect(0, 0, 0, style == ProgressViewStyle::Bar ? 11 : 9));
    return self<ProgressView>();
}

void ProgressView::setProgress(float progress, bool animated)
{
    // progress == progress is false only for NaN, which becomes 0; other values are clamped, so
    // 1.3 gives 1 and -0.2 gives 0.
    m_progress = progress == progress ? std::clamp(progress, 0.0f, 1.0f) : 0.0f;
    setNeedsDisplay();
}

void ProgressView::drawRect(const Rect& rect)
{
    GraphicsContext* context = GraphicsContext::current();
    if (!context)
        return;
    const Rect done(0, 0, rect.width() * static_cast<double>(m_progress), rect.height());
    if (progressImage)
        context->drawImage(progressImage, done);
    else
        context->fillRect(progressTintColor.value_or(Color::blueColor()), done);
}

std::string ProgressView::description() const
{
    return ns::format("Progress %g", static_cast<double>(m_progress));
}

ViewDescription ProgressView::describe() const
{
    ViewDescription description = View::describe();
    description.role = ViewRole::ProgressBar;
    description.readOwnElementsOnly();
    // Example: 0.456 reads as "progress 46%".
    description.elements.push_back(ViewElement { .frame = bounds(), .text = "progress " + std::to_string(std::lround(m_progress * 100)) + "%" });
    const Rect area = bounds();
    const Rect done(area.minX(), area.minY(), area.width() * static_cast<double>(m_progress), area.height());
    // The drawings from View::describe are dropped, so only the track and the done part paint.
    description.drawings.clear();
    if (trackImage)
        description.drawings.push_back(PictureDrawing { area, trackImage });
    else
        description.drawings.push_back(ShapeDrawing { area, trackTintColor.value_or(Color::lightGrayColor()), area.height() / 2 });
    if (progressImage)
        description.drawings.push_back(PictureDrawing { done, progressImage });
    else
        description.drawings.push_back(ShapeDrawing { done, progressTintColor.value_or(Color(0, 0.48, 1)), area.height() / 2 });
    return description;
}

} // namespace ui
