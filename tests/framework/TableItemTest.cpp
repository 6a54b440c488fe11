// Row items through the keyed archiver: each field comes back, an unset URL stays unset (not empty), and
// what is not archived (pictures, user info, actions) comes back absent.

#include "foundation/KeyedArchiver.h"
#include "foundation/KeyedUnarchiver.h"
#include "framework/TableCaptionItem.h"
#include "framework/TableMessageItem.h"
#include "framework/TableSubtitleItem.h"
#include "uikit/Image.h"

#include <gtest/gtest.h>

namespace framework_tests {
namespace {

// Registers the item classes, archives the item as the root value and unarchives it as T. A failed
// archive records a test failure and returns null, which each caller checks with ASSERT_NE before
// reading fields.
template <class T>
ns::Ref<T> roundTrip(const ns::Ref<T>& item)
{
    fw::TableItem::registerCodingClasses();
    auto data = ns::KeyedArchiver::archivedDataWithRootObject(ns::Value(item));
    EXPECT_TRUE(data);
    if (!data)
        return nullptr;
    // The template keyword is needed because the unarchived value's type depends on T.
    return ns::KeyedUnarchiver::unarchiveObjectWithData(*data).template asObject<T>();
}

TEST(TableItemTest, FieldsSurviveArchivingAndUnsetStaysUnset)
{
    // The URLs are passed as std::string, so they are set values; the accessory URL is not given.
    auto subtitle = fw::TableSubtitleItem::itemWithText("title", "sub", std::string("http://127.0.0.1/a.png"), std::string("tt://detail"));
    subtitle->defaultImage = ui::Image::imageWithColor(ui::Color::redColor());
    subtitle->userInfo = ns::alloc<ns::Object>();
    auto back = roundTrip(subtitle);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->text, "title");
    EXPECT_EQ(back->subtitle, "sub");
    EXPECT_EQ(back->imageURL, std::optional<std::string>("http://127.0.0.1/a.png"));
    EXPECT_EQ(back->URL, std::optional<std::string>("tt://detail"));
    // Unset optionals come back unset, and the picture and user info, set above, come back null.
    EXPECT_FALSE(back->accessoryURL);
    EXPECT_EQ(back->defaultImage, nullptr);
    EXPECT_EQ(back->userInfo, nullptr);

    auto caption = fw::TableCaptionItem::itemWithText("value", "name", std::string(""));
    auto captionBack = roundTrip(caption);
    ASSERT_NE(captionBack, nullptr);
    EXPECT_EQ(captionBack->caption, "name");
    // An empty URL comes back set and empty, unlike an unset one, yet hasURL still reports no
    // link.
    EXPECT_EQ(captionBack->URL, std::optional<std::string>(""));
    EXPECT_FALSE(captionBack->hasURL());

    auto message = fw::TableMessageItem::itemWithTitle("who", "what", "text", ns::Date { 1700000000 });
    auto messageBack = roundTrip(message);
    ASSERT_NE(messageBack, nullptr);
    EXPECT_EQ(messageBack->title, "who");
    // The date is kept to the second, 1700000000 before and after.
    EXPECT_EQ(messageBack->timestamp, std::optional<ns::Date>(ns::Date { 1700000000 }));
    EXPECT_FALSE(messageBack->imageURL);
}

} // namespace
} // namespace framework_tests
