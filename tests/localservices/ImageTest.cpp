// The image server: a real PNG for every icon and photo path of the data set (signature, chunk CRCs,
// header size, pixels of the image's colour), 404 for other paths.

#include "ServicesFixture.h"

#include "localservices/PNGEncoder.h"
#include "localservices/VideoCatalogue.h"

#include <zlib.h>

#include <array>
#include <cstdint>

namespace {

// CRC-32 as PNG defines it, written out here so the check does not lean on the encoder's library.
std::uint32_t crc32Of(std::string_view bytes)
{
    // The table is built once, on the first call, because it is a function-local static. Each
    // entry is its index run through eight shift-and-xor steps.
    static const auto table = [] {
        std::array<std::uint32_t, 256> t {};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    // The register starts at all ones, each byte is folded in through the table, and the result is
    // inverted. This is the value stored big-endian after every chunk.
    std::uint32_t c = 0xffffffffu;
    for (unsigned char byte : bytes)
        c = table[(c ^ byte) & 0xff] ^ (c >> 8);
    return c ^ 0xffffffffu;
}

// One chunk as read from the file: its four-letter type and its data, with the length and CRC
// taken off.
struct Chunk {
    std::string type;
    std::string data;
};

// The chunks of a PNG file, checking the signature and every CRC; empty when something is wrong.
std::vector<Chunk> chunksOf(const std::string& png)
{
    std::vector<Chunk> chunks;
    // compare also reports a difference when the body is shorter than eight bytes, so empty or
    // short bodies fail here.
    if (png.compare(0, 8, std::string("\x89PNG\r\n\x1a\n", 8)) != 0) {
        ADD_FAILURE() << "no PNG signature";
        return {};
    }
    std::size_t at = 8;
    // A chunk is 4 length bytes, 4 type bytes, its data and 4 CRC bytes, so it has 12 bytes of
    // overhead. An IEND chunk with no data spans exactly 12 bytes.
    while (at + 12 <= png.size()) {
        const std::uint32_t length = bigEndian(png, at);
        // A declared length that would reach past the buffer is rejected before any CRC is read
        // from beyond the end.
        if (at + 12 + length > png.size()) {
            ADD_FAILURE() << "chunk runs past the end";
            return {};
        }
        // The CRC covers the type and the data but not the length, so the view starts 4 bytes into
        // the chunk.
        const std::string_view typeAndData(png.data() + at + 4, 4 + length);
        if (crc32Of(typeAndData) != bigEndian(png, at + 8 + length)) {
            ADD_FAILURE() << "bad CRC on chunk " << typeAndData.substr(0, 4);
            return {};
        }
        chunks.push_back({std::string(typeAndData.substr(0, 4)), std::string(typeAndData.substr(4))});
        at += 12 + length;
    }
    // Leftover bytes fewer than 12 end the loop without being read; this check is what catches
    // them.
    EXPECT_EQ(at, png.size()) << "bytes after the last chunk";
    return chunks;
}

void expectSolidPNG(const std::string& png, const localservices::VideoCatalogue::Image& image)
{
    const auto chunks = chunksOf(png);
    // The minimum is an IHDR, at least one IDAT and an IEND.
    ASSERT_GE(chunks.size(), 3u);
    EXPECT_EQ(chunks.front().type, "IHDR");
    EXPECT_EQ(chunks.back().type, "IEND");
    EXPECT_TRUE(chunks.back().data.empty());
    const std::string& header = chunks.front().data;
    ASSERT_EQ(header.size(), 13u);
    EXPECT_EQ(bigEndian(header, 0), static_cast<std::uint32_t>(image.width));
    EXPECT_EQ(bigEndian(header, 4), static_cast<std::uint32_t>(image.height));
    EXPECT_EQ(header.substr(8), std::string("\x08\x02\x00\x00\x00", 5)) << "8-bit RGB, no interlace";

    std::string compressed;
    for (const auto& chunk : chunks) {
        if (chunk.type == "IDAT")
            compressed += chunk.data;
    }
    // Each scanline is one filter-type byte followed by 3 bytes per pixel. Width 3 gives rows of
    // 10 bytes, and height 2 gives 20 bytes in all.
    const std::size_t rowLength = 1 + static_cast<std::size_t>(image.width) * 3;
    // The buffer is one byte larger than the expected pixels. An image of exactly the right size
    // leaves rawLength one short of the buffer, while extra data fills the buffer or makes
    // uncompress fail.
    std::string raw(rowLength * static_cast<std::size_t>(image.height) + 1, '\0');
    uLongf rawLength = raw.size();
    ASSERT_EQ(uncompress(reinterpret_cast<Bytef*>(raw.data()), &rawLength,
                  reinterpret_cast<const Bytef*>(compressed.data()), compressed.size()),
        Z_OK);
    ASSERT_EQ(rawLength, raw.size() - 1);
    for (int y = 0; y < image.height; ++y) {
        const std::size_t row = static_cast<std::size_t>(y) * rowLength;
        // Filter type 0 means the bytes after it are the pixel values as they are.
        ASSERT_EQ(raw[row], '\0') << "filter type of row " << y;
        for (int x = 0; x < image.width; ++x) {
            const std::size_t pixel = row + 1 + static_cast<std::size_t>(x) * 3;
            ASSERT_EQ(std::uint8_t(raw[pixel]), image.red);
            ASSERT_EQ(std::uint8_t(raw[pixel + 1]), image.green);
            ASSERT_EQ(std::uint8_t(raw[pixel + 2]), image.blue);
        }
    }
}

} // namespace

class ImageTest : public ServicesFixture {
};

TEST_F(ImageTest, IconAndPhotoPathsAnswerValidPNGsOfTheirColour)
{
    // The first document's two photo fields give image paths. catalogue.image(path) gives the size
    // and colour each served PNG must have.
    const auto& catalogue = localservices::VideoCatalogue::shared();
    const auto& document = catalogue.documents().front();
    for (const char* name : {"oplusPhoto", "smallPhoto"}) {
        const std::string path = document.field(name)->value;
        const Reply reply = get("/spiderImageServer" + path);
        ASSERT_EQ(reply.status, 200) << path;
        EXPECT_EQ(reply.header("Content-Type"), "image/png");
        expectSolidPNG(reply.body, *catalogue.image(path));
    }
}

TEST_F(ImageTest, EveryImageOfTheDataSetIsServed)
{
    // Only the structure is checked for every image: the signature, the CRCs and the chunk layout.
    for (const auto& [path, image] : localservices::VideoCatalogue::shared().images()) {
        const Reply reply = get("/spiderImageServer" + path);
        ASSERT_EQ(reply.status, 200) << path;
        ASSERT_FALSE(chunksOf(reply.body).empty()) << path;
    }
}

TEST_F(ImageTest, EncoderClampsSizesAndStaysValid)
{
    struct Case {
        int width;
        int height;
        int expectedWidth;
        int expectedHeight;
    };
    // A zero or negative side becomes 1, and a side above kMaxSide becomes kMaxSide. The colour
    // stays 1, 2, 255 in each case.
    for (const Case c : {Case {1, 1, 1, 1}, Case {0, -5, 1, 1}, Case {3, 2, 3, 2},
             Case {localservices::PNGEncoder::kMaxSide + 1, 1, localservices::PNGEncoder::kMaxSide, 1}}) {
        localservices::VideoCatalogue::Image image {c.expectedWidth, c.expectedHeight, 1, 2, 255};
        expectSolidPNG(localservices::PNGEncoder::solid(c.width, c.height, 1, 2, 255), image);
    }
}

TEST_F(ImageTest, OtherPathsAnswer404)
{
    // The bare prefix, the prefix with a slash, a poster path with another number, a .jpg name and
    // a prefix with an extra letter all miss.
    for (const char* path : {"/spiderImageServer", "/spiderImageServer/", "/spiderImageServer/poster/10/1/icon.png",
             "/spiderImageServer/poster/10/1001000/icon.jpg", "/spiderImageServerx/poster/10/1001000/icon.png"}) {
        EXPECT_EQ(get(path).status, 404) << path;
    }
}
