// The catalogue's rows in the framework's lists: once the mapping is installed, a data source makes each of
// the three row items (and their subclasses) in its own cell, while the framework's own objects keep their
// cells; a list scrolled through reuses its cells and every row shows its own rating.

#include "catalogue/CatalogueCellMapping.h"
#include "catalogue/TableSearchImageItem.h"
#include "catalogue/TableSearchImageItemCell.h"
#include "catalogue/TableStarImageItem.h"
#include "catalogue/TableStarImageItemCell.h"
#include "catalogue/TableSubImageItem.h"
#include "catalogue/TableSubImageItemCell.h"
#include "foundation/Class.h"
#include "framework/ImageView.h"
#include "framework/ListDataSource.h"
#include "framework/TableSubtitleItem.h"
#include "framework/TableSubtitleItemCell.h"
#include "framework/TableTextItem.h"
#include "framework/TableTextItemCell.h"
#include "framework/TableViewController.h"
#include "support/MainLoopFixture.h"
#include "uikit/Image.h"
#include "uikit/Label.h"
#include "uikit/TableView.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace catalogue_tests {
namespace {

// Each test starts with the catalogue's mapping installed and ends by clearing the data source's
// cell-class mapper, so a test that runs later sees the framework's own choice of cells.
class CatalogueCellMappingTest : public testing_support::MainLoopFixture {
protected:
    CatalogueCellMappingTest() { CatalogueCellMapping::install(); }
    ~CatalogueCellMappingTest() override { fw::TableViewDataSource::setCellClassMapper(nullptr); }
};

// Subclasses the app might make of its rows.
class CellMappingFeaturedSearchItem : public TableSearchImageItem { };
class CellMappingFeaturedStarItem : public TableStarImageItem { };

// Builds a star row with only a title, an optional rating and a link; one 84 by 25 gray picture
// serves as both star strips, so a rating of "0.5" fills 42 points of it.
ns::Ref<TableStarImageItem> cellMappingStarItem(const std::string& title, std::optional<std::string> rating)
{
    auto strip = ui::Image::imageWithColor(ui::Color::grayColor(), ui::Size { 84, 25 });
    return TableStarImageItem::itemWithText(title, std::nullopt, std::nullopt, false, std::nullopt, nullptr, nullptr, std::move(rating),
        strip, strip, false, std::nullopt, nullptr, nullptr, std::string("tt://playerDetailView"), std::nullopt);
}

TEST_F(CatalogueCellMappingTest, EachRowItemAndItsSubclassesTakeTheirCellAndOtherObjectsKeepTheFrameworks)
{
    struct Case {
        const char* name;
        ns::Ref<ns::Object> object;
        ns::Class* cell;
    };
    // Each case pairs an object with the cell class the data source must give it; the subclass
    // cases check that the lookup follows inheritance, and the plain ns::Object falls to the
    // framework's base cell.
    const std::vector<Case> cases {
        { "star item", cellMappingStarItem("a", std::nullopt), &ns::Class::of<TableStarImageItemCell>() },
        { "episode item", ns::alloc<TableSubImageItem>(), &ns::Class::of<TableSubImageItemCell>() },
        { "search item", ns::alloc<TableSearchImageItem>(), &ns::Class::of<TableSearchImageItemCell>() },
        { "subclass of the search item", ns::alloc<CellMappingFeaturedSearchItem>(), &ns::Class::of<TableSearchImageItemCell>() },
        { "subclass of the star item", ns::alloc<CellMappingFeaturedStarItem>(), &ns::Class::of<TableStarImageItemCell>() },
        { "plain text item", fw::TableTextItem::itemWithText("x"), &ns::Class::of<fw::TableTextItemCell>() },
        { "framework subtitle item", ns::alloc<fw::TableSubtitleItem>(), &ns::Class::of<fw::TableSubtitleItemCell>() },
        { "any other object", ns::alloc<ns::Object>(), &ns::Class::of<fw::TableViewCell>() },
    };
    auto source = fw::ListDataSource::dataSourceWithItems({});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The table view argument is null, so the choice rests only on the object.
        EXPECT_EQ(source->cellClassForObject(nullptr, c.object), c.cell);
    }
    // Without the mapping the framework shows the rows as plain text rows.
    fw::TableViewDataSource::setCellClassMapper(nullptr);
    // With no mapper, a star item gets the cell the framework gives a TableTextItem, which the
    // star item derives from.
    EXPECT_EQ(source->cellClassForObject(nullptr, cellMappingStarItem("a", std::nullopt)), &ns::Class::of<fw::TableTextItemCell>());
}

