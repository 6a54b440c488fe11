/*
 * Makes images from PNG or JPEG bytes, bundle resources, a manifest of sizes, solid colours or
 * recorded drawing; an image holds a size, a scale, a format and its source bytes or records, and
 * no pixels are decoded here. Data is tried as PNG first, then JPEG, reading only the pixel size
 * from the header; the size in points is the pixel size divided by the scale. imageNamed goes
 * through a shared cache per resource folder behind a mutex. The image-context stack is main
 * thread only and the caller keeps it balanced: begin pushes a context, get takes a snapshot of
 * its drawing, end pops it.
 */
#include "uikit/Image.h"

#include "foundation/Bundle.h"
#include "foundation/FileIO.h"
#include "foundation/Format.h"
#include "foundation/PathText.h"
#include "foundation/PropertyList.h"
#include "foundation/SharedInstance.h"
#include "foundation/Text.h"
#include "uikit/Drawing.h"
#include "uikit/PNGWriter.h"
#include "uikit/Screen.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>

namespace ui {

namespace {

struct PixelSize {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

// Reads four bytes at `at`, most significant first; the callers check that they exist.
std::uint32_t bigEndian32(const ns::Data& data, std::size_t at)
{
    return (std::uint32_t(data[at]) << 24) | (std::uint32_t(data[at + 1]) << 16) | (std::uint32_t(data[at + 2]) << 8)
        | std::uint32_t(data[at + 3]);
}

std::uint32_t bigEndian16(const ns::Data& data, std::size_t at)
{
    return (std::uint32_t(data[at]) << 8) | std::uint32_t(data[at + 1]);
}

// The size in the IHDR chunk, which a PNG file must begin with right after its signature.
std::optional<PixelSize> pngSize(const ns::Data& data)
{
    static const std::uint8_t kSignature[] = { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n' };
    // Signature (8 bytes), chunk length and type (8), then the 13 IHDR bytes, with the width at 16
    // and the height at 20.
    constexpr std::size_t kHeaderEnd = 8 + 8 + 13;
    if (data.size() < kHeaderEnd || !std::equal(std::begin(kSignature), std::end(kSignature), data.begin()))
        return std::nullopt;
    // The first chunk must be 13 bytes long and named IHDR, or the data is not taken as PNG.
    if (bigEndian32(data, 8) != 13 || data[12] != 'I' || data[13] != 'H' || data[14] != 'D' || data[15] != 'R')
        return std::nullopt;
    const PixelSize size { bigEndian32(data, 16), bigEndian32(data, 20) };
    // Sides are 1 to 2^31 - 1.
    if (size.width == 0 || size.height == 0 || size.width > 0x7fffffffu || size.height > 0x7fffffffu)
        return std::nullopt;
    return size;
}

bool isStartOfFrame(std::uint8_t marker)
{
    // SOF0 to SOF15, except DHT (C4), JPG (C8) and DAC (CC), which share the range.
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

// The size in the first frame header, found by walking the marker segments from the start of the image.
// Every step moves forward, so the walk ends on any input.
std::optional<PixelSize> jpegSize(const ns::Data& data)
{
    if (data.size() < 4 || data[0] != 0xFF || data[1] != 0xD8)
        return std::nullopt;
    std::size_t at = 2;
    while (at < data.size()) {
        if (data[at] != 0xFF)
            return std::nullopt;
        // Runs of padding bytes before a marker are skipped.
        while (at < data.size() && data[at] == 0xFF)
            ++at;
        if (at >= data.size())
            return std::nullopt;
        const std::uint8_t marker = data[at++];
        // Markers that stand alone, without a length.
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8))
            continue;
        // The end of the image or the start of the scan data, and still no frame header.
        if (marker == 0xD9 || marker == 0xDA || at + 2 > data.size())
            return std::nullopt;
        // The segment length counts its own two bytes, so anything under 2 is malformed, and at +=
        // length lands on the next marker; every step moves at least two bytes forward.
        const std::uint32_t length = bigEndian16(data, at);
        if (length < 2)
            return std::nullopt;
        if (isStartOfFrame(marker)) {
            // Length, sample precision, then the number of lines and of samples per line.
            if (length < 7 || at + 7 > data.size())
                return std::nullopt;
            // Height comes before width in the frame header: at+3 holds the lines, at+5 the
            // samples per line.
            const PixelSize size { bigEndian16(data, at + 5), bigEndian16(data, at + 3) };
            if (size.width == 0 || size.height == 0)
                return std::nullopt;
            return size;
        }
        // A length that reaches past the end leaves the loop and answers no size.
        at += length;
    }
    return std::nullopt;
}

} // namespace

ns::Ref<Image> Image::imageWithData(const ns::Data& data)
{
    return imageWithData(data, 1.0);
}

ns::Ref<Image> Image::imageWithData(const ns::Data& data, double scale)
{
    // The format follows whichever parser found a size; data that neither reads is refused.
    Format format = Format::PNG;
    std::optional<PixelSize> size = pngSize(data);
    if (!size) {
        size = jpegSize(data);
        format = Format::JPEG;
    }
    if (!size)
        return nullptr;
    // A zero, negative or NaN scale falls back to 1; a 200x100 pixel PNG at scale 2 is 100x50
    // points.
    if (!(scale > 0))
        scale = 1.0;
    auto image = ns::alloc<Image>();
    image->m_size = Size { static_cast<double>(size->width) / scale, static_cast<double>(size->height) / scale };
    image->m_scale = scale;
    image->m_format = format;
    image->m_data = data;
    return image;
}

namespace {

// Sides of a manifest entry beyond this are refused as nonsense.
constexpr double kMaxManifestSide = 100000;

// Whether the file name (without folders) says "@2x" just before its extension.
bool isDoubleScaleName(std::string_view fileName)
{
    const std::string base = ns::stringByDeletingPathExtension(fileName);
    return ns::hasSuffix(base, "@2x");
}

} // namespace

// The named images of each bundle folder and the folder's manifest, behind one lock. Names are looked up
// as files first, then in the manifest; misses are not remembered, so a file added later is found. A shared
// record, which a reset for tests drops.
class ImageNamedCache {
public:
    static ImageNamedCache& shared()
    {
        return ns::SharedInstance<ImageNamedCache>::get();
    }

