// The framework's data sources: which cell class each kind of row object gets (the app's mapper first),
// cells made from that class and reused by its name, and the list and sectioned lookups.

#include "FrameworkFixture.h"
#include "foundation/Class.h"
#include "foundation/Log.h"
#include "framework/ListDataSource.h"
#include "framework/SectionedDataSource.h"
#include "framework/StyledText.h"
#include "framework/TableActivityItem.h"
#include "framework/TableActivityItemCell.h"
#include "framework/TableCaptionItem.h"
#include "framework/TableCaptionItemCell.h"
#include "framework/TableControlCell.h"
#include "framework/TableControlItem.h"
#include "framework/TableFlushViewCell.h"
#include "framework/TableImageItem.h"
#include "framework/TableImageItemCell.h"
#include "framework/TableLongTextItem.h"
#include "framework/TableMessageItem.h"
#include "framework/TableMessageItemCell.h"
#include "framework/TableMoreButton.h"
#include "framework/TableMoreButtonCell.h"
#include "framework/TableRightCaptionItem.h"
#include "framework/TableRightCaptionItemCell.h"
#include "framework/TableStyledTextCell.h"
#include "framework/TableStyledTextItem.h"
#include "framework/TableStyledTextItemCell.h"
#include "framework/TableSubtextItem.h"
#include "framework/TableSubtextItemCell.h"
#include "framework/TableSubtitleItem.h"
#include "framework/TableSubtitleItemCell.h"
#include "framework/TableTextItemCell.h"
#include "framework/TableViewCell.h"
#include "uikit/Label.h"
#include "uikit/Switch.h"
#include "uikit/TableView.h"
#include "uikit/TextView.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace framework_tests {
namespace {

// An app's own row and its cell, as a list screen of the app defines them.
class StarItem : public fw::TableTextItem {};
// Derives from StarItem without adding anything, so the mapper's dynamic_cast check below also has
// to match it and hand it StarItemCell.
class StarItemSubclass : public StarItem {};
// The app's own cell class, reached only through the mapper that the tests install; the
// framework's mapping never names it.
class StarItemCell : public fw::TableLinkedItemCell {};

// Keeps the process-wide mapper from leaking into other tests.
class TableDataSourceTest : public FrameworkFixture {
protected:
    // The cell class mapper is process-wide, so every test resets it to an empty function here,
    // even when it fails before clearing the mapper itself.
    ~TableDataSourceTest() override { fw::TableViewDataSource::setCellClassMapper({}); }

