#pragma once
// The layout of an app tile in each of the two size modes (0 large, any other value small): the tile's
// size, its margins in the grid, the row height, the frames in the tile's own coordinates, the fonts, and
// the pictures and icon cache type of the mode. Plain constants; any thread.

#include "uikit/Geometry.h"

#include <cstdint>

struct AppTileLayout {
    // Tiles in one table row of the grid.
    static constexpr std::int64_t kTilesPerRow = 3;

    ui::Size tileSize;
    std::int64_t horizontalMargin = 0;
    std::int64_t verticalMargin = 0;
    double rowHeight = 0;
    ui::Rect iconRect;
    ui::Rect starFrame;
    double starSize = 0;
    double starMargin = 0;
    const char* starImagePrefix = "";
    ui::Rect titleFrame;
    double titleFontSize = 0;
    ui::Rect priceFrame;
    double priceFontSize = 0;
    ui::Rect sizeFrame;
    double sizeFontSize = 0;
    ui::Rect sizeTextFrame;
    double sizeTextFontSize = 0;
    bool showsSizeText = false;
    ui::Rect downloadFrame;
    const char* downloadImage = "";
    const char* downloadTouchedImage = "";
    const char* dayBackground = "";
    const char* dayTouchedBackground = "";
    const char* nightBackground = "";
    const char* nightTouchedBackground = "";
    // The icon cache type; the large mode shows `IconLink`, the small one `smallIconUrl`.
    std::int32_t iconType = 0;

    static const AppTileLayout& forSizeMode(std::int32_t sizeMode);

    // Where the tile of position `index` in its row (0 to 2) has its centre, in the row's coordinates.
    ui::Point tileCenter(std::int64_t index) const;
};