    ns::Ref<Image> imageNamed(const std::string& name)
    {
        // Names with a slash or ".." are refused, so lookups stay with files directly in the
        // resource folder.
        if (name.empty() || name.find('/') != std::string::npos || name.find("..") != std::string::npos)
            return nullptr;
        ns::Bundle& bundle = ns::Bundle::mainBundle();
        const std::string folder = bundle.resourcePath();
        if (folder.empty())
            return nullptr;
        std::lock_guard lock(m_lock);
        // Keyed by the resource path read on each call, so images of different resource folders
        // never mix.
        Folder& entry = m_folders[folder];
        if (auto found = entry.images.find(name); found != entry.images.end())
            return found->second;
        // The lock stays held across file reads, so lookups from other threads wait for this one.
        ns::Ref<Image> image = fromFile(bundle, name);
        if (!image)
            image = fromManifest(bundle, entry, name);
        if (image) {
            image->m_name = name;
            entry.images.emplace(name, image);
        }
        return image;
    }

    void purge()
    {
        std::lock_guard lock(m_lock);
        m_folders.clear();
    }

private:
    struct Folder {
        std::map<std::string, ns::Ref<Image>, std::less<>> images;
        std::optional<ns::Value> manifest;
    };

    static ns::Ref<Image> fromFile(ns::Bundle& bundle, const std::string& name)
    {
        const std::string extension = ns::lowercase(ns::pathExtension(name));
        const bool hasImageExtension = extension == "png" || extension == "jpg" || extension == "jpeg";
        const std::string base = hasImageExtension ? ns::stringByDeletingPathExtension(name) : name;
        const std::string suffix = "." + (hasImageExtension ? ns::pathExtension(name) : std::string("png"));
        const std::string plain = base + suffix;
        const std::string doubled = base + "@2x" + suffix;
        std::vector<std::string> candidates;
        // A screen of scale 2 or more tries the @2x file first, any other screen the plain one.
        if (Screen::mainScreen().scale() >= 2)
            candidates = { doubled, plain };
        else
            candidates = { plain, doubled };
        if (!hasImageExtension)
            candidates.push_back(name);
        for (const std::string& candidate : candidates) {
            const std::optional<std::string> path = bundle.pathForResource(candidate, "");
            if (!path)
                continue;
            const std::optional<ns::Data> data = ns::readFile(*path);
            if (!data)
                continue;
            // The scale follows the name of the file found, not the screen: a plain file found on
            // a scale-2 screen still has scale 1.
            if (auto image = Image::imageWithData(*data, isDoubleScaleName(candidate) ? 2.0 : 1.0))
                return image;
        }
        return nullptr;
    }