    // Each call makes a new plain-style table, 320 points wide and 480 high unless a height is
    // given, so no test reuses cells from another.
    static ns::Ref<ui::TableView> makeTable(double height = 480)
    {
        return ns::alloc<ui::TableView>()->initWithFrame(ui::Rect(0, 0, 320, height), ui::TableViewStyle::Plain);
    }
};

// Gives a fresh object of T on each call, so it can serve as a std::function factory in the case
// tables; only view classes get init(), and other objects are used as allocated.
template <class T>
ns::Ref<ns::Object> make()
{
    auto object = ns::alloc<T>();
    if constexpr (std::is_base_of_v<ui::View, T>)
        object->init();
    return object;
}

// Where an item is also a caption or subtitle item, the expected cell is the one for its most
// specific kind (a more button gets the more-button cell, not the subtitle cell); anything unknown
// gets the plain framework cell.
TEST_F(TableDataSourceTest, EachKindOfRowObjectMapsToItsCellClass)
{
    struct Case {
        const char* what;
        std::function<ns::Ref<ns::Object>()> object;
        ns::Class* cell;
    };
    const std::vector<Case> cases {
        { "more button (a subtitle item too)", make<fw::TableMoreButton>, &ns::Class::of<fw::TableMoreButtonCell>() },
        { "subtext (a caption item too)", make<fw::TableSubtextItem>, &ns::Class::of<fw::TableSubtextItemCell>() },
        { "right caption (a caption item too)", make<fw::TableRightCaptionItem>, &ns::Class::of<fw::TableRightCaptionItemCell>() },
        { "caption", make<fw::TableCaptionItem>, &ns::Class::of<fw::TableCaptionItemCell>() },
        { "subtitle", make<fw::TableSubtitleItem>, &ns::Class::of<fw::TableSubtitleItemCell>() },
        { "message", make<fw::TableMessageItem>, &ns::Class::of<fw::TableMessageItemCell>() },
        { "image", make<fw::TableImageItem>, &ns::Class::of<fw::TableImageItemCell>() },
        { "styled-text item", make<fw::TableStyledTextItem>, &ns::Class::of<fw::TableStyledTextItemCell>() },
        { "activity", make<fw::TableActivityItem>, &ns::Class::of<fw::TableActivityItemCell>() },
        { "control item", make<fw::TableControlItem>, &ns::Class::of<fw::TableControlCell>() },
        { "long text", make<fw::TableLongTextItem>, &ns::Class::of<fw::TableTextItemCell>() },
        { "plain text item", make<fw::TableTextItem>, &ns::Class::of<fw::TableTextItemCell>() },
        { "bare item", make<fw::TableItem>, &ns::Class::of<fw::TableTextItemCell>() },
        { "app item without a mapper", make<StarItem>, &ns::Class::of<fw::TableTextItemCell>() },
        { "bare styled text", make<fw::StyledText>, &ns::Class::of<fw::TableStyledTextCell>() },
        { "a control", make<ui::Switch>, &ns::Class::of<fw::TableControlCell>() },
        { "a text view", make<ui::TextView>, &ns::Class::of<fw::TableControlCell>() },
        { "another view", make<ui::View>, &ns::Class::of<fw::TableFlushViewCell>() },
        { "anything else", make<ns::Object>, &ns::Class::of<fw::TableViewCell>() },
    };
    // The data source holds no items because cellClassForObject is asked about objects that are
    // not in its list.
    auto dataSource = fw::ListDataSource::dataSourceWithItems({});
    auto table = makeTable();
    for (const auto& c : cases) {
        // c.object() builds a new object for this lookup only; the same data source and table
        // serve every case.
        auto* cls = dataSource->cellClassForObject(table, c.object());
        ASSERT_NE(cls, nullptr) << c.what;
        EXPECT_EQ(cls->name(), c.cell->name()) << c.what;
    }
}

TEST_F(TableDataSourceTest, TheAppMapperIsAskedFirstAndFallsThroughWhenItNamesNothing)
{
    // Holds the class name of each object the mapper was asked about, in the order it was asked.
    std::vector<std::string> asked;
    fw::TableViewDataSource::setCellClassMapper([&](const ns::Ref<ui::TableView>&, const ns::Ref<ns::Object>& object) -> ns::Class* {
        asked.push_back(object->className());
        // Uses dynamic_cast, so StarItemSubclass is matched too; any other object gets nullptr,
        // which lets the framework's own mapping choose.
        if (dynamic_cast<StarItem*>(object.get()))
            return &ns::Class::of<StarItemCell>();
        return nullptr;
    });
    auto dataSource = fw::ListDataSource::dataSourceWithItems({});
    auto table = makeTable();

    EXPECT_EQ(dataSource->cellClassForObject(table, make<StarItem>()), &ns::Class::of<StarItemCell>());
    EXPECT_EQ(dataSource->cellClassForObject(table, make<StarItemSubclass>()), &ns::Class::of<StarItemCell>());
    // The framework's own items still reach the framework's mapping.
    EXPECT_EQ(dataSource->cellClassForObject(table, make<fw::TableCaptionItem>()), &ns::Class::of<fw::TableCaptionItemCell>());
    // Three lookups give three entries: the mapper is asked about the caption item as well, before
    // its nullptr lets the framework's mapping choose.
    EXPECT_EQ(asked.size(), 3u);

    // An empty function removes the mapper. StarItem is a TableTextItem, so it then falls back to
    // the framework's text item cell.
    fw::TableViewDataSource::setCellClassMapper({});
    EXPECT_EQ(dataSource->cellClassForObject(table, make<StarItem>()), &ns::Class::of<fw::TableTextItemCell>());
}

TEST_F(TableDataSourceTest, TheTableGetsCellsOfTheMappedClassesBoundToTheirItems)
{
    fw::TableViewDataSource::setCellClassMapper([](const ns::Ref<ui::TableView>&, const ns::Ref<ns::Object>& object) -> ns::Class* {
        return dynamic_cast<StarItem*>(object.get()) ? &ns::Class::of<StarItemCell>() : nullptr;
    });
    auto star = ns::alloc<StarItem>();
    star->text = "star";
    // The first argument is the value and the second the name: the cell shows "name" in its text
    // label and "value" in its detail label, as checked below.
    auto caption = fw::TableCaptionItem::itemWithText("value", "name");
    // Because this item has a URL, its cell gets the disclosure indicator that is checked at the
    // end.
    auto plain = fw::TableTextItem::itemWithText("plain", std::string("tt://somewhere"));
    auto dataSource = fw::ListDataSource::dataSourceWithItems({ star, caption, plain });
    auto table = makeTable();
    table->setDataSource(dataSource);
    table->reloadData();

    // Every row is in section 0, since a list data source has a single section.
    auto cellAt = [&](std::int64_t row) { return table->cellForRowAtIndexPath(ui::IndexPath::indexPathForRow(row, 0)); };
    ASSERT_NE(std::dynamic_pointer_cast<StarItemCell>(cellAt(0)), nullptr);
    // The reuse identifier is the name of the cell's class, and the reuse test below depends on
    // this.
    EXPECT_EQ(cellAt(0)->reuseIdentifier(), ns::Class::of<StarItemCell>().name());
    EXPECT_EQ(std::dynamic_pointer_cast<fw::TableViewCell>(cellAt(0))->object(), star);

    auto captionCell = std::dynamic_pointer_cast<fw::TableCaptionItemCell>(cellAt(1));
    ASSERT_NE(captionCell, nullptr);
    EXPECT_EQ(captionCell->textLabel()->text(), "name");
    EXPECT_EQ(captionCell->detailTextLabel()->text(), "value");

    auto textCell = std::dynamic_pointer_cast<fw::TableTextItemCell>(cellAt(2));
    ASSERT_NE(textCell, nullptr);
    EXPECT_EQ(textCell->textLabel()->text(), "plain");
    EXPECT_EQ(textCell->accessoryType, ui::TableViewCellAccessoryType::DisclosureIndicator);
}

// The mapper names an item class, which cannot make a cell, for every object.
TEST_F(TableDataSourceTest, AMapperNamingNoCellClassGivesAPlainCellAndALogLine)
{
    fw::TableViewDataSource::setCellClassMapper([](const ns::Ref<ui::TableView>&, const ns::Ref<ns::Object>&) -> ns::Class* {
        return &ns::Class::of<fw::TableTextItem>();
    });
    auto item = fw::TableTextItem::itemWithText("row");
    auto dataSource = fw::ListDataSource::dataSourceWithItems({ item });
    auto table = makeTable();
    table->setDataSource(dataSource);
    // The capture starts before reloadData because the log line is written while the table asks
    // for its cells.
    ns::LogCapture log;
    table->reloadData();

    // The result is still a framework TableViewCell, and its row object is still bound to it, so
    // the row shows rather than failing.
    auto cell = std::dynamic_pointer_cast<fw::TableViewCell>(table->cellForRowAtIndexPath(ui::IndexPath::indexPathForRow(0, 0)));
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->className(), ns::Class::of<fw::TableViewCell>().name());
    EXPECT_EQ(cell->object(), item);
    EXPECT_TRUE(log.contains("is not a table cell class"));
}

