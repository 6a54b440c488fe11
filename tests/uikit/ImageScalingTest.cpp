// Reading PNG files into pixels, scaling pixels, and images scaled to a size in points with their pixels kept
// (PNG sources) or drawn into an image context (every other source).

#include "support/MainLoopFixture.h"

#include "uikit/Bitmap.h"
#include "uikit/Drawing.h"
#include "uikit/Image.h"
#include "uikit/ImageScaling.h"
#include "uikit/PNGReader.h"
#include "uikit/PNGWriter.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace image_scaling_test {

using ui::Bitmap;
using ui::Image;
using ui::Size;
using namespace std::string_literals;

using Pixel = std::array<int, 4>;

// Colours as red, green, blue, alpha; kClear is transparent with every channel zero, the value
// transparent pixels are expected to hold after reading or scaling.
constexpr Pixel kRed { 255, 0, 0, 255 };
constexpr Pixel kBlue { 0, 0, 255, 255 };
constexpr Pixel kGreen { 0, 200, 0, 255 };
constexpr Pixel kClear { 0, 0, 0, 0 };

// Red, green, blue and alpha of the pixel (alpha 255 for a bitmap without alpha).
Pixel pixelAt(const Bitmap& bitmap, std::uint32_t x, std::uint32_t y)
{
    // Pixels run row by row with channels bytes each: in a 6-wide, 3-channel bitmap the pixel at
    // 5,2 starts at (2 × 6 + 5) × 3 = 51.
    const std::size_t at = (static_cast<std::size_t>(y) * bitmap.width + x) * bitmap.channels;
    return { bitmap.bytes[at], bitmap.bytes[at + 1], bitmap.bytes[at + 2],
        bitmap.hasAlpha() ? bitmap.bytes[at + 3] : 255 };
}

// A bitmap whose left `split` columns are one colour and the others another.
Bitmap twoColours(std::uint32_t width, std::uint32_t height, std::uint32_t channels, Pixel left, Pixel right,
    std::uint32_t split)
{
    // Starts with no bytes; each pixel appends the first channels values of its colour, so a
    // 3-channel bitmap drops the alpha.
    Bitmap bitmap { width, height, channels, {} };
    for (std::uint32_t y = 0; y < height; ++y) {
        for (std::uint32_t x = 0; x < width; ++x) {
            const Pixel& colour = x < split ? left : right;
            bitmap.bytes.insert(bitmap.bytes.end(), colour.begin(), colour.begin() + channels);
        }
    }
    return bitmap;
}

// A bitmap whose every pixel differs from its neighbours.
Bitmap gradient(std::uint32_t width, std::uint32_t height)
{
    Bitmap bitmap { width, height, 3, {} };
    for (std::uint32_t y = 0; y < height; ++y) {
        for (std::uint32_t x = 0; x < width; ++x)
            bitmap.bytes.insert(bitmap.bytes.end(), { std::uint8_t(x * 4), std::uint8_t(y * 4), std::uint8_t(x ^ y) });
    }
    return bitmap;
}

// Writes an RGBA PNG when the bitmap has alpha and an RGB one otherwise.
ns::Data encoded(const Bitmap& bitmap)
{
    const std::string_view pixels(reinterpret_cast<const char*>(bitmap.bytes.data()), bitmap.bytes.size());
    return bitmap.hasAlpha() ? ui::PNGWriter::rgba(bitmap.width, bitmap.height, pixels)
                             : ui::PNGWriter::rgb(bitmap.width, bitmap.height, pixels);
}

// PNG files of any form, made by hand (the kit's writer makes only a few): the image data is deflate's
// stored blocks, so no compressor is needed.
class HandMadePNG {
public:
    // The PNG colour types this helper can declare; the bit depth given with each decides how a
    // row's samples are packed.
    enum ColourType : std::uint8_t { Grey = 0, RGB = 2, Palette = 3, GreyAlpha = 4, RGBA = 6 };

