// The tile layout of the two size modes: tile size, row height and where the three tiles of a row stand,
// and that every mode other than 0 is the small one.

#include "appdeals/AppTileLayout.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

struct ModeCase {
    std::int32_t sizeMode;
    double tileWidth;
    double rowHeight;
    double centresX[3];
    double centreY;
    std::int32_t iconType;
};

TEST(AppTileLayout, TilesOfARowStandSideBySidePerSizeMode)
{
    const ModeCase cases[] = {
        {0, 270, 333, {159, 453, 747}, 166.5, 0},
        {1, 277, 107, {157.5, 453.5, 749.5}, 53.5, 1},
        {7, 277, 107, {157.5, 453.5, 749.5}, 53.5, 1},
    };
    for (const auto& c : cases) {
        const AppTileLayout& layout = AppTileLayout::forSizeMode(c.sizeMode);
        EXPECT_DOUBLE_EQ(layout.tileSize.width, c.tileWidth) << "mode " << c.sizeMode;
        EXPECT_DOUBLE_EQ(layout.rowHeight, c.rowHeight) << "mode " << c.sizeMode;
        EXPECT_EQ(layout.iconType, c.iconType) << "mode " << c.sizeMode;
        for (std::int64_t i = 0; i < AppTileLayout::kTilesPerRow; ++i) {
            const ui::Point centre = layout.tileCenter(i);
            EXPECT_DOUBLE_EQ(centre.x, c.centresX[i]) << "mode " << c.sizeMode << " tile " << i;
            EXPECT_DOUBLE_EQ(centre.y, c.centreY) << "mode " << c.sizeMode << " tile " << i;
        }
    }
}

TEST(AppTileLayout, TitleWidthFollowsTileWidth)
{
    EXPECT_DOUBLE_EQ(AppTileLayout::forSizeMode(0).titleFrame.size.width, 244);
    EXPECT_DOUBLE_EQ(AppTileLayout::forSizeMode(1).titleFrame.size.width, 133);
}

} // namespace