// Reuse goes by cell class and not by row: after the two kinds swap rows, each earlier cell
// instance has to come back for the row of its own kind.
TEST_F(TableDataSourceTest, AReloadReusesTheCellsOfEachClassAndRebindsThem)
{
    auto first = fw::TableTextItem::itemWithText("first");
    auto second = fw::TableSubtitleItem::itemWithText("second", "under");
    auto dataSource = fw::ListDataSource::dataSourceWithItems({ first, second });
    auto table = makeTable();
    table->setDataSource(dataSource);
    table->reloadData();
    auto textCell = table->cellForRowAtIndexPath(ui::IndexPath::indexPathForRow(0, 0));
    auto subtitleCell = table->cellForRowAtIndexPath(ui::IndexPath::indexPathForRow(1, 0));

    // The same kinds in the other order: each class's cell comes back for the row of its kind.
    auto third = fw::TableSubtitleItem::itemWithText("third", "below");
    auto fourth = fw::TableTextItem::itemWithText("fourth");
    // Replacing items directly does not refresh the table; the reloadData call that follows is
    // what makes it ask for cells again.
    dataSource->items = { third, fourth };
    table->reloadData();

    auto reusedSubtitle = std::dynamic_pointer_cast<fw::TableSubtitleItemCell>(table->cellForRowAtIndexPath(ui::IndexPath::indexPathForRow(0, 0)));
    auto reusedText = std::dynamic_pointer_cast<fw::TableTextItemCell>(table->cellForRowAtIndexPath(ui::IndexPath::indexPathForRow(1, 0)));
    ASSERT_NE(reusedSubtitle, nullptr);
    ASSERT_NE(reusedText, nullptr);
    // These are compared as pointers, so they must be the very cell objects from the first load,
    // now bound to the new items.
    EXPECT_EQ(reusedSubtitle, subtitleCell);
    EXPECT_EQ(reusedText, textCell);
    EXPECT_EQ(reusedSubtitle->object(), third);
    EXPECT_EQ(reusedSubtitle->textLabel()->text(), "third");
    EXPECT_EQ(reusedSubtitle->detailTextLabel()->text(), "below");
    EXPECT_EQ(reusedText->object(), fourth);
    EXPECT_EQ(reusedText->textLabel()->text(), "fourth");
}