class CellMappingListScreen : public fw::TableViewController {
public:
    // Loads the view and runs a full appearance transition, as a screen coming onscreen would, so
    // the table is set up before it is scrolled.
    void appear()
    {
        view();
        beginAppearanceTransition(true, false);
        endAppearanceTransition();
    }
};

TEST_F(CatalogueCellMappingTest, AListScrolledThroughReusesItsCellsAndEachRowShowsItsOwnRating)
{
    // Rated and unrated rows alternate, so every reused cell comes from a row with the other kind.
    std::vector<ns::Ref<ns::Object>> rows;
    // Even rows get rating "0.5" and odd rows none; titles count from 1, so row 0 carries 1 in its
    // title.
    const int rowCount = 60;
    for (int i = 0; i < rowCount; ++i)
        rows.push_back(cellMappingStarItem("第" + std::to_string(i + 1) + "部", i % 2 == 0 ? std::optional<std::string>("0.5") : std::nullopt));
    auto screen = ns::alloc<CellMappingListScreen>();
    screen->init();
    // Row heights are then asked of the cells, and the loop below checks that every row still
    // comes out 81 points tall.
    screen->variableHeightRows = true;
    screen->setDataSource(fw::ListDataSource::dataSourceWithItems(rows));
    screen->appear();
    auto table = screen->tableView();
    table->layoutIfNeeded();

    std::set<const ui::TableViewCell*> cellsMade;
    // Each step moves three 81-point rows through the 4860 points of content (60 × 81), so cells
    // scrolled off are handed back for the rows coming on.
    for (double y = 0; y < rowCount * 81; y += 81 * 3) {
        table->setContentOffset(ui::Point { 0, y });
        table->layoutIfNeeded();
        for (const auto& cell : table->visibleCells()) {
            // A set of cell addresses counts a reused cell once, so its size is the number of
            // distinct cells the table built.
            cellsMade.insert(cell.get());
            auto star = std::dynamic_pointer_cast<TableStarImageItemCell>(cell);
            // Every row is a star item, so every visible cell must be a star cell; the ASSERT ends
            // this test at the first that isn't.
            ASSERT_NE(star, nullptr);
            auto row = table->indexPathForCell(cell)->row;
            SCOPED_TRACE(row);
            // Lays the cell out so the strip's clipping reflects the row just bound before it is
            // read.
            star->layoutSubviews();
            EXPECT_EQ(star->textLabel()->text(), "第" + std::to_string(row + 1) + "部");
            // Even rows fill half the 84-point strip, 42 points; odd rows must show none even when
            // their cell last showed a rated row.
            EXPECT_DOUBLE_EQ(star->imagestarforeView()->clippedRect().width(), row % 2 == 0 ? 42 : 0);
            EXPECT_EQ(table->rectForRowAtIndexPath(ui::IndexPath::indexPathForRow(row, 0)).height(), 81);
        }
    }
    // Rows that fit in the bounds plus two partly shown: a 480-point table would give 5 + 2 = 7,
    // allowing at most 10 distinct cells for all 60 rows.
    const auto visibleRows = static_cast<std::size_t>(table->bounds().height() / 81) + 2;
    EXPECT_LE(cellsMade.size(), visibleRows + 3);
}

} // namespace
} // namespace catalogue_tests
