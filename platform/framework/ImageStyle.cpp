/*
 * Draws a picture into the content frame, then passes the context on. The picture is the style's
 * own image when it has one, else the delegate's content, else defaultImage. rectForImage places
 * an image of a given size in a frame by content mode, and only the fill and aspect modes scale
 * it.
 */
#include "framework/ImageStyle.h"

#include "framework/StyleDelegate.h"
#include "uikit/Drawing.h"
#include "uikit/Image.h"

#include <algorithm>

namespace fw {

ns::Ref<ImageStyle> ImageStyle::styleWithImage(const ns::Ref<ui::Image>& image, const ns::Ref<Style>& next)
{
    auto style = ns::alloc<ImageStyle>();
    style->image = image;
    style->next = next;
    return style;
}

void ImageStyle::draw(StyleContext& context) const
{
    // With no current graphics context, images are skipped, but the delegate branch and drawNext
    // still run.
    auto* graphics = ui::GraphicsContext::current();
    if (image) {
        if (graphics)
            graphics->drawImage(image, rectForImage(image->size(), context.contentFrame, contentMode));
    } else if (context.delegate) {
        context.delegate->drawLayer(context.contentFrame, *this);
        context.didDrawContent = true;
    } else if (defaultImage && graphics) {
        graphics->drawImage(defaultImage, rectForImage(defaultImage->size(), context.contentFrame, contentMode));
    }
    drawNext(context);
}

ui::Rect ImageStyle::rectForImage(ui::Size imageSize, const ui::Rect& frame, ui::ContentMode mode)
{
    using ui::ContentMode;
    const double w = imageSize.width;
    const double h = imageSize.height;
    switch (mode) {
    case ContentMode::ScaleToFill:
    case ContentMode::Redraw:
        return frame;
    case ContentMode::ScaleAspectFit:
    case ContentMode::ScaleAspectFill: {
        // A zero or negative image size would divide by zero, so the frame is used as it is.
        if (w <= 0 || h <= 0)
            return frame;
        const double sx = frame.width() / w;
        const double sy = frame.height() / h;
        // Example: a 200x100 image in a 100x100 frame gives sx 0.5 and sy 1. Fit takes 0.5 for
        // 100x50, fill takes 1 for 200x100, and both are centred on the frame.
        const double scale = mode == ContentMode::ScaleAspectFit ? std::min(sx, sy) : std::max(sx, sy);
        const double fw = w * scale;
        const double fh = h * scale;
        return ui::Rect(frame.midX() - fw / 2, frame.midY() - fh / 2, fw, fh);
    }
    // These modes keep the image's own size, so it may overflow the frame or leave part of it
    // empty.
    case ContentMode::Center:
        return ui::Rect(frame.midX() - w / 2, frame.midY() - h / 2, w, h);
    case ContentMode::Top:
        return ui::Rect(frame.midX() - w / 2, frame.minY(), w, h);
    case ContentMode::Bottom:
        return ui::Rect(frame.midX() - w / 2, frame.maxY() - h, w, h);
    case ContentMode::Left:
        return ui::Rect(frame.minX(), frame.midY() - h / 2, w, h);
    case ContentMode::Right:
        return ui::Rect(frame.maxX() - w, frame.midY() - h / 2, w, h);
    case ContentMode::TopLeft:
        return ui::Rect(frame.minX(), frame.minY(), w, h);
    case ContentMode::TopRight:
        return ui::Rect(frame.maxX() - w, frame.minY(), w, h);
    case ContentMode::BottomLeft:
        return ui::Rect(frame.minX(), frame.maxY() - h, w, h);
    case ContentMode::BottomRight:
        return ui::Rect(frame.maxX() - w, frame.maxY() - h, w, h);
    }
    // Reached only for a mode value outside the listed cases.
    return frame;
}

} // namespace fw