    HandMadePNG(std::uint32_t width, std::uint32_t height, std::uint8_t bitDepth, ColourType type)
        : m_width(width)
        , m_height(height)
        , m_bitDepth(bitDepth)
        , m_type(type)
    {
    }

    // Each colour adds three palette bytes and one alpha byte, and bytes() writes a tRNS chunk
    // with every palette, so palette images read back with alpha.
    HandMadePNG& palette(const std::vector<Pixel>& colours)
    {
        for (const Pixel& colour : colours) {
            m_palette.insert(m_palette.end(), colour.begin(), colour.begin() + 3);
            m_paletteAlpha.push_back(static_cast<char>(colour[3]));
        }
        return *this;
    }

    // One row's packed samples, without its filter byte; every row is the same.
    HandMadePNG& everyRow(const std::string& samples)
    {
        // Each row is a zero filter byte, meaning no filter, then the same samples; a call
        // replaces any rows set before.
        m_rows.clear();
        for (std::uint32_t y = 0; y < m_height; ++y)
            m_rows += '\0' + samples;
        return *this;
    }

    ns::Data bytes() const
    {
        std::string file("\x89PNG\r\n\x1a\n", 8);
        std::string header = bigEndian(m_width) + bigEndian(m_height);
        // Bit depth and colour type, then zeros for compression method, filter method and
        // interlacing.
        header += { static_cast<char>(m_bitDepth), static_cast<char>(m_type), 0, 0, 0 };
        appendChunk(file, "IHDR", header);
        // PLTE and tRNS go between the header and the image data, the order PNG requires.
        if (!m_palette.empty()) {
            appendChunk(file, "PLTE", m_palette);
            appendChunk(file, "tRNS", m_paletteAlpha);
        }
        appendChunk(file, "IDAT", storedZlib(m_rows));
        // IEND carries no data, only its zero length and its checksum.
        appendChunk(file, "IEND", "");
        return ns::Data(file.begin(), file.end());
    }

private:
    // PNG stores lengths, sizes and checksums most significant byte first.
    static std::string bigEndian(std::uint32_t value)
    {
        return { static_cast<char>(value >> 24), static_cast<char>(value >> 16), static_cast<char>(value >> 8),
            static_cast<char>(value) };
    }

    static std::uint32_t crc(const std::string& bytes)
    {
        // Bitwise CRC-32 over a chunk's type and data; 0u - (crc & 1u) is all ones when the low
        // bit is set and zero otherwise, so the polynomial is folded in only for set bits.
        std::uint32_t crc = 0xffffffffu;
        for (const char byte : bytes) {
            crc ^= static_cast<std::uint8_t>(byte);
            for (int bit = 0; bit < 8; ++bit)
                crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
        }
        return ~crc;
    }

    static std::string storedZlib(const std::string& data)
    {
        // A zlib stream of deflate stored blocks: a fixed two-byte header, the data uncompressed,
        // and the Adler-32 of the whole data at the end.
        std::string out("\x78\x01", 2);
        std::uint32_t a = 1;
        std::uint32_t b = 0;
        for (const char byte : data) {
            a = (a + static_cast<std::uint8_t>(byte)) % 65521;
            b = (b + a) % 65521;
        }
        std::size_t at = 0;
        // A block holds at most 65535 bytes, the most its 16-bit length can hold; the do-while
        // still writes one final empty block for empty data, and each block header is the final
        // flag, then the length and its one's complement, low byte first.
        do {
            const std::size_t length = std::min<std::size_t>(65535, data.size() - at);
            const bool last = at + length == data.size();
            out += { static_cast<char>(last ? 1 : 0), static_cast<char>(length), static_cast<char>(length >> 8),
                static_cast<char>(~length), static_cast<char>(~length >> 8) };
            out += data.substr(at, length);
            at += length;
        } while (at < data.size());
        return out + bigEndian((b << 16) | a);
    }

