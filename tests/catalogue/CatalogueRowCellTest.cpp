// The catalogue's three row cells: where each part lies for an item that has it and that it lacks, how much
// of the star strip a rating fills (and that a reused cell never keeps the previous row's stars), the row
// background that follows the item's flag, and the items through the keyed archiver.

#include "catalogue/CatalogueRowCoding.h"
#include "catalogue/TableSearchImageItem.h"
#include "catalogue/TableSearchImageItemCell.h"
#include "catalogue/TableStarImageItem.h"
#include "catalogue/TableStarImageItemCell.h"
#include "catalogue/TableSubImageItem.h"
#include "catalogue/TableSubImageItemCell.h"
#include "foundation/KeyedArchiver.h"
#include "foundation/KeyedUnarchiver.h"
#include "framework/ImageView.h"
#include "support/MainLoopFixture.h"
#include "uikit/Image.h"
#include "uikit/ImageView.h"
#include "uikit/Label.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace catalogue_tests {
namespace {

class CatalogueRowCellTest : public testing_support::MainLoopFixture { };

// A plain gray picture of the given size; the expected frames of status, indicator and strips
// below match the sizes passed here.
ns::Ref<ui::Image> rowCellPicture(double width, double height)
{
    return ui::Image::imageWithColor(ui::Color::grayColor(), ui::Size { width, height });
}

// What a row item may carry, for any of the three kinds.
struct RowCellFields {
    // The defaults describe a row with only a title: every other text unset and every picture
    // absent.
    std::string title = "片名";
    std::optional<std::string> subdescription;
    std::optional<std::string> subprice;
    std::optional<std::string> subcategory;
    // Each with… flag decides whether makeRowCellItem creates the matching picture; withStars
    // creates both strips.
    bool withStatus = false;
    bool withIndicator = false;
    std::optional<std::string> subrating;
    bool withStars = false;
    bool usedarkbackground = false;
    std::optional<std::string> imageURL;
    bool withDefaultImage = false;
    std::optional<std::string> URL;
};

// Every part present: all texts, all pictures, rating "0.8" and a link, but no imageURL and the
// background flag left false.
RowCellFields rowCellFullFields()
{
    RowCellFields fields;
    fields.subdescription = "主演: 某人";
    fields.subprice = "9";
    fields.subcategory = "2012";
    fields.withStatus = true;
    fields.withIndicator = true;
    fields.subrating = "0.8";
    fields.withStars = true;
    fields.withDefaultImage = true;
    fields.URL = "tt://playerDetailView";
    return fields;
}

enum class RowCellKind { Star, Episode, Search };

// Builds one of the three item kinds from the same fields; the search item takes only title,
// indicator, rating, strips, imageURL, thumbnail and link, so the other fields have no effect on
// it.
ns::Ref<fw::TableTextItem> makeRowCellItem(RowCellKind kind, const RowCellFields& f)
{
    auto status = f.withStatus ? rowCellPicture(40, 45) : nullptr;
    auto indicator = f.withIndicator ? rowCellPicture(10, 11) : nullptr;
    auto fore = f.withStars ? rowCellPicture(84, 25) : nullptr;
    auto back = f.withStars ? rowCellPicture(84, 25) : nullptr;
    auto thumbnail = f.withDefaultImage ? rowCellPicture(61, 63) : nullptr;
    switch (kind) {
    case RowCellKind::Star:
        return TableStarImageItem::itemWithText(f.title, f.subdescription, f.subprice, false, f.subcategory, status, indicator,
            f.subrating, fore, back, f.usedarkbackground, f.imageURL, thumbnail, nullptr, f.URL, std::nullopt);
    case RowCellKind::Episode:
        return TableSubImageItem::itemWithText(f.title, f.subdescription, f.subprice, false, f.subcategory, status, indicator,
            f.subrating, fore, back, f.usedarkbackground, f.imageURL, thumbnail, nullptr, f.URL, std::nullopt);
    case RowCellKind::Search:
        return TableSearchImageItem::itemWithText(f.title, indicator, f.subrating, fore, back, f.imageURL, thumbnail, nullptr, f.URL);
    }
    // Reached only for a value outside the three kinds.
    return nullptr;
}

// Every cell is started with the Default style and the reuse identifier "row"; the star and
// episode cells still report Value2 afterwards, as the indicator test checks.
ns::Ref<TableRatedImageItemCell> makeRowCell(RowCellKind kind)
{
    ns::Ref<TableRatedImageItemCell> cell;
    switch (kind) {
    case RowCellKind::Star:
        cell = ns::alloc<TableStarImageItemCell>();
        break;
    case RowCellKind::Episode:
        cell = ns::alloc<TableSubImageItemCell>();
        break;
    case RowCellKind::Search:
        cell = ns::alloc<TableSearchImageItemCell>();
        break;
    }
    cell->initWithStyle(ui::TableViewCellStyle::Default, "row");
    return cell;
}

// Binds and lays the cell out as a 320-point row of its own height.
void showRowCell(const ns::Ref<TableRatedImageItemCell>& cell, const ns::Ref<ns::Object>& item)
{
    cell->setObject(item);
    // The height comes from the cell for this item, 81 or 53 points, so layout runs on the height
    // a table would give the row.
    cell->setFrame(ui::Rect(0, 0, 320, cell->rowHeightForObject(nullptr, item)));
    cell->layoutSubviews();
}

// The frame of each part that is there, by name.
std::map<std::string, ui::Rect> rowCellPartFrames(const ns::Ref<TableRatedImageItemCell>& cell)
{
    // Reading a part through its getter may create it; the frame test relies on this and lays the
    // cell out again afterwards.
    std::map<std::string, ui::Rect> frames;
    frames["thumbnail"] = cell->imageView2()->frame();
    frames["title"] = cell->textLabel()->frame();
    frames["indicator"] = cell->imageindicatorView()->frame();
    frames["fore"] = cell->imagestarforeView()->frame();
    frames["back"] = cell->imagestarbackView()->frame();
    // Only detail cells have the status view and the three extra labels, so a cell of another kind
    // has no entries for them.
    if (auto detail = std::dynamic_pointer_cast<TableRatedDetailItemCell>(cell)) {
        frames["status"] = detail->imagestatusView()->frame();
        frames["subdescription"] = detail->subdescriptionLabel()->frame();
        frames["subprice"] = detail->subpriceLabel()->frame();
        frames["subcategory"] = detail->subcategoryLabel()->frame();
    }
    return frames;
}

TEST_F(CatalogueRowCellTest, EachPartLiesAtItsFrameWhenTheItemHasItAndAtZeroOtherwise)
{
    struct Case {
        const char* name;
        RowCellKind kind;
        RowCellFields fields;
        std::map<std::string, ui::Rect> expected;
    };
    // A default rect, all four values zero, is the frame a missing part must have.
    const ui::Rect zero;
    RowCellFields titleOnly;
    RowCellFields addressWithoutPlaceholder;
    addressWithoutPlaceholder.imageURL = "http://127.0.0.1:9/poster.jpg";
    // Full fields with an empty title: the title's frame must be zero while the thumbnail keeps
    // its place.
    RowCellFields noTitle = rowCellFullFields();
    noTitle.title.clear();
    // Frames are x, y, width, height; in the full star row the title, subdescription and strips
    // start at x 80, nine points past the thumbnail's right edge (10 + 61 = 71), and the episode
    // row moves them to 90 beside its 79 by 69 thumbnail.
    const std::vector<Case> cases {
        { "star row, everything", RowCellKind::Star, rowCellFullFields(),
            { { "status", { 0, 0, 40, 45 } }, { "thumbnail", { 10, 10, 61, 63 } }, { "title", { 80, 10, 200, 20 } },
                { "subdescription", { 80, 34, 200, 15 } }, { "subprice", { 280, 34, 5, 15 } }, { "indicator", { 290, 37, 10, 11 } },
                { "subcategory", { 180, 56, 105, 15 } }, { "fore", { 80, 53, 84, 25 } }, { "back", { 80, 53, 84, 25 } } } },
        { "episode row, everything", RowCellKind::Episode, rowCellFullFields(),
            { { "status", { 0, 0, 40, 45 } }, { "thumbnail", { 4, 6, 79, 69 } }, { "title", { 90, 10, 200, 20 } },
                { "subdescription", { 90, 34, 200, 15 } }, { "subprice", { 290, 34, 5, 15 } }, { "indicator", { 300, 37, 10, 11 } },
                { "subcategory", { 190, 56, 105, 15 } }, { "fore", { 90, 53, 84, 25 } }, { "back", { 90, 53, 84, 25 } } } },
        { "search row, everything", RowCellKind::Search, rowCellFullFields(),
            { { "thumbnail", { 5, 5, 33, 33 } }, { "title", { 43, 8, 140, 27 } }, { "fore", { 190, 12, 84, 25 } },
                { "back", { 190, 12, 84, 25 } }, { "indicator", { 290, 17, 10, 11 } } } },
        { "star row, title only", RowCellKind::Star, titleOnly,
            { { "status", zero }, { "thumbnail", zero }, { "title", { 80, 10, 200, 20 } }, { "subdescription", zero },
                { "subprice", zero }, { "indicator", zero }, { "subcategory", zero }, { "fore", zero }, { "back", zero } } },
        { "search row, title only", RowCellKind::Search, titleOnly,
            { { "thumbnail", zero }, { "title", { 43, 8, 140, 27 } }, { "fore", zero }, { "back", zero }, { "indicator", zero } } },
        // The image loads, but without a placeholder no thumbnail is laid out.
        { "star row, address without placeholder", RowCellKind::Star, addressWithoutPlaceholder, { { "thumbnail", zero } } },
        { "search row, address without placeholder", RowCellKind::Search, addressWithoutPlaceholder, { { "thumbnail", zero } } },
        { "episode row, no title", RowCellKind::Episode, noTitle, { { "title", zero }, { "thumbnail", { 4, 6, 79, 69 } } } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto cell = makeRowCell(c.kind);
        showRowCell(cell, makeRowCellItem(c.kind, c.fields));
        // Reading the frames makes the parts that were never needed; a second layout places them too.
        rowCellPartFrames(cell);
        cell->layoutSubviews();
        const auto frames = rowCellPartFrames(cell);
        // Only the parts a case lists are checked, so the address cases look at the thumbnail
        // alone.
        for (const auto& [part, rect] : c.expected) {
            SCOPED_TRACE(part);
            EXPECT_EQ(frames.at(part), rect);
        }
    }
}

TEST_F(CatalogueRowCellTest, RowsAreAsTallAsTheirKindWhateverTheItem)
{
    // Height depends only on the cell kind: a title-only item and a full item must give the same
    // height.
    const std::vector<std::pair<RowCellKind, double>> cases {
        { RowCellKind::Star, 81 },
        { RowCellKind::Episode, 81 },
        { RowCellKind::Search, 53 },
    };
    for (const auto& [kind, height] : cases) {
        auto cell = makeRowCell(kind);
        EXPECT_EQ(cell->rowHeightForObject(nullptr, makeRowCellItem(kind, {})), height);
        EXPECT_EQ(cell->rowHeightForObject(nullptr, makeRowCellItem(kind, rowCellFullFields())), height);
    }
}

TEST_F(CatalogueRowCellTest, TheRatingFillsItsFractionOfTheStripAndNothingWhenAReusedRowHasNone)
{
    struct Case {
        std::optional<std::string> previousRating; // what the reused cell showed before; none for a new cell
        std::optional<std::string> rating;
        // How many points of the 84-point filled strip stay visible after clipping.
        double filledWidth;
    };
    // The width is the rating times 84, held to the strip: "0.5" gives 42, "0.25" gives 21, "2.5"
    // would give 210 but stops at 84, and "4.5分" also gives 84; a missing or empty rating gives 0.
    const std::vector<Case> cases {
        { std::nullopt, "0.5", 42 },
        { std::nullopt, "1", 84 },
        { std::nullopt, "2.5", 84 },
        { std::nullopt, "0", 0 },
        { std::nullopt, "不是数字", 0 },
        { std::nullopt, "4.5分", 84 },
        { "0.5", std::nullopt, 0 },
        { "1", std::string(""), 0 },
        { "1", "0.25", 21 },
    };
    for (RowCellKind kind : { RowCellKind::Star, RowCellKind::Episode, RowCellKind::Search }) {
        for (const auto& c : cases) {
            SCOPED_TRACE(::testing::Message() << int(kind) << " after " << c.previousRating.value_or("(new)") << ": "
                                              << c.rating.value_or("(none)"));
            auto cell = makeRowCell(kind);
            RowCellFields fields;
            fields.withStars = true;
            // For a reused cell, the cell first shows a row with the previous rating and then goes
            // through prepareForReuse, as a table does before handing it to another row.
            if (c.previousRating) {
                fields.subrating = c.previousRating;
                showRowCell(cell, makeRowCellItem(kind, fields));
                cell->prepareForReuse();
            }
            fields.subrating = c.rating;
            showRowCell(cell, makeRowCellItem(kind, fields));
            EXPECT_DOUBLE_EQ(cell->imagestarforeView()->clippedRect().width(), c.filledWidth);
            // Only the filled strip is clipped; the empty strip behind it keeps its full 84-point
            // width whatever the rating.
            EXPECT_DOUBLE_EQ(cell->imagestarbackView()->frame().width(), 84);
        }
    }
}

TEST_F(CatalogueRowCellTest, TheFilledStripLiesAboveTheEmptyOneAndDrawsThroughAStyle)
{
    for (RowCellKind kind : { RowCellKind::Star, RowCellKind::Search }) {
        // A cell that first showed a row with only a filled strip made that view first.
        auto cell = makeRowCell(kind);
        auto item = makeRowCellItem(kind, {});
        auto rated = std::dynamic_pointer_cast<TableRatedImageItem>(item);
        // The item gets a filled strip but no empty one, so this first showing makes the filled
        // view alone; the second row brings both strips.
        rated->substarforeImage = rowCellPicture(84, 25);
        showRowCell(cell, item);
        cell->prepareForReuse();
        // The lambda builds fields for a row with both strips and rating "0.5".
        showRowCell(cell, makeRowCellItem(kind, [] { RowCellFields f; f.withStars = true; f.subrating = "0.5"; return f; }()));

        const auto& order = cell->contentView()->subviews();
        // Index in the content view's subviews; a later view is drawn over earlier ones, so the
        // check means the empty strip lies under the filled one even though the filled view was
        // made first.
        auto position = [&](const ns::Ref<ui::View>& view) { return std::find(order.begin(), order.end(), view) - order.begin(); };
        EXPECT_LT(position(cell->imagestarbackView()), position(cell->imagestarforeView()));
        // The filled strip must carry a style, through which the test's title says it draws.
        EXPECT_NE(cell->imagestarforeView()->style(), nullptr);
    }
}

TEST_F(CatalogueRowCellTest, TheBackgroundFollowsTheFlagAndIsRebuiltOnlyWhenItChanges)
{
    auto cell = std::dynamic_pointer_cast<TableRatedDetailItemCell>(makeRowCell(RowCellKind::Star));
    auto pictureName = [](const ns::Ref<ui::View>& view) {
        auto imageView = std::dynamic_pointer_cast<ui::ImageView>(view);
        return imageView && imageView->image() ? imageView->image()->name() : std::string("(none)");
    };
    // A fresh cell has no background until an item is bound, but its selected background already
    // holds a fixed picture.
    EXPECT_EQ(cell->backgroundView(), nullptr);
    EXPECT_EQ(pictureName(cell->selectedBackgroundView()), "playerobject_tableviewlightcell.png");

    RowCellFields first;
    first.usedarkbackground = true;
    auto firstItem = makeRowCellItem(RowCellKind::Star, first);
    // The item's flag true gives "playerobject_tableviewcell.png", and that background view covers
    // the whole cell.
    cell->setObject(firstItem);
    EXPECT_EQ(pictureName(cell->backgroundView()), "playerobject_tableviewcell.png");
    auto shown = cell->backgroundView();
    EXPECT_EQ(shown->frame(), cell->bounds());

    // The same item again changes nothing, even after the flag was changed by hand.
    cell->setUsedarkbackground(false);
    auto dark = cell->backgroundView();
    cell->setObject(firstItem);
    EXPECT_EQ(cell->backgroundView(), dark);
    EXPECT_FALSE(cell->usedarkbackground());

    RowCellFields second;
    auto secondItem = makeRowCellItem(RowCellKind::Star, second);
    // The second item's flag is false, equal to the cell's now, so the view made by the hand
    // change stays in place.
    cell->setObject(secondItem);
    EXPECT_EQ(pictureName(cell->backgroundView()), "playerobject_tableviewdarkcell.png");
    EXPECT_EQ(cell->backgroundView(), dark) << "the same flag keeps the background it has";

    cell->setObject(firstItem);
    EXPECT_EQ(pictureName(cell->backgroundView()), "playerobject_tableviewcell.png");
    // prepareForReuse resets the flag to false and puts back the picture that goes with false.
    cell->prepareForReuse();
    EXPECT_FALSE(cell->usedarkbackground());
    EXPECT_EQ(pictureName(cell->backgroundView()), "playerobject_tableviewdarkcell.png");
}

TEST_F(CatalogueRowCellTest, AnIndicatorReplacesTheAccessoryAndTheKindsKeepTheirStyles)
{
    for (RowCellKind kind : { RowCellKind::Star, RowCellKind::Episode, RowCellKind::Search }) {
        SCOPED_TRACE(int(kind));
        RowCellFields linked;
        // A row with a link and no indicator gets the disclosure accessory; once the item has an
        // indicator picture, the accessory is None.
        linked.URL = "tt://playerSetObjectView/7";
        auto cell = makeRowCell(kind);
        showRowCell(cell, makeRowCellItem(kind, linked));
        EXPECT_EQ(cell->accessoryType, ui::TableViewCellAccessoryType::DisclosureIndicator);
        linked.withIndicator = true;
        cell = makeRowCell(kind);
        showRowCell(cell, makeRowCellItem(kind, linked));
        EXPECT_EQ(cell->accessoryType, ui::TableViewCellAccessoryType::None);
        // Star and episode cells report Value2 though they were started with Default; the search
        // cell keeps the style it was given.
        EXPECT_EQ(cell->style(), kind == RowCellKind::Search ? ui::TableViewCellStyle::Default : ui::TableViewCellStyle::Value2);
    }
    auto search = ns::alloc<TableSearchImageItemCell>();
    // Started with Subtitle, the search cell keeps that style and has its background picture
    // before any item is bound.
    search->initWithStyle(ui::TableViewCellStyle::Subtitle, "search");
    EXPECT_EQ(search->style(), ui::TableViewCellStyle::Subtitle);
    auto background = std::dynamic_pointer_cast<ui::ImageView>(search->backgroundView());
    ASSERT_NE(background, nullptr);
    ASSERT_NE(background->image(), nullptr);
    EXPECT_EQ(background->image()->name(), "search_tableviewcell.png");
}

TEST_F(CatalogueRowCellTest, ReuseClearsTheTextsAndLoadedPicturesButKeepsPlaceholders)
{
    auto cell = std::dynamic_pointer_cast<TableRatedDetailItemCell>(makeRowCell(RowCellKind::Star));
    auto fields = rowCellFullFields();
    auto item = makeRowCellItem(RowCellKind::Star, fields);
    showRowCell(cell, item);
    // Gives the thumbnail a picture of its own, beside the placeholder from the item, so reuse has
    // a loaded picture to clear.
    cell->imageView2()->setImage(rowCellPicture(61, 63));
    EXPECT_EQ(cell->textLabel()->text(), "片名");
    EXPECT_EQ(cell->subdescriptionLabel()->text(), "主演: 某人");

    cell->prepareForReuse();
    EXPECT_EQ(cell->object(), nullptr);
    EXPECT_EQ(cell->textLabel()->text(), "");
    EXPECT_EQ(cell->subdescriptionLabel()->text(), "");
    EXPECT_EQ(cell->subpriceLabel()->text(), "");
    EXPECT_EQ(cell->subcategoryLabel()->text(), "");
    // The loaded picture goes, but the placeholder taken from the item stays after reuse.
    EXPECT_EQ(cell->imageView2()->image(), nullptr);
    EXPECT_NE(cell->imageView2()->defaultImage(), nullptr);

    // The next row has no price: the label stays empty, its frame zero.
    fields.subprice.reset();
    showRowCell(cell, makeRowCellItem(RowCellKind::Star, fields));
    EXPECT_EQ(cell->subpriceLabel()->text(), "");
    EXPECT_EQ(cell->subpriceLabel()->frame(), ui::Rect());
}

// Registers the row classes before each archive, wraps the item in ns::Value and reads it back as
// T; a failed archive is recorded as a failure and returns null, which the callers' ASSERT_NE
// catches. The template keyword is needed because asObject depends on T.
template <class T>
ns::Ref<T> rowCellRoundTrip(const ns::Ref<T>& item)
{
    registerCatalogueRowCodingClasses();
    auto data = ns::KeyedArchiver::archivedDataWithRootObject(ns::Value(item));
    EXPECT_TRUE(data);
    if (!data)
        return nullptr;
    return ns::KeyedUnarchiver::unarchiveObjectWithData(*data).template asObject<T>();
}

TEST_F(CatalogueRowCellTest, ItemsKeepTheirTextsAndFlagsThroughTheArchiverButNotTheirPictures)
{
    auto fields = rowCellFullFields();
    // Subcategory is unset and an address added, so the round trip shows an unset text staying
    // unset and a set one surviving.
    fields.subcategory.reset();
    fields.imageURL = "http://127.0.0.1:9/p.jpg";
    fields.usedarkbackground = true;
    for (RowCellKind kind : { RowCellKind::Star, RowCellKind::Episode }) {
        auto item = std::dynamic_pointer_cast<TableRatedDetailItem>(makeRowCellItem(kind, fields));
        // makeRowCellItem always passes false for this flag, so setting it here checks that true
        // survives the archive.
        item->subpricestatus = true;
        auto back = rowCellRoundTrip(item);
        ASSERT_NE(back, nullptr);
        // The decoded object must have the same dynamic type, so a star item cannot come back as
        // an episode item or the reverse.
        EXPECT_EQ(back->dynamicType(), item->dynamicType());
        EXPECT_EQ(back->text, "片名");
        EXPECT_EQ(back->subdescription, fields.subdescription);
        EXPECT_EQ(back->subprice, fields.subprice);
        EXPECT_TRUE(back->subpricestatus);
        EXPECT_FALSE(back->subcategory) << "an unset text stays unset";
        EXPECT_EQ(back->subrating, fields.subrating);
        EXPECT_TRUE(back->usedarkbackground);
        EXPECT_EQ(back->imageURL, fields.imageURL);
        EXPECT_EQ(back->URL, fields.URL);
        // Pictures are not archived: the status picture, filled strip and placeholder all come
        // back null, though the item had each.
        EXPECT_EQ(back->substatusImage, nullptr);
        EXPECT_EQ(back->substarforeImage, nullptr);
        EXPECT_EQ(back->defaultImage, nullptr);
    }
    // A search item made from the same fields keeps its rating and address through the round trip,
    // while its indicator picture is dropped like the others.
    auto search = std::dynamic_pointer_cast<TableSearchImageItem>(makeRowCellItem(RowCellKind::Search, fields));
    auto searchBack = rowCellRoundTrip(search);
    ASSERT_NE(searchBack, nullptr);
    EXPECT_EQ(searchBack->subrating, fields.subrating);
    EXPECT_EQ(searchBack->imageURL, fields.imageURL);
    EXPECT_EQ(searchBack->subindicatorImage, nullptr);

    // With rating and address unset, the decoded item must have them unset as well.
    search->subrating.reset();
    search->imageURL.reset();
    auto bare = rowCellRoundTrip(search);
    ASSERT_NE(bare, nullptr);
    EXPECT_FALSE(bare->subrating);
    EXPECT_FALSE(bare->imageURL);
}

} // namespace
} // namespace catalogue_tests
