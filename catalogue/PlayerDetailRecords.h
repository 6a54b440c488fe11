#pragma once
// The statistics records the detail screen writes: the play-history row of the video shown, and the browse
// record of the app texts the screen was handed. Each carries the screen's icon of the video. Pure
// builders; main thread (they share the caller's records).

#include "foundation/Object.h"
#include "foundation/Value.h"

namespace ui {
class Image;
}

class AppDownloadStat;
class PlayerObject;
class PlayerObjectHistoryStat;

struct PlayerDetailRecords {
    // The history row: the record's texts under the same names, and the icon.
    static ns::Ref<PlayerObjectHistoryStat> historyRow(const PlayerObject& record, const ns::Ref<ui::Image>& icon);
    // The browse record: the texts of the same keys of the dictionary ("applicationId", "name", "iconUrl",
    // "itunesUrl", "downloads", "categoryName", "currentPrice", "lastPrice", "expireDatetime", "fileSize",
    // "priceTrend", "language", "currentVersion", "description"; a key that is absent or no text stays
    // unset), and the icon. Null when the dictionary gives no application id: such a record would be an
    // empty row keyed by nothing.
    static ns::Ref<AppDownloadStat> browseRecord(const ns::Value& detail, const ns::Ref<ui::Image>& icon);
};
