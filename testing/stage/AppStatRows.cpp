/*
 * Builds one statistics record per call with ns::alloc, fills in the given fields and hands it to
 * the matching store singleton: the favourites store for a followed app, and the download store or
 * the browse store for an app stat.
 */
#include "stage/AppStatRows.h"

#include "storage/AppDownloadStat.h"
#include "storage/AppFavoriteStat.h"
#include "storage/DBAppDownloadStat.h"
#include "storage/DBAppFavoriteStat.h"

#include <utility>

namespace testing_support {

void addFollowedApp(const std::string& applicationId, const std::string& name, const std::string& priceTrend)
{
    auto stat = ns::alloc<AppFavoriteStat>();
    stat->applicationId = applicationId;
    stat->name = name;
    stat->priceTrend = priceTrend;
    DBAppFavoriteStat::instance().addStat(stat);
}

void addAppStat(const std::string& applicationId, const std::string& name, std::optional<std::string> lastPrice, bool downloaded)
{
    auto stat = ns::alloc<AppDownloadStat>();
    stat->applicationId = applicationId;
    stat->name = name;
    // A nullopt lastPrice is stored as it is, for an app with no known price.
    stat->lastPrice = std::move(lastPrice);
    if (downloaded)
        DBAppDownloadStat::instance().addDownloadStat(stat);
    else
        DBAppDownloadStat::instance().addBrowseStat(stat);
}

} // namespace testing_support