    // A chunk is the data's length, the type, the data and a CRC over type plus data; the length
    // leaves out type and checksum.
    static void appendChunk(std::string& file, const std::string& type, const std::string& data)
    {
        file += bigEndian(static_cast<std::uint32_t>(data.size())) + type + data + bigEndian(crc(type + data));
    }

    std::uint32_t m_width;
    std::uint32_t m_height;
    std::uint8_t m_bitDepth;
    ColourType m_type;
    std::string m_palette;
    std::string m_paletteAlpha;
    std::string m_rows;
};

struct ReadCase {
    const char* what;
    ns::Data png;
    std::uint32_t channels;
    Pixel left;
    // left and right are the expected first pixel, at 0,0, and last pixel, at the bottom right
    // corner.
    Pixel right;
};

TEST(PNGReaderTest, ReadsEveryFormIntoRGBOrRGBA)
{
    using P = HandMadePNG;
    // The s suffix makes a literal a std::string that keeps its zero bytes; a plain literal would
    // stop at the first one. Grey reads as 3 channels, grey with alpha as 4, and 16-bit samples
    // keep only their high byte.
    const ReadCase cases[] = {
        { "rgb", encoded(twoColours(6, 3, 3, kRed, kBlue, 3)), 3, kRed, kBlue },
        { "rgba", encoded(twoColours(6, 3, 4, kGreen, kClear, 3)), 4, kGreen, kClear },
        { "2-bit palette with alpha", P(8, 2, 2, P::Palette).palette({ kRed, kClear }).everyRow("\x00\x55"s).bytes(),
            4, kRed, kClear },
        { "8-bit grey", P(2, 2, 8, P::Grey).everyRow("\x10\xf0").bytes(), 3, { 16, 16, 16, 255 },
            { 240, 240, 240, 255 } },
        { "grey with alpha", P(2, 1, 8, P::GreyAlpha).everyRow("\x80\xff\x20\x00"s).bytes(), 4,
            { 128, 128, 128, 255 }, { 32, 32, 32, 0 } },
        { "16-bit rgb", P(1, 1, 16, P::RGB).everyRow("\x12\x34\x56\x78\x9a\xbc").bytes(), 3, { 0x12, 0x56, 0x9a, 255 },
            { 0x12, 0x56, 0x9a, 255 } },
        { "1-bit transparent grey", ui::PNGWriter::transparent(5, 5), 4, kClear, kClear },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto bitmap = ui::PNGReader::read(c.png);
        ASSERT_TRUE(bitmap);
        EXPECT_TRUE(bitmap->isValid());
        EXPECT_EQ(bitmap->channels, c.channels);
        EXPECT_EQ(pixelAt(*bitmap, 0, 0), c.left);
        EXPECT_EQ(pixelAt(*bitmap, bitmap->width - 1, bitmap->height - 1), c.right);
    }
}

TEST(PNGReaderTest, RefusesWhatIsNoWholePNGAndPicturesTooLarge)
{
    // A valid 20 by 20 RGB file, the baseline each bad case below departs from.
    const ns::Data good = encoded(gradient(20, 20));
    ns::Data damaged = good;
    damaged[good.size() / 2] ^= 0xff; // inside the image data: its checksum no longer matches
    // Cut in half, the file keeps its header and part of the image data but has no IEND.
    const ns::Data truncated(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(good.size() / 2));
    // A whole, valid file one row past the limit: 4097 rows of 4096 one-bit pixels.
    const auto tooLarge = HandMadePNG(4096, 4097, 1, HandMadePNG::Grey).everyRow(std::string(512, '\0')).bytes();
    // A row of 4096 one-bit pixels takes 4096 / 8 = 512 bytes; the 4097 rows, each with its filter
    // byte, exceed two megabytes, so storedZlib spreads them over many blocks.
    const std::pair<const char*, ns::Data> cases[] = {
        { "empty", {} },
        { "jpeg", { 0xFF, 0xD8, 0xFF, 0xC0, 0x00, 0x0B, 0x08, 0x00, 0x10, 0x00, 0x10, 0x01, 0x01, 0x11, 0x00, 0xFF,
                      0xD9 } },
        { "damaged", damaged },
        { "truncated", truncated },
        { "too large", tooLarge },
    };
    for (const auto& [what, bytes] : cases)
        EXPECT_FALSE(ui::PNGReader::read(bytes)) << what;
    // The good file does read, so each failure above comes from its own defect.
    EXPECT_TRUE(ui::PNGReader::read(good));
}

