#pragma once
// An image, headless: made from PNG or JPEG bytes, it knows its size (read from the PNG IHDR or the JPEG
// frame header) and keeps the bytes it came from; no pixels are decoded. An image is immutable once made:
// any thread may use it.
//
// ImagePNGRepresentation answers the PNG bytes of an image: the source bytes for an image made from PNG
// data. For an image made from JPEG data, whose pixels this platform never decodes, it answers a PNG of the
// image's size whose every pixel is transparent.

#include "foundation/Object.h"
#include "foundation/Value.h"
#include "uikit/Geometry.h"

#include <optional>

namespace ui {

class Image : public ns::Object {
public:
    enum class Format { PNG, JPEG };

    // The image of the bytes; null when they are not a PNG or JPEG with a readable size.
    static ns::Ref<Image> imageWithData(const ns::Data& data);

    // Width and height in points (one point per pixel).
    Size size() const { return m_size; }
    Format format() const { return m_format; }
    // The bytes the image was made from.
    const ns::Data& sourceData() const { return m_data; }

private:
    Size m_size;
    Format m_format = Format::PNG;
    ns::Data m_data;
};

// The image's PNG bytes; nothing for a null image or when no PNG can be written.
std::optional<ns::Data> ImagePNGRepresentation(const ns::Ref<Image>& image);

} // namespace ui
