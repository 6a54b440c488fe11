// The console's canvas: painted pictures read back pixel by pixel from the PNG it writes.

#include "pictures/PictureFile.h"

#include "console/Canvas.h"
#include "foundation/FileIO.h"
#include "foundation/PropertyList.h"
#include "support/TempContainer.h"
#include "support/TestBundle.h"
#include "uikit/Color.h"
#include "uikit/Drawing.h"
#include "uikit/Image.h"
#include "uikit/PNGWriter.h"
#include "uikit/TextMetrics.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <jpeglib.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <string_view>

namespace {

using console::Canvas;
using ui::Color;
using ui::Rect;

using testing_support::PictureFile;
using testing_support::Pixel;
using testing_support::kWhite;

// A baseline JPEG of one colour, made with libjpeg.
ns::Data solidJPEG(int width, int height, Pixel colour)
{
    // jpeg_std_error installs libjpeg's default error handler. jpeg_mem_dest has libjpeg allocate
    // the buffer; it is copied into ns::Data and then released with std::free.
    jpeg_compress_struct info;
    jpeg_error_mgr error;
    info.err = jpeg_std_error(&error);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    // The colour space must be set before jpeg_set_defaults, which picks its settings from it.
    // Quality 95 keeps the decoded colour within the tolerance of 6 used below.
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 95, TRUE);
    jpeg_start_compress(&info, TRUE);
    // Every row is the same colour, so one row is built and written for each scanline;
    // next_scanline counts them.
    std::vector<unsigned char> row;
    for (int x = 0; x < width; ++x)
        row.insert(row.end(), { static_cast<unsigned char>(colour.red), static_cast<unsigned char>(colour.green),
                                  static_cast<unsigned char>(colour.blue) });
    while (info.next_scanline < info.image_height) {
        JSAMPROW rows[] = { row.data() };
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    ns::Data jpeg(buffer, buffer + size);
    std::free(buffer);
    return jpeg;
}

class CanvasTest : public ::testing::Test {
protected:
    // The canvas as written to a PNG file and read back.
    std::unique_ptr<PictureFile> painted(const Canvas& canvas)
    {
        // Every call writes to the same scratch file, so each picture replaces the last. The
        // checks use EXPECT, so a failed write still returns a picture for the caller's checks.
        const std::string path = m_container.scratch() + "/canvas.png";
        EXPECT_TRUE(canvas.writePNG(path));
        auto picture = std::make_unique<PictureFile>(path);
        EXPECT_TRUE(picture->loaded());
        return picture;
    }

    // The dark pixels of the text drawn alone, black on white, at scale 2.
    int inkOfText(const char* text)
    {
        // 60 × 40 points at scale 2 is 120 × 80 pixels, and the count covers all of them.
        Canvas canvas(ui::Size { 60, 40 }, 2);
        canvas.drawText(Rect(0, 0, 60, 40), text, 24, Color::blackColor(), Canvas::Align::Left);
        return painted(canvas)->darkPixels(0, 0, 120, 80);
    }

