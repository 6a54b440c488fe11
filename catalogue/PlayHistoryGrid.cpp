/*
 * Mirrors the play-history store in a launcher grid. Each row maps to the item whose address is
 * the screen's prefix plus the row's asset key. refreshItems updates or adds items from the
 * current rows, and dropItems removes items by key and saves the grid. keyForItemURL turns an
 * address back into its key. openPlayedVideo rebuilds a PlayerObject from the stored row of a key
 * and hands it to the detail screen after navigating there.
 */
#include "catalogue/PlayHistoryGrid.h"

#include "catalogue/PlayerDetailReceiver.h"
#include "catalogue/PlayerObject.h"
#include "framework/LauncherItem.h"
#include "framework/LauncherView.h"
#include "framework/LauncherViewDelegate.h"
#include "framework/Navigator.h"
#include "framework/URLAction.h"
#include "storage/DBPlayerObjectHistoryStat.h"
#include "storage/SQLiteResultRow.h"
#include "storage/SQLiteResultSet.h"
#include "uikit/Image.h"

#include <utility>

namespace {

// A text column of a history row, empty for NULL.
std::string historyText(const SQLiteResultRow& row, const char* column)
{
    // Both NULL and a missing column fall back to the empty default, so callers never handle an
    // absent value.
    return row.textValueAtColumnWithName(column, std::string()).value_or(std::string());
}

// The columns a history row hands to the detail screen, and the record fields they fill.
constexpr std::pair<const char*, PlayerObject::Field> kHistoryDetailColumns[] = {
    { "assetname", PlayerObject::Field::AssetName },
    { "assetid", PlayerObject::Field::AssetId },
    { "assetidx", PlayerObject::Field::AssetIdx },
    { "assetidt", PlayerObject::Field::AssetIdt },
    { "assetactor", PlayerObject::Field::AssetActor },
    { "assetdirector", PlayerObject::Field::AssetDirector },
    { "assetregion", PlayerObject::Field::AssetRegion },
    { "assetpinyin", PlayerObject::Field::AssetPinyin },
    { "iconurl", PlayerObject::Field::IconUrl },
    { "photourl", PlayerObject::Field::PhotoUrl },
    { "lastdatetime", PlayerObject::Field::LastDatetime },
    { "description", PlayerObject::Field::Description },
    { "assettype", PlayerObject::Field::AssetType },
    { "clicktotal", PlayerObject::Field::ClickTotal },
    { "categoryname", PlayerObject::Field::CategoryName },
    { "assetvote", PlayerObject::Field::AssetVote },
    { "assethd", PlayerObject::Field::AssetHD },
    { "assetyear", PlayerObject::Field::AssetYear },
};

// The icon of a history row: its stored picture, or the app's icon when it has none or it cannot be read.
ns::Ref<ui::Image> historyIcon(const SQLiteResultRow& row)
{
    // Bytes that do not decode as an image fall through to the bundle icon, the same as having no
    // bytes.
    if (const auto bytes = row.blobValueAtColumnWithName("iconimage", std::nullopt)) {
        if (auto image = ui::Image::imageWithData(*bytes))
            return image;
    }
    return ui::Image::imageNamed("Icon.png");
}

} // namespace

std::string PlayHistoryGrid::badgeForAssetType(const std::optional<std::string>& assetType)
{
    // An absent type becomes empty text and so gets the default badge, like "10" or any unknown
    // code.
    const std::string type = assetType.value_or(std::string());
    if (type == "11")
        return "视";
    if (type == "12")
        return "艺";
    if (type == "13")
        return "漫";
    return "影";
}

std::string PlayHistoryGrid::keyForItemURL(std::string_view itemURLPrefix, const std::string& url)
{
    if (url.starts_with(itemURLPrefix))
        return url.substr(itemURLPrefix.size());
    const auto dash = url.rfind('-');
    // An address without any dash is taken whole as the key.
    return dash == std::string::npos ? url : url.substr(dash + 1);
}

void PlayHistoryGrid::refreshItems(fw::LauncherView& launcher, std::string_view itemURLPrefix)
{
    const auto rows = DBPlayerObjectHistoryStat::instance().getStat();
    // An unreadable store leaves the grid exactly as it was.
    if (!rows)
        return;
    for (const auto& row : *rows) {
        const std::string url = std::string(itemURLPrefix) + historyText(*row, "assetkey");
        auto item = launcher.itemWithURL(url);
        // An existing item keeps its title and gets the row's current picture.
        if (item) {
            item->setImage(historyIcon(*row));
        } else {
            // A new item is saved with the bundle icon address, because the picture object itself
            // is not persisted.
            item = ns::alloc<fw::LauncherItem>()->initWithTitle(historyText(*row, "assetname"), kIconImageURL, url, true);
            item->setImage(historyIcon(*row));
            launcher.addItem(item, true);
        }
        // Both updated and new items get the badge, so a changed type shows after each refresh.
        item->setBadgeValue(badgeForAssetType(historyText(*row, "assettype")));
    }
}

void PlayHistoryGrid::dropItems(fw::LauncherView& launcher, std::string_view itemURLPrefix, const std::vector<std::string>& keys)
{
    const auto delegate = launcher.delegate();
    // The delegate is detached during the removals and restored afterwards, so it hears none of
    // them.
    launcher.setDelegate(nullptr);
    for (const std::string& key : keys) {
        if (auto item = launcher.itemWithURL(std::string(itemURLPrefix) + key))
            launcher.removeItem(item, true);
    }
    launcher.setDelegate(delegate);
    // The grid is saved after the delegate is back, even when no key matched an item.
    launcher.persistLauncherItems();
}

bool PlayHistoryGrid::openPlayedVideo(const std::string& key)
{
    const auto rows = DBPlayerObjectHistoryStat::instance().getStatByKey(key);
    // A failed query or a key without rows navigates nowhere.
    if (!rows || rows->rowCount() == 0)
        return false;
    // The detail route opens first, and the record is handed over after the navigation call.
    auto open = fw::URLAction::actionWithURLPath(kPlayerDetailRoute);
    open->animated = true;
    fw::Navigator::navigator().openURLAction(open);
    // Only the first row of the key is used, even if the store holds several.
    const auto& row = *rows->rowAtIndex(0);
    auto record = ns::alloc<PlayerObject>();
    // Every listed column is copied, with NULL as empty text. The key comes from the argument
    // rather than the row.
    for (const auto& [column, field] : kHistoryDetailColumns)
        record->setValue(field, historyText(row, column));
    record->setAssetKey(key);
    handPlayerObjectToDetail(record);
    return true;
}