TEST_F(TableDataSourceTest, ListAndSectionedLookupsAnswerNothingOutsideTheirRows)
{
    auto a = fw::TableTextItem::itemWithText("a");
    auto b = fw::TableTextItem::itemWithText("b");
    auto c = fw::TableTextItem::itemWithText("c");
    auto stranger = fw::TableTextItem::itemWithText("not listed");
    auto table = makeTable();

    auto list = fw::ListDataSource::dataSourceWithItems({ a, b });
    EXPECT_EQ(list->objectForRowAtIndexPath(table, ui::IndexPath::indexPathForRow(1, 0)), b);
    // A row past the end, a section the list does not have and a negative row each give nullptr
    // instead of an out-of-range access.
    EXPECT_EQ(list->objectForRowAtIndexPath(table, ui::IndexPath::indexPathForRow(2, 0)), nullptr);
    EXPECT_EQ(list->objectForRowAtIndexPath(table, ui::IndexPath::indexPathForRow(0, 1)), nullptr);
    EXPECT_EQ(list->objectForRowAtIndexPath(table, ui::IndexPath::indexPathForRow(-1, 0)), nullptr);
    EXPECT_EQ(list->indexPathForObject(table, b), ui::IndexPath::indexPathForRow(1, 0));
    // An object that is not listed, and a null object, both give an empty index path.
    EXPECT_FALSE(list->indexPathForObject(table, stranger));
    EXPECT_FALSE(list->indexPathForObject(table, nullptr));

    // There are two sections but only one title, so only section 0 has a header; section 1 gives
    // no title, as checked below.
    auto sectioned = fw::SectionedDataSource::dataSourceWithItems({ { a }, { b, c } }, { "First" });
    EXPECT_EQ(sectioned->numberOfSectionsInTableView(table), 2);
    EXPECT_EQ(sectioned->numberOfRowsInSection(table, 1), 2);
    // A section past the last one counts as having zero rows.
    EXPECT_EQ(sectioned->numberOfRowsInSection(table, 2), 0);
    EXPECT_EQ(sectioned->titleForHeaderInSection(table, 0), std::optional<std::string>("First"));
    EXPECT_FALSE(sectioned->titleForHeaderInSection(table, 1));
    EXPECT_EQ(sectioned->objectForRowAtIndexPath(table, ui::IndexPath::indexPathForRow(1, 1)), c);
    // Section 0 holds only a, so row 1 there is empty, and section 5 does not exist; both give
    // nullptr.
    EXPECT_EQ(sectioned->objectForRowAtIndexPath(table, ui::IndexPath::indexPathForRow(1, 0)), nullptr);
    EXPECT_EQ(sectioned->objectForRowAtIndexPath(table, ui::IndexPath::indexPathForRow(0, 5)), nullptr);
    EXPECT_EQ(sectioned->indexPathForObject(table, c), ui::IndexPath::indexPathForRow(1, 1));
    EXPECT_FALSE(sectioned->indexPathForObject(table, stranger));
}

} // namespace
} // namespace framework_tests
