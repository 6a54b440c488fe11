#include "appdeals/AppTileLayout.h"

#include "appdeals/GridGeometry.h"
#include "uikit/Geometry.h"

#include <cstdint>

namespace {

AppTileLayout makeLargeLayout()
{
    AppTileLayout layout;
    layout.tileSize = ui::Size(270, 309);
    layout.horizontalMargin = 24;
    layout.verticalMargin = 12;
    layout.rowHeight = 333;
    layout.iconRect = ui::Rect(63, 25, 148, 148);
    layout.starFrame = ui::Rect(13, 218, 100, 21);
    layout.starSize = 18;
    layout.starMargin = 3;
    layout.starImagePrefix = "appitem_large";
    layout.titleFrame = ui::Rect(13, 184, layout.tileSize.width - 26, 30);
    layout.titleFontSize = 24;
    layout.priceFrame = ui::Rect(190, 222, 70, 20);
    layout.priceFontSize = 18;
    layout.sizeFrame = ui::Rect(13, 260, 80, 20);
    layout.sizeFontSize = 15;
    layout.sizeTextFrame = ui::Rect(13, 285, 80, 20);
    layout.sizeTextFontSize = 15;
    layout.showsSizeText = true;
    layout.downloadFrame = ui::Rect(221, 260, 40, 41);
    layout.downloadImage = "night_button_download_unselected.png";
    layout.downloadTouchedImage = "night_button_download_selected.png";
    layout.dayBackground = "day_appbg_unselected";
    layout.dayTouchedBackground = "day_appbg_selected";
    layout.nightBackground = "night_appbg_unselected";
    layout.nightTouchedBackground = "night_appbg_selected";
    layout.iconType = 0;
    return layout;
}

// The small mode keeps the large mode's caption frame and font; the caption is hidden.
AppTileLayout makeSmallLayout()
{
    AppTileLayout layout = makeLargeLayout();
    layout.tileSize = ui::Size(277, 91);
    layout.horizontalMargin = 19;
    layout.verticalMargin = 8;
    layout.rowHeight = 107;
    layout.iconRect = ui::Rect(11, 16, 62, 62);
    layout.starFrame = ui::Rect(89, 40, 100, 18);
    layout.starSize = 15;
    layout.starMargin = 2;
    layout.starImagePrefix = "appitem_small";
    layout.titleFrame = ui::Rect(89, 16, layout.tileSize.width - 144, 23);
    layout.titleFontSize = 21;
    layout.priceFrame = ui::Rect(162, 40, 60, 20);
    layout.priceFontSize = 14;
    layout.sizeFrame = ui::Rect(89, 66, 60, 15);
    layout.sizeFontSize = 13;
    layout.showsSizeText = false;
    layout.downloadFrame = ui::Rect(233, 40, 34, 34);
    layout.downloadImage = "night_smallbutton_download_unselected.png";
    layout.downloadTouchedImage = "night_smallbutton_download_selected.png";
    layout.dayBackground = "day_appbg_small_unselected";
    layout.dayTouchedBackground = "day_appbg_small_selected";
    layout.nightBackground = "night_appbg_small_unselected";
    layout.nightTouchedBackground = "night_appbg_small_selected";
    layout.iconType = 1;
    return layout;
}

} // namespace

const AppTileLayout& AppTileLayout::forSizeMode(std::int32_t sizeMode)
{
    static const AppTileLayout large = makeLargeLayout();
    static const AppTileLayout small = makeSmallLayout();
    return sizeMode == 0 ? large : small;
}

ui::Point AppTileLayout::tileCenter(std::int64_t index) const
{
    return GridCellCenter(index, kTilesPerRow, horizontalMargin, verticalMargin, tileSize.width, tileSize.height);
}
