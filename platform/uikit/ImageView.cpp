/*
 * Shows one image in a view, choosing and placing it for both drawing and the view description.
 * displayedImage picks the highlighted image only while highlighted and one is set, and imageRect
 * places that image in the bounds by contentMode. drawRect and describe both take their picture
 * and rectangle from these two, so what is painted and what is described agree. Each setter that
 * changes what is shown marks the view for display; the animation calls only set a flag.
 */
#include "uikit/ImageView.h"

#include "foundation/Format.h"
#include "uikit/Drawing.h"
#include "uikit/Image.h"
#include "uikit/ViewDescription.h"

#include <algorithm>

namespace ui {

ImageView::ImageView() = default;

ns::Ref<View> ImageView::initWithFrame(const Rect& frame)
{
    View::initWithFrame(frame);
    // Set after View::initWithFrame, so these are the values a new image view starts with.
    userInteractionEnabled = false;
    opaque = false;
    return self<View>();
}

ns::Ref<ImageView> ImageView::initWithImage(const ns::Ref<Image>& image)
{
    return initWithImage(image, nullptr);
}

ns::Ref<ImageView> ImageView::initWithImage(const ns::Ref<Image>& image, const ns::Ref<Image>& highlightedImage)
{
    // A null image gives an empty frame at the origin; the highlighted image never affects the
    // frame.
    initWithFrame(Rect(Point {}, image ? image->size() : Size {}));
    m_image = image;
    m_highlightedImage = highlightedImage;
    return self<ImageView>();
}

void ImageView::setImage(const ns::Ref<Image>& image)
{
    m_image = image;
    setNeedsDisplay();
}

void ImageView::setHighlightedImage(const ns::Ref<Image>& image)
{
    m_highlightedImage = image;
    setNeedsDisplay();
}

void ImageView::setHighlighted(bool highlighted)
{
    m_highlighted = highlighted;
    setNeedsDisplay();
}

ns::Ref<Image> ImageView::displayedImage() const
{
    if (m_highlighted && m_highlightedImage)
        return m_highlightedImage;
    return m_image;
}

void ImageView::startAnimating()
{
    // Starting with no animation images leaves the view not animating.
    m_animating = !animationImages.empty();
}

void ImageView::stopAnimating()
{
    m_animating = false;
}

Rect ImageView::imageRect() const
{
    const ns::Ref<Image> image = displayedImage();
    const Rect box(Point {}, bounds().size);
    if (!image)
        return box;
    const Size size = image->size();
    // A side of zero or less gives a factor of 0. Example: a 100 x 50 image in a 50 x 50 box gives
    // factors 0.5 and 1. Aspect fit takes 0.5 and draws 50 x 25 at (0, 12.5); aspect fill takes 1
    // and draws 100 x 50 at (-25, 0), reaching past the bounds.
    const double scaleX = size.width > 0 ? box.width() / size.width : 0;
    const double scaleY = size.height > 0 ? box.height() / size.height : 0;
    auto centred = [&](Size drawn) {
        return Rect((box.width() - drawn.width) / 2, (box.height() - drawn.height) / 2, drawn.width, drawn.height);
    };
    switch (contentMode) {
    case ContentMode::ScaleToFill:
    case ContentMode::Redraw:
        return box;
    case ContentMode::ScaleAspectFit: {
        const double scale = std::min(scaleX, scaleY);
        return centred({ size.width * scale, size.height * scale });
    }
    case ContentMode::ScaleAspectFill: {
        const double scale = std::max(scaleX, scaleY);
        return centred({ size.width * scale, size.height * scale });
    }
    // The remaining modes keep the image's own size, so an image larger than the bounds lies
    // partly outside them.
    case ContentMode::Center:
        return centred(size);
    case ContentMode::Top:
        return Rect((box.width() - size.width) / 2, 0, size.width, size.height);
    case ContentMode::Bottom:
        return Rect((box.width() - size.width) / 2, box.height() - size.height, size.width, size.height);
    case ContentMode::Left:
        return Rect(0, (box.height() - size.height) / 2, size.width, size.height);
    case ContentMode::Right:
        return Rect(box.width() - size.width, (box.height() - size.height) / 2, size.width, size.height);
    case ContentMode::TopLeft:
        return Rect(0, 0, size.width, size.height);
    case ContentMode::TopRight:
        return Rect(box.width() - size.width, 0, size.width, size.height);
    case ContentMode::BottomLeft:
        return Rect(0, box.height() - size.height, size.width, size.height);
    case ContentMode::BottomRight:
        return Rect(box.width() - size.width, box.height() - size.height, size.width, size.height);
    }
    // Reached only for a content mode value none of the cases above names.
    return box;
}

Size ImageView::sizeThatFits(Size size) const
{
    // Ignores the proposed size and the highlighted image: it is the plain image's size, or zero
    // without one.
    return m_image ? m_image->size() : Size {};
}

void ImageView::drawRect(const Rect& rect)
{
    GraphicsContext* context = GraphicsContext::current();
    // There is nothing to draw into outside a current graphics context.
    if (!context)
        return;
    if (auto image = displayedImage())
        context->drawImage(image, imageRect());
}

std::string ImageView::description() const
{
    const ns::Ref<Image> image = displayedImage();
    return ns::format("ImageView %@", image ? image->description() : std::string("(no image)"));
}

ViewDescription ImageView::describe() const
{
    ViewDescription description = View::describe();
    // Whether the base description carries a tap recogniser decides below whether the picture
    // becomes a tappable element.
    const bool tapRecognizer = static_cast<bool>(description.tap);
    description.role = ViewRole::Picture;
    description.readOwnElementsOnly();
    // What stands on the picture (a caption on a strip) reads on its own.
    description.children = ChildrenReading::Walk;
    const ns::Ref<Image> image = displayedImage();
    // An accessibility label wins over the image's name, which imageNameOf supplies as the
    // fallback.
    const std::string name = accessibilityLabel.value_or(imageNameOf(image));
    if (tapRecognizer)
        description.elements.push_back(ViewElement { .frame = bounds(), .text = name.empty() ? "(picture)" : name, .inertText = name, .tap = fingerTap(*this) });
    else if (!name.empty())
        description.elements.push_back(ViewElement { .frame = bounds(), .text = name });
    // The base drawings are dropped, so the only drawing is the picture at imageRect(), where
    // drawRect also puts it.
    description.drawings.clear();
    if (image)
        description.drawings.push_back(PictureDrawing { imageRect(), image });
    return description;
}

} // namespace ui
