/*
 * Computes cell centres and the content height for a fixed-column grid of equal cells.
 */
#include "appdeals/GridGeometry.h"

#include "uikit/Geometry.h"

#include <cstdint>

// Example: index 5 in 3 columns, with margins 10 and 8 and 60 by 70 cells, is column 2, row 1,
// centred at (180, 121).
ui::Point GridCellCenter(std::int64_t index, std::int64_t columns, std::int64_t horizontalMargin,
                         std::int64_t verticalMargin, double cellWidth, double cellHeight)
{
    const std::int64_t column = index % columns;
    const std::int64_t row = index / columns;
    const double hm = static_cast<double>(horizontalMargin);
    const double vm = static_cast<double>(verticalMargin);
    return ui::Point(static_cast<double>(column) * (cellWidth + hm) + hm + cellWidth / 2,
                     static_cast<double>(row) * (cellHeight + vm) + vm + cellHeight / 2);
}

ui::Size GridContentSize(std::int64_t count, std::int64_t columns, std::int64_t margin, double width,
                         double cellHeight)
{
    // Example: 7 cells in 3 columns make 2 + 1 = 3 rows.
    const std::int64_t rows = count / columns + (count % columns != 0 ? 1 : 0);
    return ui::Size(width, static_cast<double>(rows) * (static_cast<double>(margin) + cellHeight));
}
