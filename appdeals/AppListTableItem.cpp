/*
 * Builds and fills the grid's table rows. gridRow reuses a row or creates one, hands it the owner,
 * slices out that row's records and passes them to LoadByObjects. initWithStyle creates the three
 * tiles hidden and tagged from kFirstTileTag, and tile() finds them again by tag. currentmodel and
 * currentTheme remember the size mode and theme the tiles were last set to, so JudgeModelAndTheme
 * redoes only what changed.
 */
#include "appdeals/AppListTableItem.h"

#include "appdeals/AppListProtocol.h"
#include "appdeals/AppTileLayout.h"
#include "appdeals/AppsListItem.h"
#include "core/ConfigCfgManager.h"
#include "core/ThemeInfo.h"
#include "services/AppObject.h"
#include "uikit/TableView.h"
#include "uikit/TableViewCell.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// Gives the theme code of the settings' current theme, or 0 when there is none, the same way
// chanageTheme stores it, so the two compare alike.
std::int32_t currentThemeCode()
{
    const auto& theme = ConfigCfgManager::singleton().currentTheme;
    return theme ? theme->theme : 0;
}

} // namespace

std::int64_t AppListTableItem::rowCountForRecords(std::size_t recordCount)
{
    const auto count = static_cast<std::int64_t>(recordCount);
    // Divides by the tiles per row and rounds up. For example, 7 records give 7/3 = 2, plus 1 for
    // the remainder, so 3 rows; 6 records give exactly 2; 0 records give 0.
    return count / AppTileLayout::kTilesPerRow + (count % AppTileLayout::kTilesPerRow != 0 ? 1 : 0);
}

ns::Ref<AppListTableItem> AppListTableItem::gridRow(const ns::Ref<ui::TableView>& table,
                                                    const std::vector<ns::Ref<AppObject>>& records, std::int64_t row,
                                                    const ns::Ref<AppListProtocol>& owner)
{
    auto item = std::dynamic_pointer_cast<AppListTableItem>(table->dequeueReusableCellWithIdentifier(kReuseIdentifier));
    if (item) {
        // A reused row still shows its last records, so every tile is emptied and hidden first;
        // otherwise a short last row would show stale tiles.
        item->cleanCellData();
    } else {
        item = ns::alloc<AppListTableItem>();
        item->initWithStyle(ui::TableViewCellStyle::Default, kReuseIdentifier);
        // initWithStyle sets a disclosure indicator, and grid rows take it away here.
        item->accessoryType = ui::TableViewCellAccessoryType::None;
    }
    item->setTouchdelegate(owner);
    std::vector<ns::Ref<AppObject>> rowRecords;
    // Row 2 takes indices 6 to 8 and stops at the end of the records, so with 7 records it gets
    // only index 6.
    for (std::int64_t i = row * AppTileLayout::kTilesPerRow;
         i < (row + 1) * AppTileLayout::kTilesPerRow && i < static_cast<std::int64_t>(records.size()); ++i)
        rowRecords.push_back(records[static_cast<std::size_t>(i)]);
    item->LoadByObjects(rowRecords);
    return item;
}

void AppListTableItem::refreshVisibleRowImages(const ns::Ref<ui::TableView>& table)
{
    for (const auto& cell : table->visibleCells())
        if (auto* item = dynamic_cast<AppListTableItem*>(cell.get()))
            item->RefreshImage();
}

double AppListTableItem::rowHeightForCurrentSizeMode()
{
    return AppTileLayout::forSizeMode(ConfigCfgManager::singleton().sizemodel).rowHeight;
}

ns::Ref<ui::TableViewCell> AppListTableItem::initWithStyle(ui::TableViewCellStyle style, const std::string& reuseIdentifier)
{
    if (!UITableViewCellTheme::initWithStyle(style, reuseIdentifier))
        return nullptr;
    accessoryType = ui::TableViewCellAccessoryType::DisclosureIndicator;
    currentmodel = ConfigCfgManager::singleton().sizemodel;
    for (std::int64_t i = 0; i < AppTileLayout::kTilesPerRow; ++i) {
        auto item = ns::alloc<AppsListItem>();
        item->initWithFrame(ui::Rect());
        item->tag = AppsListItem::kFirstTileTag + i;
        addSubview(item);
        // Tiles start hidden; LoadByObjects shows only the ones that get a record.
        item->setHidden(true);
        item->UpdateSize(currentmodel);
    }
    chanageTheme(ConfigCfgManager::singleton().currentTheme);
    return self<ui::TableViewCell>();
}

ns::Ref<AppsListItem> AppListTableItem::tile(std::int64_t index)
{
    return std::dynamic_pointer_cast<AppsListItem>(viewWithTag(AppsListItem::kFirstTileTag + index));
}

template <class Step>
void AppListTableItem::forEachTile(Step step)
{
    for (std::int64_t i = 0; i < AppTileLayout::kTilesPerRow; ++i)
        if (auto item = tile(i))
            step(*item);
}

void AppListTableItem::setTouchdelegate(const ns::Ref<AppListProtocol>& delegate)
{
    m_touchdelegate = delegate;
    forEachTile([&](AppsListItem& item) { item.setTouchdelegate(delegate); });
}

void AppListTableItem::cleanCellData()
{
    forEachTile([](AppsListItem& item) {
        item.ClearView();
        item.setHidden(true);
    });
}

void AppListTableItem::LoadByObjects(const std::vector<ns::Ref<AppObject>>& records)
{
    // An empty slice leaves the tiles as cleanCellData left them and skips the size and theme
    // check.
    if (records.empty())
        return;
    // Layout and theme are brought up to date before records are drawn, so a changed size mode
    // takes effect when a row is reused.
    JudgeModelAndTheme();
    for (std::size_t i = 0; i < records.size(); ++i)
        if (auto item = tile(static_cast<std::int64_t>(i))) {
            item->setHidden(false);
            item->RefreshNoImage(records[i]);
        }
}

void AppListTableItem::JudgeModelAndTheme()
{
    const std::int32_t mode = ConfigCfgManager::singleton().sizemodel;
    if (mode != currentmodel) {
        forEachTile([mode](AppsListItem& item) { item.UpdateSize(mode); });
        currentmodel = mode;
    }
    const auto& theme = ConfigCfgManager::singleton().currentTheme;
    const std::int32_t code = currentThemeCode();
    if (code != currentTheme) {
        forEachTile([&theme](AppsListItem& item) { item.chanageTheme(theme); });
        currentTheme = code;
    }
}

void AppListTableItem::RefreshImage()
{
    forEachTile([](AppsListItem& item) { item.RefreshImage(); });
}

void AppListTableItem::chanageTheme(ns::Ref<ThemeInfo> theme)
{
    const std::int32_t code = theme ? theme->theme : 0;
    // The code is read before the theme is moved into the base call.
    UITableViewCellTheme::chanageTheme(std::move(theme));
    currentTheme = code;
}
