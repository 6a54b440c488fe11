// Images by name from a bundle of the test's own (real files, "@2x" files and the manifest), from files,
// image contexts and cap insets.

#include "KitFixture.h"

#include "foundation/PropertyList.h"
#include "support/TestBundle.h"
#include "uikit/Drawing.h"
#include "uikit/Image.h"
#include "uikit/PNGWriter.h"

#include <gtest/gtest.h>

namespace {

using ui::Image;
using ui::Size;

// PNG bytes of an opaque picture of the given size, turned into a string for TestBundle::addFile.
std::string pngBytes(std::uint32_t width, std::uint32_t height)
{
    const ns::Data data = ui::PNGWriter::opaque(width, height, 10, 20, 30);
    return std::string(data.begin(), data.end());
}

class ImageNamedTest : public kit_testing::KitFixture {
protected:
    // The base fixture is built first, so container() is ready for the bundle, which lives in its
    // scratch directory.
    ImageNamedTest()
        : bundle(container().scratch(), ns::Dictionary { { "CFBundleIdentifier", "test.images" } })
    {
        // One plain PNG, one picture that exists only as an @2x file, and a JPEG header; the
        // manifest then lists sizes for names that have no file.
        bundle.addFile("tabbar_film.png", pngBytes(64, 49));
        bundle.addFile("logo_default@2x.png", pngBytes(106, 106));
        bundle.addFile("photo.jpg", jpegBytes(30, 40));
        ns::Dictionary manifest {
            { "buttonbar_back", ns::Dictionary { { "width", 60 }, { "height", 30 } } },
            { "loadarrow_iphone.png", ns::Dictionary { { "width", 18.5 }, { "height", 29 } } },
            { "tabbar_film", ns::Dictionary { { "width", 1 }, { "height", 1 } } }, // the file wins
            { "broken", ns::Dictionary { { "width", "wide" }, { "height", 30 } } },
            { "negative", ns::Dictionary { { "width", -5 }, { "height", 30 } } },
            { "flat", ns::Value(7) },
        };
        // The manifest goes into images.plist as an XML property list, the file whose sizes the
        // headless cases below expect.
        const auto plist = ns::PropertyList::write(ns::Value(manifest), ns::PropertyList::Format::Xml);
        bundle.addFile("images.plist", std::string(plist->begin(), plist->end()));
    }

    // The smallest JPEG header that carries a size: start of image, then a baseline frame header.
    static std::string jpegBytes(std::uint8_t width, std::uint8_t height)
    {
        const unsigned char bytes[] = { 0xFF, 0xD8, 0xFF, 0xC0, 0x00, 0x0B, 0x08, 0x00, height, 0x00, width, 0x01, 0x01,
            0x11, 0x00, 0xFF, 0xD9 };
        return std::string(reinterpret_cast<const char*>(bytes), sizeof bytes);
    }