    testing_support::TempContainer m_container;
};

TEST_F(CanvasTest, PNGHasThePixelSizeAndStartsWhite)
{
    // 20.5 points at scale 2 is 41 pixels.
    Canvas canvas(ui::Size { 20.5, 10 }, 2);
    EXPECT_EQ(canvas.pixelSize(), (ui::Size { 41, 20 }));
    const ns::Data png = canvas.pngData();
    ASSERT_GE(png.size(), 8u);
    // The second byte of a PNG signature is 'P'.
    EXPECT_EQ(png[1], 'P');

    auto picture = painted(canvas);
    EXPECT_EQ(picture->width(), 41);
    EXPECT_EQ(picture->height(), 20);
    // inkBounds gives left, top, then right and bottom just past the last inked pixel; with no
    // ink, the right bound is -1.
    EXPECT_EQ(picture->inkBounds()[2], -1) << "the canvas starts all white";
    EXPECT_EQ(ns::readFile(m_container.scratch() + "/canvas.png"), png);

    EXPECT_FALSE(canvas.writePNG(m_container.scratch() + "/no/such/folder/canvas.png"));
    EXPECT_EQ(Canvas(ui::Size { 3, 4 }, 0).pixelSize(), (ui::Size { 3, 4 })) << "a scale of 0 paints at 1";
    // A size of zero or less is painted as a single pixel.
    EXPECT_EQ(Canvas(ui::Size { 0, -4 }, 2).pixelSize(), (ui::Size { 1, 1 }));
}

TEST_F(CanvasTest, SizeBeyondWhatCanBeMadePaintsNothingAndWritesNoPNG)
{
    // 200000 pixels a side is more than the canvas makes. The fills and the text must then paint
    // nothing and fail nowhere, and the PNG is empty.
    Canvas canvas(ui::Size { 100000, 100000 }, 2);
    canvas.fillRect(Rect(0, 0, 10, 10), Color::redColor());
    canvas.drawText(Rect(0, 0, 100, 20), "星澜", 12, Color::blackColor(), Canvas::Align::Left);
    EXPECT_TRUE(canvas.pngData().empty());
    EXPECT_FALSE(canvas.writePNG(m_container.scratch() + "/huge.png"));
}

TEST_F(CanvasTest, FilledRectangleCoversItsPixelsAtTheScale)
{
    Canvas canvas(ui::Size { 20, 20 }, 2);
    // At scale 2, points 2..6 by 3..8 are pixels 4..12 by 6..16. That is why (11, 15) is red and
    // (12, 10) and (8, 16) are white.
    canvas.fillRect(Rect(2, 3, 4, 5), Color::fromRGB255(200, 10, 20));
    // Half-transparent blue over white blends to about (127, 127, 255).
    canvas.fillRect(Rect(10, 10, 5, 5), Color(0, 0, 1, 0.5));
    auto picture = painted(canvas);
    EXPECT_EQ(picture->inkBounds(), (std::array<int, 4> { 4, 6, 30, 30 }));
    EXPECT_EQ(picture->at(4, 6), (Pixel { 200, 10, 20 }));
    EXPECT_EQ(picture->at(11, 15), (Pixel { 200, 10, 20 }));
    EXPECT_EQ(picture->at(12, 10), kWhite);
    EXPECT_EQ(picture->at(8, 16), kWhite);
    EXPECT_TRUE(picture->at(25, 25).isNear(Pixel { 127, 127, 255 }, 1)) << picture->at(25, 25);
}

TEST_F(CanvasTest, StrokeLiesInsideTheRectangleAndRoundedCornersStayWhite)
{
    // Points 1..11 at scale 2 are pixels 2..22. A 1-point stroke is 2 pixels wide, drawn inside
    // that span.
    Canvas canvas(ui::Size { 40, 20 }, 2);
    canvas.strokeRect(Rect(1, 1, 10, 10), Color::blackColor(), 1);
    // Radius 8 at scale 2 clears the corner pixel (40, 0), while the middle (60, 20) and the
    // middle of the left edge (40, 20) are filled.
    canvas.fillRoundedRect(Rect(20, 0, 20, 20), 8, Color::blackColor());
    auto picture = painted(canvas);
    EXPECT_EQ(picture->at(2, 2), (Pixel { 0, 0, 0 }));
    EXPECT_EQ(picture->at(21, 21), (Pixel { 0, 0, 0 }));
    EXPECT_EQ(picture->at(1, 1), kWhite) << "the border stays inside";
    EXPECT_EQ(picture->at(22, 22), kWhite) << "the inside stays unpainted";
    EXPECT_EQ(picture->at(40, 0), kWhite) << "the corner is cut";
    EXPECT_EQ(picture->at(60, 20), (Pixel { 0, 0, 0 }));
    EXPECT_EQ(picture->at(40, 20), (Pixel { 0, 0, 0 }));
}

TEST_F(CanvasTest, ChineseTextInksItsRectangleOnly)
{
    // The text rectangle is pixels 40..280 by 60..120, and all ink must fall within it.
    Canvas canvas(ui::Size { 200, 100 }, 2);
    canvas.drawText(Rect(20, 30, 120, 30), "星澜视界 精彩视频", 16, Color::blackColor(), Canvas::Align::Left);
    auto picture = painted(canvas);
    EXPECT_GT(picture->darkPixels(40, 60, 280, 120), 300);
    const auto ink = picture->inkBounds();
    EXPECT_GE(ink[0], 40);
    EXPECT_GE(ink[1], 60);
    EXPECT_LE(ink[2], 280);
    EXPECT_LE(ink[3], 120);
}

TEST_F(CanvasTest, ChineseGlyphsComeFromARealFont)
{
    // Boxes for missing glyphs would ink alike; the real glyphs differ many times over.
    EXPECT_GT(inkOfText("龘"), 4 * inkOfText("一"));
}

TEST_F(CanvasTest, OneLineIsCentredAndAlignedAcross)
{
    struct Case {
        Canvas::Align align;
        int expectedLeft, expectedRight; // ink edges in pixels, within a few pixels
    };
    // -1 means that edge is not checked. The rectangle is pixels 20..380 by 20..180, so its middle
    // is at x 200 and y 100.
    for (const Case& c : { Case { Canvas::Align::Left, 20, -1 }, Case { Canvas::Align::Right, -1, 380 },
             Case { Canvas::Align::Center, -1, -1 } }) {
        SCOPED_TRACE(static_cast<int>(c.align));
        Canvas canvas(ui::Size { 200, 100 }, 2);
        canvas.drawText(Rect(10, 10, 180, 80), "视界", 20, Color::blackColor(), c.align);
        const auto ink = painted(canvas)->inkBounds();
        const int middleY = (ink[1] + ink[3]) / 2;
        EXPECT_NEAR(middleY, 100, 6) << "one line sits in the middle of the height";
        if (c.expectedLeft >= 0) {
            EXPECT_NEAR(ink[0], c.expectedLeft, 6);
        }
        if (c.expectedRight >= 0) {
            EXPECT_NEAR(ink[2], c.expectedRight, 6);
        }
        if (c.align == Canvas::Align::Center) {
            EXPECT_NEAR((ink[0] + ink[2]) / 2, 200, 6);
        }
    }
}

// A line sized by the platform's metrics (digits at 0.55 of the size, "…" as narrow as a letter) but wider
// in the real font is what its view chose to show: it is drawn whole, not cut again, and inside its
// rectangle, whatever the alignment, so that nothing of it is lost where the view clips (the first letters of
// a centred name in a strip that clips at its left edge); a line too wide by the metrics too is still cut at
// its edge.
TEST_F(CanvasTest, ALineThatFitsByTheMetricsIsDrawnWholeInsideItsRectangle)
{
    struct Case {
        const char* text;
        double fontSize;
        bool bold;
        Canvas::Align align;
    };
    const Case cases[] = {
        { "2012", 20, true, Canvas::Align::Center },
        { "App 1001\u2026", 12, false, Canvas::Align::Center },
        { "App 1001\u2026", 12, false, Canvas::Align::Left },
        { "App 1001\u2026", 12, false, Canvas::Align::Right },
        { "WMWMWM", 15, true, Canvas::Align::Center },
        { "星澜 2012\u2026", 13, false, Canvas::Align::Center },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        SCOPED_TRACE(static_cast<int>(c.align));
        // The rectangle has exactly the width the metrics give and is centred on 100 points. Any
        // ink past its edges means the real font was drawn wider than the rectangle.
        const double width = ui::TextMetrics::widthOfLine(c.text, c.fontSize);
        const Rect rect(100 - width / 2, 30, width, c.fontSize * 1.2);
        Canvas canvas(ui::Size { 200, 100 }, 2);
        canvas.drawText(rect, c.text, c.fontSize, Color::blackColor(), c.align, c.bold);
        auto picture = painted(canvas);
        const auto ink = picture->inkBounds();
        EXPECT_GE(ink[0], static_cast<int>(2 * rect.minX())) << "nothing left of the rectangle";
        EXPECT_LE(ink[2], static_cast<int>(std::ceil(2 * rect.maxX()))) << "nothing right of it";
        EXPECT_GT(ink[2] - ink[0], 2 * width * 0.85) << "the line fills its rectangle";
        // Whole, not shortened to an ellipsis: the last quarter holds more than the ellipsis's dots.
        const int quarter = ink[2] - (ink[2] - ink[0]) / 4;
        if (std::string_view(c.text).ends_with("2")) {
            EXPECT_GT(picture->darkPixels(quarter, 0, ink[2], 200), 2 * c.fontSize) << "the last digit";
        }
    }

    // A lone glyph far wider than its metrics (a close button's "×") is drawn, not replaced by "…", whose
    // dots would leave ink only a few pixels high.
    const double crossWidth = ui::TextMetrics::widthOfLine("×", 15);
    Canvas cross(ui::Size { 100, 100 }, 2);
    cross.drawText(Rect(50 - crossWidth / 2, 30, crossWidth, 30), "×", 15, Color::blackColor(), Canvas::Align::Center, false);
    const auto crossInk = painted(cross)->inkBounds();
    // An ellipsis's dots would ink only a few pixels high. The cross must reach over a quarter of
    // its 15-point size, which is 7.5 pixels.
    EXPECT_GT(crossInk[3] - crossInk[1], 2 * 15 * 0.25);
    EXPECT_GE(crossInk[0], static_cast<int>(2 * (50 - crossWidth / 2)));

    Canvas cut(ui::Size { 200, 100 }, 2);
    // Eight digits at 0.55 × 20 = 11 points each need 88 points but have 40, so even by the
    // metrics the line is too wide and is cut at 60 points, which is 120 pixels.
    cut.drawText(Rect(20, 30, 40, 40), "20122013", 20, Color::blackColor(), Canvas::Align::Left, true);
    EXPECT_LE(painted(cut)->inkBounds()[2], 2 * 60);
}

TEST_F(CanvasTest, LongTextWrapsFromTheTopWithinItsLineLimit)
{
    const char* text = "星澜视界为你带来最新最热的电影电视剧综艺动漫，每天更新，精彩不断，一起来看吧";
    struct Case {
        int maxLines;
        double rectHeight;
        int lowestInkY; // in pixels: the text ends above this
    };
    // At 10 points a line is about 15 points high.
    for (const Case& c : { Case { 0, 200, 2 * 60 }, Case { 2, 200, 2 * 32 }, Case { 1, 17, 2 * 17 },
             Case { 0, 32, 2 * 32 } }) {
        SCOPED_TRACE(c.maxLines);
        SCOPED_TRACE(c.rectHeight);
        Canvas canvas(ui::Size { 100, 200 }, 2);
        canvas.drawText(Rect(0, 0, 100, c.rectHeight), text, 10, Color::blackColor(), Canvas::Align::Left, false,
            c.maxLines);
        const auto ink = painted(canvas)->inkBounds();
        EXPECT_LT(ink[1], 2 * 5) << "the text starts at the top";
        EXPECT_LE(ink[3], c.lowestInkY);
        // The lowest ink must lie within 17 points of the limit, so the last line allowed really
        // holds text.
        EXPECT_GT(ink[3], c.lowestInkY - 2 * 17) << "the last line allowed is used";
    }
}

TEST_F(CanvasTest, BytesThatAreNotUTF8StillDraw)
{
    Canvas canvas(ui::Size { 100, 30 }, 1);
    // The explicit length of 4 keeps both invalid bytes, and "ab" at least must ink.
    canvas.drawText(Rect(0, 0, 100, 30), std::string_view("ab\xff\xfe", 4), 12, Color::blackColor(),
        Canvas::Align::Left, true);
    EXPECT_GT(painted(canvas)->darkPixels(0, 0, 100, 30), 10);
}

TEST_F(CanvasTest, ImagesPaintTheirPixels)
{
    const ns::Data png = ui::PNGWriter::opaque(4, 4, 0, 200, 0);
    struct Case {
        const char* name;
        ns::Ref<ui::Image> image;
        Pixel expected;
        int tolerance;
    };
    // A 2x image still fills the rectangle in points. JPEG gets a tolerance of 6 because its
    // compression is lossy.
    const Case cases[] = {
        { "PNG", ui::Image::imageWithData(png), Pixel { 0, 200, 0 }, 0 },
        { "PNG @2x", ui::Image::imageWithData(png, 2), Pixel { 0, 200, 0 }, 0 },
        { "JPEG", ui::Image::imageWithData(solidJPEG(16, 16, Pixel { 200, 30, 30 })), Pixel { 200, 30, 30 }, 6 },
        { "one colour", ui::Image::imageWithColor(Color::blueColor()), Pixel { 0, 0, 255 }, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.image);
        Canvas canvas(ui::Size { 40, 40 }, 2);
        canvas.drawImage(Rect(10, 10, 20, 15), *c.image);
        auto picture = painted(canvas);
        // Pixels 20..60 by 20..50 are the rectangle at scale 2; the points are its first pixel,
        // its last pixel and its middle.
        for (const auto& [x, y] : { std::pair { 20, 20 }, std::pair { 59, 49 }, std::pair { 40, 35 } })
            EXPECT_TRUE(picture->at(x, y).isNear(c.expected, c.tolerance)) << x << "," << y << " " << picture->at(x, y);
        EXPECT_EQ(picture->inkBounds(), (std::array<int, 4> { 20, 20, 60, 50 })) << "scaled into the rectangle";
    }
}

TEST_F(CanvasTest, PatternColourTilesItsImage)
{
    Canvas canvas(ui::Size { 30, 30 }, 2);
    // A 4 × 4 tile repeated over the whole 60 × 60 pixel canvas, checked at the first and last
    // pixel.
    canvas.fillRect(Rect(0, 0, 30, 30), Color::withPatternImage(ui::Image::imageWithData(ui::PNGWriter::opaque(4, 4, 0, 200, 0))));
    auto picture = painted(canvas);
    EXPECT_EQ(picture->at(0, 0), (Pixel { 0, 200, 0 }));
    EXPECT_EQ(picture->at(59, 59), (Pixel { 0, 200, 0 }));
}

// An image made by drawing into an image context: red over blue halves, with a clear strip on the right.
ns::Ref<ui::Image> drawnRedOverBlue()
{
    // Columns 15..20 are never filled, so they stay clear. The image is taken before the context
    // ends.
    ui::GraphicsBeginImageContext(ui::Size { 20, 10 });
    ui::GraphicsContext::current()->fillRect(Color::redColor(), Rect(0, 0, 15, 5));
    ui::GraphicsContext::current()->fillRect(Color::blueColor(), Rect(0, 5, 15, 5));
    auto image = ui::GraphicsGetImageFromCurrentImageContext();
    ui::GraphicsEndImageContext();
    return image;
}

// What an image context recorded has real pixels: the picture of an image made by drawing is what was drawn
// (over transparency where nothing was), as an image and as the tile of a pattern colour, which starts at
// the corner of what it paints (a gradient made for a text lies over that text).
TEST_F(CanvasTest, ImagesMadeByDrawingPaintWhatTheyRecorded)
{
    const auto image = drawnRedOverBlue();
    ASSERT_TRUE(image && image->isDrawn());
    {
        SCOPED_TRACE("the image, scaled into its rectangle");
        Canvas canvas(ui::Size { 60, 40 }, 2);
        // Stretched to 40 × 20 points, the 15-point painted width becomes 30 points, so red and
        // blue end at pixel 80 and the clear strip shows white beyond it.
        canvas.drawImage(Rect(10, 10, 40, 20), *image);
        auto picture = painted(canvas);
        EXPECT_EQ(picture->at(22, 22), (Pixel { 255, 0, 0 }));
        EXPECT_EQ(picture->at(70, 38), (Pixel { 255, 0, 0 }));
        EXPECT_EQ(picture->at(22, 42), (Pixel { 0, 0, 255 }));
        EXPECT_EQ(picture->at(70, 58), (Pixel { 0, 0, 255 }));
        EXPECT_EQ(picture->at(90, 30), kWhite) << "where nothing was drawn the ground shows";
        EXPECT_EQ(picture->inkBounds(), (std::array<int, 4> { 20, 20, 80, 60 }));
    }
    {
        SCOPED_TRACE("a pattern colour of it, from the corner of the rectangle");
        Canvas canvas(ui::Size { 60, 40 }, 2);
        // The tile starts at (7, 3) points. Red covers rows 3..8, which are pixels 6..16; blue
        // covers 8..13, which are pixels 16..26. At x 25 points the tile column is 18, which lies
        // in the clear strip.
        canvas.fillRect(Rect(7, 3, 20, 10), Color::withPatternImage(image));
        auto picture = painted(canvas);
        EXPECT_EQ(picture->at(15, 7), (Pixel { 255, 0, 0 }));
        EXPECT_EQ(picture->at(15, 17), (Pixel { 0, 0, 255 }));
        EXPECT_EQ(picture->at(50, 7), kWhite);
    }
    {
        SCOPED_TRACE("text in a pattern colour of it");
        Canvas canvas(ui::Size { 60, 40 }, 2);
        canvas.drawText(Rect(0, 10, 20, 10), "田田", 10, Color::withPatternImage(image), Canvas::Align::Left);
        auto picture = painted(canvas);
        int red = 0;
        int blue = 0;
        // Counts only clearly red and clearly blue pixels across the text's rows, 10..20 points,
        // so antialiased edges are not counted.
        for (int y = 20; y < 40; ++y)
            for (int x = 0; x < 40; ++x) {
                const Pixel pixel = picture->at(x, y);
                red += pixel.red > 200 && pixel.green < 60 && pixel.blue < 60;
                blue += pixel.blue > 200 && pixel.red < 60 && pixel.green < 60;
            }
        EXPECT_GT(red, 20) << "the top of the text";
        EXPECT_GT(blue, 20) << "its bottom";
    }
}

class CanvasPlaceholderTest : public CanvasTest {
protected:
    // The base class is built first, so m_container's scratch folder exists when the bundle is
    // made there. The named image cache is purged on both sides, so a lookup never sees an image
    // from another test.
    CanvasPlaceholderTest()
        : m_bundle(m_container.scratch(), ns::Dictionary { { "CFBundleIdentifier", "test.canvas" } })
    {
        ui::Image::purgeNamedImageCache();
        // A manifest entry giving only a size, with no pixels, for poster_default.
        const ns::Dictionary manifest { { "poster_default", ns::Dictionary { { "width", 60 }, { "height", 40 } } } };
        const auto plist = ns::PropertyList::write(ns::Value(manifest), ns::PropertyList::Format::Xml);
        m_bundle.addFile("images.plist", std::string(plist->begin(), plist->end()));
    }
    ~CanvasPlaceholderTest() override { ui::Image::purgeNamedImageCache(); }

