#pragma once
// Geometry of a grid of equal cells laid out in rows of a fixed column count, for the app tiles and the
// topic views. Both functions take columns >= 1.

#include "uikit/Geometry.h"

#include <cstdint>

// The centre of cell `index` in a grid of `columns` columns where every column has `horizontalMargin`
// points of margin on its left and every row `verticalMargin` points above it.
ui::Point GridCellCenter(std::int64_t index, std::int64_t columns, std::int64_t horizontalMargin,
                         std::int64_t verticalMargin, double cellWidth, double cellHeight);

// The content size of `count` cells: the width unchanged, the height one (margin + cell height) per row,
// a part-filled last row counting as a whole one.
ui::Size GridContentSize(std::int64_t count, std::int64_t columns, std::int64_t margin, double width,
                         double cellHeight);
