#include "uikit/ProgressView.h"

#include "foundation/Format.h"
#include "uikit/Drawing.h"

#include <algorithm>

namespace ui {

ns::Ref<View> ProgressView::initWithFrame(const Rect& frame)
{
    View::initWithFrame(frame);
    opaque = false;
    return self<View>();
}

ns::Ref<ProgressView> ProgressView::initWithProgressViewStyle(ProgressViewStyle style)
{
    progressViewStyle = style;
    initWithFrame(Rect(0, 0, 0, style == ProgressViewStyle::Bar ? 11 : 9));
    return self<ProgressView>();
}

void ProgressView::setProgress(float progress, bool animated)
{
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

} // namespace ui
