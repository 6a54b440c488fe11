// Grid geometry: cell centres across columns and rows with their margins, and content heights that count a
// part-filled last row.

#include "appdeals/GridGeometry.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

struct CentreCase {
    std::int64_t index;
    std::int64_t columns;
    std::int64_t horizontalMargin;
    std::int64_t verticalMargin;
    double width;
    double height;
    double x;
    double y;
};

TEST(GridCellCenter, CentresFollowColumnsRowsAndMargins)
{
    const CentreCase cases[] = {
        // The second row's middle small tile.
        {4, 3, 19, 8, 277, 91, 453.5, 152.5},
        // The three small tiles of a table row.
        {0, 3, 19, 8, 277, 91, 157.5, 53.5},
        {2, 3, 19, 8, 277, 91, 749.5, 53.5},
        // The large tiles.
        {0, 3, 24, 12, 270, 309, 159, 166.5},
        {1, 3, 24, 12, 270, 309, 453, 166.5},
        {2, 3, 24, 12, 270, 309, 747, 166.5},
        // One column: every cell starts a row.
        {3, 1, 10, 5, 100, 50, 60, 3 * 55 + 5 + 25},
    };
    for (const auto& c : cases) {
        const ui::Point centre = GridCellCenter(c.index, c.columns, c.horizontalMargin, c.verticalMargin,
                                                c.width, c.height);
        EXPECT_DOUBLE_EQ(centre.x, c.x) << "cell " << c.index << " of " << c.columns;
        EXPECT_DOUBLE_EQ(centre.y, c.y) << "cell " << c.index << " of " << c.columns;
    }
}

TEST(GridContentSize, PartFilledLastRowCountsWhole)
{
    struct SizeCase {
        std::int64_t count;
        std::int64_t columns;
        double height;
    };
    const SizeCase cases[] = {
        {7, 2, 464},
        {6, 2, 348},
        {0, 2, 0},
        {1, 3, 116},
    };
    for (const auto& c : cases) {
        const ui::Size size = GridContentSize(c.count, c.columns, 16, 320, 100);
        EXPECT_DOUBLE_EQ(size.width, 320) << c.count << " cells";
        EXPECT_DOUBLE_EQ(size.height, c.height) << c.count << " cells";
    }
}

} // namespace