    testing_support::TestBundle bundle;
};

struct NameCase {
    const char* name;
    Size size;
    double scale;
    Image::Format format;
};

TEST_F(ImageNamedTest, FindsFilesWithAndWithoutExtensionThenTheManifest)
{
    // A name finds its file with or without the extension; manifest names answer with or without
    // ".png" too, as headless images of the listed size at scale 1.
    const NameCase cases[] = {
        { "tabbar_film.png", { 64, 49 }, 1, Image::Format::PNG },
        { "tabbar_film", { 64, 49 }, 1, Image::Format::PNG },
        { "logo_default.png", { 53, 53 }, 2, Image::Format::PNG }, // only the @2x file: half its pixels
        { "logo_default", { 53, 53 }, 2, Image::Format::PNG },
        { "photo.jpg", { 30, 40 }, 1, Image::Format::JPEG },
        { "buttonbar_back", { 60, 30 }, 1, Image::Format::Headless },
        { "buttonbar_back.png", { 60, 30 }, 1, Image::Format::Headless },
        { "loadarrow_iphone.png", { 18.5, 29 }, 1, Image::Format::Headless },
        { "loadarrow_iphone", { 18.5, 29 }, 1, Image::Format::Headless },
    };
    for (const auto& c : cases) {
        auto image = Image::imageNamed(c.name);
        ASSERT_TRUE(image) << c.name;
        EXPECT_EQ(image->size(), c.size) << c.name;
        EXPECT_EQ(image->scale(), c.scale) << c.name;
        EXPECT_EQ(image->format(), c.format) << c.name;
        // name() answers the name exactly as asked, extension or not.
        EXPECT_EQ(image->name(), c.name);
    }
}

TEST_F(ImageNamedTest, UnknownBrokenAndEscapingNamesAnswerNull)
{
    // Names that climb out of the bundle or reach into a subfolder, the manifest file itself, the
    // empty name and each bad manifest entry all answer null.
    for (const char* name : { "missing", "missing.png", "broken", "negative", "flat", "", "../bundle/tabbar_film.png",
             "sub/tabbar_film.png", "..", "images.plist" })
        EXPECT_FALSE(Image::imageNamed(name)) << name;
}

TEST_F(ImageNamedTest, NamedImagesAreCachedFilesAreNot)
{
    auto first = Image::imageNamed("tabbar_film.png");
    // imageNamed hands back the same object for the same name, while imageWithContentsOfFile makes
    // a new one on every call.
    EXPECT_EQ(Image::imageNamed("tabbar_film.png"), first);
    const std::string path = bundle.path() + "/tabbar_film.png";
    auto fromFile = Image::imageWithContentsOfFile(path);
    ASSERT_TRUE(fromFile);
    EXPECT_NE(fromFile, first);
    EXPECT_NE(Image::imageWithContentsOfFile(path), fromFile);
    EXPECT_EQ(fromFile->size(), (Size { 64, 49 }));
    EXPECT_EQ(fromFile->name(), "tabbar_film.png");
    // The cache serves what it has until purged, then reads the bundle again.
    bundle.addFile("tabbar_film.png", pngBytes(10, 10));
    EXPECT_EQ(Image::imageNamed("tabbar_film.png")->size(), (Size { 64, 49 }));
    Image::purgeNamedImageCache();
    EXPECT_EQ(Image::imageNamed("tabbar_film.png")->size(), (Size { 10, 10 }));
}

TEST_F(ImageNamedTest, FilesThatAreNotImagesAnswerNull)
{
    // A .png file whose bytes are no picture answers null by name and by path, as does a path with
    // no file.
    bundle.addFile("notes.png", "not a picture");
    EXPECT_FALSE(Image::imageNamed("notes.png"));
    EXPECT_FALSE(Image::imageWithContentsOfFile(bundle.path() + "/notes.png"));
    EXPECT_FALSE(Image::imageWithContentsOfFile(bundle.path() + "/nothing-here.png"));
}

TEST_F(ImageNamedTest, ImageContextKeepsWhatWasDrawnAndNests)
{
    // With no image context open there is nothing to take an image from.
    EXPECT_FALSE(ui::GraphicsGetImageFromCurrentImageContext());
    ui::GraphicsBeginImageContext({ 50, 20 });
    ui::GraphicsContext::current()->fillRect(ui::Color::redColor(), ui::Rect(0, 0, 50, 20));
    // The second context stacks over the first: drawing now goes into the 5 by 5 one only, and
    // ending it makes the 50 by 20 one current again.
    ui::GraphicsBeginImageContext({ 5, 5 });
    ui::GraphicsContext::current()->drawText("inner", ui::Rect(0, 0, 5, 5));
    auto inner = ui::GraphicsGetImageFromCurrentImageContext();
    ui::GraphicsEndImageContext();
    ui::GraphicsContext::current()->drawText("outer", ui::Rect(0, 0, 50, 20));
    auto outer = ui::GraphicsGetImageFromCurrentImageContext();
    ui::GraphicsEndImageContext();
    EXPECT_EQ(ui::GraphicsContext::current(), nullptr);

    ASSERT_TRUE(inner && outer);
    EXPECT_EQ(inner->size(), (Size { 5, 5 }));
    ASSERT_EQ(inner->drawingRecords().size(), 1u);
    EXPECT_EQ(outer->size(), (Size { 50, 20 }));
    // Two records in the outer image, the fill and "outer", show that the inner context's text
    // never reached it.
    ASSERT_EQ(outer->drawingRecords().size(), 2u);
    EXPECT_EQ(outer->drawingRecords()[0].kind, ui::DrawingRecord::Kind::Fill);
    EXPECT_EQ(outer->drawingRecords()[1].text, "outer");
    // Its PNG form is a transparent picture of its size.
    auto png = ui::ImagePNGRepresentation(outer);
    ASSERT_TRUE(png);
    // Reading the PNG back gives the same 50 by 20 size.
    EXPECT_EQ(Image::imageWithData(*png)->size(), (Size { 50, 20 }));
}

TEST_F(ImageNamedTest, CapsAreKeptOnACopy)
{
    auto bar = Image::imageNamed("buttonbar_back"); // 60 x 30
    // A left cap of 12 on the 60-point image leaves 60 - 12 - 1 = 47 for the right inset, one
    // point in the middle to stretch; a top cap of 0 gives zero top and bottom insets.
    auto stretched = bar->stretchableImageWithLeftCapWidth(12, 0);
    EXPECT_EQ(stretched->leftCapWidth(), 12);
    EXPECT_EQ(stretched->capInsets(), (ui::EdgeInsets { 0, 12, 0, 47 }));
    EXPECT_EQ(stretched->size(), bar->size());
    EXPECT_EQ(stretched->name(), "buttonbar_back");
    // The source image keeps its own caps; only the copy carries the new ones.
    EXPECT_EQ(bar->leftCapWidth(), 0);
    auto resizable = bar->resizableImageWithCapInsets({ 1, 2, 3, 4 });
    EXPECT_EQ(resizable->capInsets(), (ui::EdgeInsets { 1, 2, 3, 4 }));
}

} // namespace