    testing_support::TestBundle m_bundle;
};

TEST_F(CanvasPlaceholderTest, ImageWithoutPixelsIsALightBoxWithItsName)
{
    // A valid PNG truncated to 40 bytes.
    ns::Data cutPNG = ui::PNGWriter::opaque(8, 8, 0, 0, 0);
    cutPNG.resize(40);
    const unsigned char jpegHeaderOnly[] = { 0xFF, 0xD8, 0xFF, 0xC0, 0x00, 0x0B, 0x08, 0x00, 8, 0x00, 8, 0x01, 0x01,
        0x11, 0x00, 0xFF, 0xD9 };
    struct Case {
        const char* name;
        ns::Ref<ui::Image> image;
        bool showsName;
    };
    const Case cases[] = {
        { "manifest entry", ui::Image::imageNamed("poster_default"), true },
        { "headless, nothing drawn", ui::Image::headless(ui::Size { 60, 40 }), false },
        { "PNG cut short", ui::Image::imageWithData(cutPNG), false },
        { "JPEG without scan", ui::Image::imageWithData(ns::Data(std::begin(jpegHeaderOnly), std::end(jpegHeaderOnly))), false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.image);
        Canvas canvas(ui::Size { 100, 60 }, 2);
        canvas.drawImage(Rect(10, 10, 80, 40), *c.image);
        auto picture = painted(canvas);
        // The placeholder fills the whole rectangle, pixels 20..180 by 20..100, with a light grey
        // and a darker border. It inks text only for the manifest entry, whose case says it shows
        // a name.
        EXPECT_EQ(picture->inkBounds(), (std::array<int, 4> { 20, 20, 180, 100 }));
        EXPECT_TRUE(picture->at(24, 24).isNear(Pixel { 230, 230, 230 }, 1)) << picture->at(24, 24);
        EXPECT_TRUE(picture->at(20, 60).isNear(Pixel { 179, 179, 179 }, 1)) << "the border " << picture->at(20, 60);
        EXPECT_EQ(picture->darkPixels(20, 20, 180, 100) > 0, c.showsName);
    }
}

TEST_F(CanvasTest, OpacityGroupLaysItsPaintOnOnceAtTheAlpha)
{
    Canvas canvas(ui::Size { 40, 20 }, 1);
    // Inside the group the two fills overlap on 10..20. Because the group is laid on once at 0.5,
    // the overlap is the same grey as the rest, about 128; two separate half fills would darken it
    // further.
    canvas.pushOpacity(0.5);
    canvas.fillRect(Rect(0, 0, 20, 20), Color::blackColor());
    canvas.fillRect(Rect(10, 0, 20, 20), Color::blackColor());
    canvas.popOpacity();
    auto picture = painted(canvas);
    for (int x : { 5, 15, 25 })
        EXPECT_TRUE(picture->at(x, 10).isNear(Pixel { 128, 128, 128 }, 1)) << x << " " << picture->at(x, 10);
    EXPECT_EQ(picture->at(35, 10), kWhite);
}

TEST_F(CanvasTest, ClipHoldsUntilRestoreAndUnmatchedCallsDoNoHarm)
{
    Canvas canvas(ui::Size { 40, 20 }, 1);
    // A restore and a pop with nothing open must be ignored.
    canvas.restore();
    canvas.popOpacity();
    canvas.save();
    canvas.clip(Rect(0, 0, 10, 20));
    canvas.fillRect(Rect(0, 0, 20, 10), Color::blackColor());
    canvas.restore();
    canvas.pushOpacity(0.5);
    canvas.save();
    canvas.clip(Rect(20, 0, 5, 20));
    canvas.fillRect(Rect(20, 10, 20, 10), Color::blackColor());
    canvas.restore();
    // This restore has no save inside the group to undo, so the group's opacity stays on for the
    // next fill, which comes out grey.
    canvas.restore(); // no save left inside the group
    canvas.fillRect(Rect(30, 10, 10, 10), Color::blackColor());
    canvas.save(); // left open: the pop ends it
    // The pop also ends the save left open inside the group, so the red fill after it is unclipped
    // and at full opacity.
    canvas.popOpacity();
    canvas.fillRect(Rect(0, 15, 5, 5), Color::redColor());
    auto picture = painted(canvas);
    EXPECT_EQ(picture->at(5, 5), (Pixel { 0, 0, 0 }));
    EXPECT_EQ(picture->at(15, 5), kWhite) << "clipped";
    EXPECT_TRUE(picture->at(22, 15).isNear(Pixel { 128, 128, 128 }, 1)) << picture->at(22, 15);
    EXPECT_EQ(picture->at(27, 15), kWhite) << "clipped inside the group";
    EXPECT_TRUE(picture->at(35, 15).isNear(Pixel { 128, 128, 128 }, 1)) << picture->at(35, 15);
    EXPECT_EQ(picture->at(2, 17), (Pixel { 255, 0, 0 })) << "painting goes on after the group";
}

} // namespace
