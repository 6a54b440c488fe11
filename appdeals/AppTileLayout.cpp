/*
 * Builds each of the two tile layouts once, on first use, and hands out the one for a size mode.
 * tileCenter places a tile in its row through GridCellCenter, using the mode's margins and tile
 * size.
 */
#include "appdeals/AppTileLayout.h"

#include "appdeals/GridGeometry.h"
#include "uikit/Geometry.h"

#include <cstdint>

namespace {

// The layout of one mode, written as the two columns of one table: each line gives the large value first, then
// the small one. The small mode keeps the large mode's caption frame and font; the caption is hidden there.
AppTileLayout makeLayout(bool large)
{
    // Returns the value for the mode being built; both arguments are evaluated either way.
    const auto pick = [large](auto largeValue, auto smallValue) { return large ? largeValue : smallValue; };
    AppTileLayout layout;
    // The small tile is a little wider but far shorter than the large one: 277 by 91 against 270
    // by 309.
    layout.tileSize = pick(ui::Size(270, 309), ui::Size(277, 91));
    layout.horizontalMargin = pick(24, 19);
    layout.verticalMargin = pick(12, 8);
    layout.rowHeight = pick(333, 107);
    layout.iconRect = pick(ui::Rect(63, 25, 148, 148), ui::Rect(11, 16, 62, 62));
    layout.starFrame = pick(ui::Rect(13, 218, 100, 21), ui::Rect(89, 40, 100, 18));
    layout.starSize = pick(18, 15);
    layout.starMargin = pick(3, 2);
    layout.starImagePrefix = pick("appitem_large", "appitem_small");
    const double width = layout.tileSize.width;
    // Title widths follow the tile width: 270 - 26 = 244 in the large mode and 277 - 144 = 133 in
    // the small one.
    layout.titleFrame = pick(ui::Rect(13, 184, width - 26, 30), ui::Rect(89, 16, width - 144, 23));
    layout.titleFontSize = pick(24, 21);
    layout.priceFrame = pick(ui::Rect(190, 222, 70, 20), ui::Rect(162, 40, 60, 20));
    layout.priceFontSize = pick(18, 14);
    layout.sizeFrame = pick(ui::Rect(13, 260, 80, 20), ui::Rect(89, 66, 60, 15));
    layout.sizeFontSize = pick(15, 13);
    // Set alike in both modes, but only the large mode shows it, through showsSizeText.
    layout.sizeTextFrame = ui::Rect(13, 285, 80, 20);
    layout.sizeTextFontSize = 15;
    layout.showsSizeText = large;
    layout.downloadFrame = pick(ui::Rect(221, 260, 40, 41), ui::Rect(233, 40, 34, 34));
    layout.downloadImage = pick("night_button_download_unselected.png", "night_smallbutton_download_unselected.png");
    layout.downloadTouchedImage = pick("night_button_download_selected.png", "night_smallbutton_download_selected.png");
    layout.dayBackground = pick("day_appbg_unselected", "day_appbg_small_unselected");
    layout.dayTouchedBackground = pick("day_appbg_selected", "day_appbg_small_selected");
    layout.nightBackground = pick("night_appbg_unselected", "night_appbg_small_unselected");
    layout.nightTouchedBackground = pick("night_appbg_selected", "night_appbg_small_selected");
    layout.iconType = pick(0, 1);
    return layout;
}

} // namespace

const AppTileLayout& AppTileLayout::forSizeMode(std::int32_t sizeMode)
{
    // Function-local statics are built once, on the first call, and the language makes their
    // initialisation thread-safe.
    static const AppTileLayout large = makeLayout(true);
    static const AppTileLayout small = makeLayout(false);
    // Only 0 selects the large layout; any other mode, including negative or unknown values, gets
    // the small one.
    return sizeMode == 0 ? large : small;
}

ui::Point AppTileLayout::tileCenter(std::int64_t index) const
{
    return GridCellCenter(index, kTilesPerRow, horizontalMargin, verticalMargin, tileSize.width, tileSize.height);
}
