#pragma once
// An image, headless: it knows its size in points, its scale and where it came from; no pixels are
// decoded. Made from PNG or JPEG bytes it reads the size from the PNG IHDR or the JPEG frame header and
// keeps the bytes. Images without bytes ("headless" images) come from the bundle's image manifest, from an
// image context (they keep the context's drawing records, which a picture of the screen paints as the
// image's pixels) or from one colour. An image is immutable once
// made: any thread may use it.
//
// Images by name (imageNamed) come from the main bundle, through a process-wide cache (a shared record,
// which a reset for tests drops) keyed by the bundle's folder and the name: a real PNG or JPEG file of the name, with or without the ".png" extension,
// or its "@2x" form (half the pixel size in points, scale 2), else the entry of the image manifest
// "images.plist" (a dictionary of name -> {"width", "height"}). Unknown names answer null, and so do names
// that would leave the bundle folder. imageWithContentsOfFile reads the file every time (no cache).
//
// ImagePNGRepresentation answers the PNG bytes of an image: the source bytes for an image made from PNG
// data. For any other image, whose pixels this platform never decodes, it answers a PNG of the image's
// size whose every pixel is transparent.

#include "foundation/Object.h"
#include "foundation/Value.h"
#include "uikit/Color.h"
#include "uikit/Geometry.h"

#include <optional>
#include <string>
#include <vector>

namespace ui {

struct DrawingRecord;

class Image : public ns::Object {
public:
    enum class Format { PNG, JPEG, Headless };

    // The image of the bytes; null when they are not a PNG or JPEG with a readable size.
    static ns::Ref<Image> imageWithData(const ns::Data& data);
    // The image of the bytes at a scale (2 for "@2x" pictures: the size in points is half the pixels).
    static ns::Ref<Image> imageWithData(const ns::Data& data, double scale);
    // The bundle's image of the name (see above); null when there is none.
    static ns::Ref<Image> imageNamed(const std::string& name);
    // The image in the file (PNG or JPEG; a name ending in "@2x" before its extension has scale 2); null
    // when it cannot be read or is no image. Not cached.
    static ns::Ref<Image> imageWithContentsOfFile(const std::string& path);
    // A headless image of the size filled with the colour.
    static ns::Ref<Image> imageWithColor(const Color& color, Size size = Size { 1, 1 });
    // Forgets every cached named image (tests, and a memory warning).
    static void purgeNamedImageCache();

    // Width and height in points.
    Size size() const { return m_size; }
    double scale() const { return m_scale; }
    Format format() const { return m_format; }
    // The bytes the image was made from; empty for a headless image.
    const ns::Data& sourceData() const { return m_data; }
    // The name it was found under by imageNamed, or the file name it was read from; empty otherwise.
    const std::string& name() const { return m_name; }
    // The fill of an image of one colour.
    const std::optional<Color>& fillColor() const { return m_fillColor; }
    // What was drawn into the image context the image was taken from.
    const std::vector<DrawingRecord>& drawingRecords() const;
    // Whether the image was taken from an image context: its pixels are what its records draw, over
    // transparency.
    bool isDrawn() const { return m_records != nullptr; }

    // The same picture, stretched between caps when drawn larger: the platform's stretchable image keeps
    // a left cap and a top cap (the right and bottom caps follow from them); the resizable image keeps the
    // four insets. The caps are recorded; nothing is drawn differently.
    ns::Ref<Image> stretchableImageWithLeftCapWidth(std::int64_t leftCapWidth, std::int64_t topCapHeight) const;
    ns::Ref<Image> resizableImageWithCapInsets(const EdgeInsets& capInsets) const;
    std::int64_t leftCapWidth() const { return m_leftCapWidth; }
    std::int64_t topCapHeight() const { return m_topCapHeight; }
    const EdgeInsets& capInsets() const { return m_capInsets; }

    // Makes a headless image (for image contexts and the manifest).
    static ns::Ref<Image> headless(Size size, double scale = 1.0);

    // "<name> <width>x<height>", as the console shows an image.
    std::string description() const override;

private:
    ns::Ref<Image> copy() const;
    friend ns::Ref<Image> GraphicsGetImageFromCurrentImageContext();
    friend class ImageNamedCache;

    Size m_size;
    double m_scale = 1.0;
    Format m_format = Format::PNG;
    ns::Data m_data;
    std::string m_name;
    std::optional<Color> m_fillColor;
    ns::Ref<const std::vector<DrawingRecord>> m_records;
    std::int64_t m_leftCapWidth = 0;
    std::int64_t m_topCapHeight = 0;
    EdgeInsets m_capInsets;
};

// The image's PNG bytes; nothing for a null image or when no PNG can be written.
std::optional<ns::Data> ImagePNGRepresentation(const ns::Ref<Image>& image);

// Image contexts, main thread only: Begin opens a recording context of the size (innermost first; it
// becomes GraphicsContext::current()), GetImage answers a headless image of the innermost context's size
// holding what was drawn so far (null when none is open), End closes the innermost context.
void GraphicsBeginImageContext(Size size);
void GraphicsBeginImageContextWithOptions(Size size, bool opaque, double scale);
ns::Ref<Image> GraphicsGetImageFromCurrentImageContext();
void GraphicsEndImageContext();

} // namespace ui
