/*
 * Builds the two statistics records by copying texts field by field, each with the icon passed in.
 * historyRow copies the video record whole. browseRecord reads the app texts from a dictionary by
 * key and refuses one without an application id.
 */
#include "catalogue/PlayerDetailRecords.h"

#include "catalogue/PlayerObject.h"
#include "storage/AppDownloadStat.h"
#include "storage/PlayerObjectHistoryStat.h"

#include <optional>
#include <string>
#include <utility>

namespace {

std::optional<std::string> playerDetailText(const ns::Value& detail, const char* key)
{
    const ns::Value* value = detail.find(key);
    // An absent key and a value that is no text both give none; an empty text is kept as it is.
    if (!value || !value->isText())
        return std::nullopt;
    return value->asText();
}

} // namespace

ns::Ref<PlayerObjectHistoryStat> PlayerDetailRecords::historyRow(const PlayerObject& record, const ns::Ref<ui::Image>& icon)
{
    // Every field gets the record's value of the same name; the icon is the caller's, not the
    // record's.
    auto row = ns::alloc<PlayerObjectHistoryStat>();
    row->assetName = record.assetName();
    row->assetId = record.assetId();
    row->assetIdx = record.assetIdx();
    row->assetIdt = record.assetIdt();
    row->assetKey = record.assetKey();
    row->assetActor = record.assetActor();
    row->assetDirector = record.assetDirector();
    row->assetRegion = record.assetRegion();
    row->assetPinyin = record.assetPinyin();
    row->iconUrl = record.iconUrl();
    row->iconImage = icon;
    row->photoUrl = record.photoUrl();
    row->lastDatetime = record.lastDatetime();
    row->descriptionText = record.descriptionText();
    row->assetType = record.assetType();
    row->clickTotal = record.clickTotal();
    row->categoryName = record.categoryName();
    row->assetVote = record.assetVote();
    row->assetHD = record.assetHD();
    row->assetYear = record.assetYear();
    return row;
}

ns::Ref<AppDownloadStat> PlayerDetailRecords::browseRecord(const ns::Value& detail, const ns::Ref<ui::Image>& icon)
{
    auto applicationId = playerDetailText(detail, "applicationId");
    // An id that is absent, no text or empty gives no record at all.
    if (!applicationId || applicationId->empty())
        return nullptr;
    auto stat = ns::alloc<AppDownloadStat>();
    stat->applicationId = std::move(applicationId);
    using Field = AppDownloadStat::Text AppDownloadStat::*;
    // Each field is paired with its key through a pointer to member, so one loop fills them all;
    // the key "description" feeds descriptionText.
    const std::pair<Field, const char*> texts[] = { { &AppDownloadStat::name, "name" },
        { &AppDownloadStat::iconUrl, "iconUrl" }, { &AppDownloadStat::itunesUrl, "itunesUrl" },
        { &AppDownloadStat::downloads, "downloads" }, { &AppDownloadStat::categoryName, "categoryName" },
        { &AppDownloadStat::currentPrice, "currentPrice" }, { &AppDownloadStat::lastPrice, "lastPrice" },
        { &AppDownloadStat::expireDatetime, "expireDatetime" }, { &AppDownloadStat::fileSize, "fileSize" },
        { &AppDownloadStat::priceTrend, "priceTrend" }, { &AppDownloadStat::language, "language" },
        { &AppDownloadStat::currentVersion, "currentVersion" }, { &AppDownloadStat::descriptionText, "description" } };
    for (const auto& [field, key] : texts)
        (*stat).*field = playerDetailText(detail, key);
    stat->launcherImage = icon;
    return stat;
}
