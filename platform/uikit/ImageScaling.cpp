/*
 * Resizes an image to a size in points at the image's own scale. ImageScaledToSize first turns
 * each side into whole pixels and gives up if either side fails. A PNG image then goes through
 * scaledPNGImage, which decodes, scales and re-encodes the pixels. Anything that path cannot
 * answer falls back to drawnImage, which records a drawing of the image in an image context.
 */
#include "uikit/ImageScaling.h"

#include "uikit/Bitmap.h"
#include "uikit/Drawing.h"
#include "uikit/Image.h"
#include "uikit/PNGReader.h"
#include "uikit/PNGWriter.h"

#include <cmath>
#include <optional>
#include <string_view>

namespace ui {

namespace {

// Points to whole pixels at the scale; nothing when the side is not positive or too large.
std::optional<std::uint32_t> scaledPixelSide(double points, double scale)
{
    // Rounds to the nearest pixel: 28.5 points at scale 2 give 57 pixels, while 0.2 points at
    // scale 1 round to 0, which the check below refuses; a NaN side fails the positive test.
    const double pixels = std::round(points * scale);
    if (!(points > 0) || !(pixels >= 1) || pixels > Bitmap::kMaxSide)
        return std::nullopt;
    return static_cast<std::uint32_t>(pixels);
}

// The PNG image of the source's pixels at the pixel size; null when the source's bytes give no pixels.
ns::Ref<Image> scaledPNGImage(const Image& image, std::uint32_t width, std::uint32_t height)
{
    const std::optional<Bitmap> source = PNGReader::read(image.sourceData());
    if (!source)
        return nullptr;
    const Bitmap scaled = source->scaledTo(width, height);
    if (!scaled.isValid())
        return nullptr;
    const std::string_view pixels(reinterpret_cast<const char*>(scaled.bytes.data()), scaled.bytes.size());
    const ns::Data png = scaled.hasAlpha() ? PNGWriter::rgba(width, height, pixels)
                                           : PNGWriter::rgb(width, height, pixels);
    // The new image keeps the source's scale, so its size in points is its pixel size over that
    // scale.
    return png.empty() ? nullptr : Image::imageWithData(png, image.scale());
}

ns::Ref<Image> drawnImage(const ns::Ref<Image>& image, Size size)
{
    // The context is not opaque, so the recorded image lies over transparency. End follows
    // GetImage whether or not a context became current, so the opened context is always closed.
    GraphicsBeginImageContextWithOptions(size, false, image->scale());
    if (auto* context = GraphicsContext::current())
        context->drawImage(image, Rect(Point { 0, 0 }, size));
    ns::Ref<Image> drawn = GraphicsGetImageFromCurrentImageContext();
    GraphicsEndImageContext();
    return drawn;
}

} // namespace

ns::Ref<Image> ImageScaledToSize(const ns::Ref<Image>& image, Size size)
{
    if (!image)
        return nullptr;
    const std::optional<std::uint32_t> width = scaledPixelSide(size.width, image->scale());
    const std::optional<std::uint32_t> height = scaledPixelSide(size.height, image->scale());
    if (!width || !height)
        return nullptr;
    if (image->format() == Image::Format::PNG) {
        // A null answer here (bytes that give no pixels, an invalid scaled bitmap or an empty
        // encode) falls through to drawing.
        if (auto scaled = scaledPNGImage(*image, *width, *height))
            return scaled;
    }
    return drawnImage(image, size);
}

} // namespace ui