    static ns::Ref<Image> fromManifest(ns::Bundle& bundle, Folder& entry, const std::string& name)
    {
        // The manifest is loaded the first time it is needed and kept; with no file, the stored
        // empty value is not a dictionary, so later lookups answer null without reading again.
        if (!entry.manifest) {
            const std::optional<std::string> path = bundle.pathForResource("images", "plist");
            entry.manifest = path ? ns::PropertyList::dictionaryWithContentsOfFile(*path) : ns::Value();
        }
        if (!entry.manifest->isDictionary())
            return nullptr;
        const std::string base = ns::stringByDeletingPathExtension(name);
        // For "arrow.png" the keys tried are "arrow.png", "arrow" and "arrow.png" again; for
        // "arrow" they are "arrow", "arrow" and "arrow.png".
        for (const std::string& key : { name, base, base + ".png" }) {
            const ns::Value* found = entry.manifest->find(key);
            if (!found || !found->isDictionary())
                continue;
            const ns::Value* width = found->find("width");
            const ns::Value* height = found->find("height");
            if (!width || !height || !width->isNumber() || !height->isNumber())
                continue;
            const double w = width->doubleValue();
            const double h = height->doubleValue();
            // Sides must be positive and at most 100000 points; a NaN fails the test and the key
            // is skipped.
            if (!(w > 0 && h > 0 && w <= kMaxManifestSide && h <= kMaxManifestSide))
                continue;
            // A manifest entry gives only a size, so the image is headless, with no source bytes.
            return Image::headless(Size { w, h });
        }
        return nullptr;
    }