TEST(BitmapTest, AveragesAreasWhenShrinkingAndInterpolatesWhenGrowing)
{
    struct Case {
        const char* what;
        std::vector<std::uint8_t> levels;
        std::uint32_t newWidth;
        std::vector<int> expected;
    };
    // Single grey rows. Shrinking averages the area under each new pixel: halved gives (0 + 100) /
    // 2 = 50 and (200 + 255) / 2 = 227.5, so 228; to one gives 555 / 4 = 138.75, so 139; a third
    // off gives each new pixel 1.5 old ones, (0 + 45) / 1.5 = 30 and (45 + 180) / 1.5 = 150.
    // Doubling gives 255 × 0.25 = 63.75, so 64, and 255 × 0.75 = 191.25, so 191.
    const Case cases[] = {
        { "halved", { 0, 100, 200, 255 }, 2, { 50, 228 } },
        { "to one", { 0, 100, 200, 255 }, 1, { 139 } },
        { "a third off", { 0, 90, 180 }, 2, { 30, 150 } },
        { "doubled", { 0, 255 }, 4, { 0, 64, 191, 255 } },
        { "same", { 7, 8, 9 }, 3, { 7, 8, 9 } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Bitmap row { static_cast<std::uint32_t>(c.levels.size()), 1, 3, {} };
        for (const std::uint8_t level : c.levels)
            row.bytes.insert(row.bytes.end(), { level, level, level });
        const Bitmap scaled = row.scaledTo(c.newWidth, 1);
        ASSERT_TRUE(scaled.isValid());
        std::vector<int> levels;
        for (std::uint32_t x = 0; x < scaled.width; ++x)
            levels.push_back(pixelAt(scaled, x, 0)[0]);
        EXPECT_EQ(levels, c.expected);
    }
}

TEST(BitmapTest, TransparentPixelsLendNoColour)
{
    // Opaque red beside a transparent pixel that holds blue: the blend is half-transparent red, not purple.
    const Bitmap pair = twoColours(2, 1, 4, kRed, { 0, 0, 255, 0 }, 1);
    // Colour is weighed by alpha: the blue pixel has alpha 0 and lends nothing, so the colour
    // stays red and alpha is (255 + 0) / 2 = 127.5, rounded to 128.
    EXPECT_EQ(pixelAt(pair.scaledTo(1, 1), 0, 0), (Pixel { 255, 0, 0, 128 }));
    const Bitmap grown = pair.scaledTo(4, 1);
    // Grown to four, the second pixel is three quarters red, 255 × 0.75 = 191.25, so alpha 191;
    // the last lies over the transparent pixel alone and is all zeros.
    EXPECT_EQ(pixelAt(grown, 1, 0), (Pixel { 255, 0, 0, 191 }));
    EXPECT_EQ(pixelAt(grown, 3, 0), kClear);
}

TEST(BitmapTest, RefusesInvalidPixelsAndSizes)
{
    const Bitmap good = gradient(4, 4);
    // Each bad bitmap has one defect: one byte short of width × height × channels, or a channel
    // count of 2, which scaling refuses.
    Bitmap short_ = good;
    short_.bytes.pop_back();
    Bitmap twoChannels = good;
    twoChannels.channels = 2;
    EXPECT_FALSE(short_.scaledTo(2, 2).isValid());
    EXPECT_FALSE(twoChannels.scaledTo(2, 2).isValid());
    EXPECT_FALSE(good.scaledTo(0, 2).isValid());
    // A target of zero or past kMaxSide on either side is refused too.
    EXPECT_FALSE(good.scaledTo(2, Bitmap::kMaxSide + 1).isValid());
    EXPECT_TRUE(good.scaledTo(2, 2).isValid());
}

class ImageScalingTest : public testing_support::MainLoopFixture {
protected:
    // 57 by 57 points, the target size of every scaling test here.
    static constexpr Size kIconSide { 57, 57 };

    // The pixels of a scaled image, after the trip through its PNG representation.
    static Bitmap pixelsOf(const ns::Ref<Image>& image)
    {
        // gtest's ASSERT needs a function returning void, so failures here are EXPECTs and an
        // empty Bitmap comes back, which then fails the caller's width check.
        const auto png = ui::ImagePNGRepresentation(image);
        EXPECT_TRUE(png);
        // The PNG is read back at the image's own scale so its size in points can be compared.
        const auto reread = png ? Image::imageWithData(*png, image->scale()) : nullptr;
        EXPECT_TRUE(reread && reread->size() == image->size());
        const auto bitmap = png ? ui::PNGReader::read(*png) : std::nullopt;
        EXPECT_TRUE(bitmap);
        return bitmap.value_or(Bitmap {});
    }
};

struct Spot {
    std::uint32_t x;
    std::uint32_t y;
    Pixel colour;
};

struct ScaleCase {
    const char* what;
    ns::Data png;
    double scale;
    std::uint32_t channels;
    std::vector<Spot> spots;
};

TEST_F(ImageScalingTest, PNGSourcesKeepTheirPixels)
{
    using P = HandMadePNG;
    // Already 57 by 57, so scaling must leave each pixel as it was; its spots compare with the
    // gradient's own values.
    const Bitmap sameSize = gradient(57, 57);
    // Spots stay clear of the blended edge: 100 columns split at 50 map to 57 at 28.5, so 27 must
    // be red and 29 blue; the 114-wide RGBA case splits at 57 to the same 28.5, as does the 4-wide
    // palette grown with its split at 2.
    const ScaleCase cases[] = {
        { "rgb halves, shrunk", encoded(twoColours(100, 80, 3, kRed, kBlue, 50)), 1, 3,
            { { 0, 0, kRed }, { 27, 56, kRed }, { 29, 0, kBlue }, { 56, 56, kBlue } } },
        { "rgba halves, shrunk", encoded(twoColours(114, 114, 4, kGreen, kClear, 57)), 1, 4,
            { { 0, 0, kGreen }, { 27, 30, kGreen }, { 29, 30, kClear }, { 56, 56, kClear } } },
        { "palette halves, grown",
            P(4, 4, 8, P::Palette).palette({ kRed, kBlue }).everyRow("\x00\x00\x01\x01"s).bytes(), 1, 4,
            { { 0, 0, kRed }, { 20, 40, kRed }, { 36, 40, kBlue }, { 56, 56, kBlue } } },
        { "already the size", encoded(sameSize), 1, 3,
            { { 0, 0, pixelAt(sameSize, 0, 0) }, { 13, 42, pixelAt(sameSize, 13, 42) },
                { 56, 56, pixelAt(sameSize, 56, 56) } } },
        { "one pixel", encoded(twoColours(1, 1, 3, kGreen, kGreen, 1)), 1, 3,
            { { 0, 0, kGreen }, { 28, 28, kGreen }, { 56, 56, kGreen } } },
        { "double scale", encoded(twoColours(200, 200, 3, kBlue, kRed, 100)), 2, 3,
            { { 0, 0, kBlue }, { 55, 113, kBlue }, { 58, 0, kRed }, { 113, 113, kRed } } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto source = Image::imageWithData(c.png, c.scale);
        ASSERT_TRUE(source);
        const auto scaled = ui::ImageScaledToSize(source, kIconSide);
        ASSERT_TRUE(scaled);
        EXPECT_EQ(scaled->format(), Image::Format::PNG);
        EXPECT_EQ(scaled->size(), kIconSide);
        EXPECT_EQ(scaled->scale(), c.scale);
        const Bitmap pixels = pixelsOf(scaled);
        // Pixel width is points times scale: 57 at scale 1, 114 at scale 2, where the 200-pixel
        // source is 100 points and its split at 100 pixels lands at 57, between the spots at 55
        // and 58.
        ASSERT_EQ(pixels.width, static_cast<std::uint32_t>(57 * c.scale));
        ASSERT_EQ(pixels.height, pixels.width);
        // Channels follow the source: RGB stays 3, and RGBA or a palette with alpha gives 4.
        EXPECT_EQ(pixels.channels, c.channels);
        for (const Spot& spot : c.spots)
            EXPECT_EQ(pixelAt(pixels, spot.x, spot.y), spot.colour) << "at " << spot.x << "," << spot.y;
    }
}

TEST_F(ImageScalingTest, OtherSourcesAreDrawnIntoAnImageContext)
{
    const ns::Data jpeg { 0xFF, 0xD8, 0xFF, 0xC0, 0x00, 0x0B, 0x08, 0x00, 0x28, 0x00, 0x1E, 0x01, 0x01, 0x11, 0x00,
        0xFF, 0xD9 };
    ns::Data damaged = encoded(gradient(30, 30));
    // With a byte in its image data flipped, imageWithData still gives an image, but its pixels
    // cannot be read, so it takes the drawing path.
    damaged[damaged.size() / 2] ^= 0xff;
    const std::pair<const char*, ns::Ref<Image>> cases[] = {
        { "jpeg", Image::imageWithData(jpeg) },
        { "damaged png", Image::imageWithData(damaged) },
        { "one colour", Image::imageWithColor(ui::Color::redColor(), Size { 10, 20 }) },
        { "headless at double scale", Image::headless(Size { 100, 100 }, 2) },
    };
    // Each source is drawn once, whole, into a context of the target size; the result holds that
    // one record and keeps the source's scale, and no context is left open.
    for (const auto& [what, source] : cases) {
        SCOPED_TRACE(what);
        ASSERT_TRUE(source);
        const auto scaled = ui::ImageScaledToSize(source, kIconSide);
        ASSERT_TRUE(scaled);
        EXPECT_EQ(scaled->format(), Image::Format::Headless);
        EXPECT_EQ(scaled->size(), kIconSide);
        EXPECT_EQ(scaled->scale(), source->scale());
        ASSERT_EQ(scaled->drawingRecords().size(), 1u);
        EXPECT_EQ(scaled->drawingRecords().front().image, source);
        EXPECT_EQ(scaled->drawingRecords().front().rect, ui::Rect(ui::Point { 0, 0 }, kIconSide));
        EXPECT_FALSE(ui::GraphicsContext::current());
    }
}

TEST_F(ImageScalingTest, NoImageForNoSourceOrAnUnusableSize)
{
    const auto source = Image::imageWithData(encoded(gradient(8, 8)));
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Zero, below zero, not a number, under one point and one past kMaxSide are each refused, and
    // so is a null source.
    const Size sizes[] = { { 0, 57 }, { 57, -1 }, { nan, 57 }, { 0.2, 57 }, { 57, Bitmap::kMaxSide + 1.0 } };
    for (const Size& size : sizes)
        EXPECT_FALSE(ui::ImageScaledToSize(source, size)) << size.width << "x" << size.height;
    EXPECT_FALSE(ui::ImageScaledToSize(nullptr, kIconSide));
}

} // namespace image_scaling_test