    std::mutex m_lock;
    std::map<std::string, Folder, std::less<>> m_folders; // guarded by m_lock
};

ns::Ref<Image> Image::imageNamed(const std::string& name)
{
    return ImageNamedCache::shared().imageNamed(name);
}

void Image::purgeNamedImageCache()
{
    ImageNamedCache::shared().purge();
}

ns::Ref<Image> Image::imageWithContentsOfFile(const std::string& path)
{
    const std::optional<ns::Data> data = ns::readFile(path);
    if (!data)
        return nullptr;
    const std::string fileName = ns::lastPathComponent(path);
    // As with a bundle lookup, the scale comes from the file name, and the image takes the name
    // without its folders.
    auto image = imageWithData(*data, isDoubleScaleName(fileName) ? 2.0 : 1.0);
    if (image)
        image->m_name = fileName;
    return image;
}

ns::Ref<Image> Image::headless(Size size, double scale)
{
    auto image = ns::alloc<Image>();
    image->m_size = Size { std::max(0.0, size.width), std::max(0.0, size.height) };
    image->m_scale = scale > 0 ? scale : 1.0;
    image->m_format = Format::Headless;
    return image;
}

ns::Ref<Image> Image::imageWithColor(const Color& color, Size size)
{
    auto image = headless(size);
    image->m_fillColor = color;
    return image;
}

const std::vector<DrawingRecord>& Image::drawingRecords() const
{
    static const std::vector<DrawingRecord> none;
    // Images not made from a context answer one shared empty list.
    return m_records ? *m_records : none;
}

ns::Ref<Image> Image::copy() const
{
    auto image = ns::alloc<Image>();
    image->m_size = m_size;
    image->m_scale = m_scale;
    image->m_format = m_format;
    image->m_data = m_data;
    image->m_name = m_name;
    image->m_fillColor = m_fillColor;
    // Copies share the drawing records rather than duplicating them; the records are const, so no
    // copy can change another's.
    image->m_records = m_records;
    image->m_leftCapWidth = m_leftCapWidth;
    image->m_topCapHeight = m_topCapHeight;
    image->m_capInsets = m_capInsets;
    return image;
}

ns::Ref<Image> Image::stretchableImageWithLeftCapWidth(std::int64_t leftCapWidth, std::int64_t topCapHeight) const
{
    auto image = copy();
    image->m_leftCapWidth = std::max<std::int64_t>(0, leftCapWidth);
    image->m_topCapHeight = std::max<std::int64_t>(0, topCapHeight);
    // The right cap is what is left of the width after the left cap and the one stretched point.
    const double left = static_cast<double>(image->m_leftCapWidth);
    const double top = static_cast<double>(image->m_topCapHeight);
    // For a 20x30 image with left cap 9 and top cap 14 the insets are top 14, left 9, bottom
    // 30-14-1=15, right 20-9-1=10; a zero cap also leaves the opposite side at 0.
    image->m_capInsets = EdgeInsets { top, left, top > 0 ? std::max(0.0, m_size.height - top - 1) : 0,
        left > 0 ? std::max(0.0, m_size.width - left - 1) : 0 };
    return image;
}

ns::Ref<Image> Image::resizableImageWithCapInsets(const EdgeInsets& capInsets) const
{
    auto image = copy();
    image->m_capInsets = capInsets;
    // The caps are truncated toward zero, so a left inset of 4.7 gives a left cap width of 4.
    image->m_leftCapWidth = static_cast<std::int64_t>(capInsets.left);
    image->m_topCapHeight = static_cast<std::int64_t>(capInsets.top);
    return image;
}

std::string Image::description() const
{
    return ns::format("%@ %gx%g", m_name.empty() ? std::string("image") : m_name, m_size.width, m_size.height);
}

std::optional<ns::Data> ImagePNGRepresentation(const ns::Ref<Image>& image)
{
    if (!image)
        return std::nullopt;
    // PNG images answer their own bytes; JPEG and headless ones get a transparent PNG of their
    // size in pixels.
    if (image->format() == Image::Format::PNG)
        return image->sourceData();
    // Pixels count at the image's scale.
    ns::Data png = PNGWriter::transparent(static_cast<std::uint32_t>(std::ceil(image->size().width * image->scale())),
        static_cast<std::uint32_t>(std::ceil(image->size().height * image->scale())));
    if (png.empty())
        return std::nullopt;
    return png;
}

namespace {

// The open image contexts, innermost last. Main thread only.
struct ImageContext {
    std::unique_ptr<GraphicsContext> context;
    double scale;
};
std::vector<ImageContext>& imageContexts()
{
    static std::vector<ImageContext> contexts;
    return contexts;
}

} // namespace

void GraphicsBeginImageContext(Size size)
{
    // Always transparent at scale 1; only the options form turns a scale of 0 into the screen's.
    GraphicsBeginImageContextWithOptions(size, false, 1.0);
}

void GraphicsBeginImageContextWithOptions(Size size, bool opaque, double scale)
{
    // A scale of 0 means the screen's.
    if (!(scale > 0))
        scale = Screen::mainScreen().scale();
    // Contexts nest: get and end work only on the one pushed last.
    imageContexts().push_back({ std::make_unique<GraphicsContext>(size), scale });
}

ns::Ref<Image> GraphicsGetImageFromCurrentImageContext()
{
    if (imageContexts().empty())
        return nullptr;
    const ImageContext& open = imageContexts().back();
    auto image = Image::headless(open.context->size(), open.scale);
    // The records are copied at this moment, so drawing done afterwards in the same context does
    // not show in this image.
    image->m_records = std::make_shared<const std::vector<DrawingRecord>>(open.context->records());
    return image;
}

void GraphicsEndImageContext()
{
    // An end with no open context does nothing.
    if (!imageContexts().empty())
        imageContexts().pop_back();
}

} // namespace ui
