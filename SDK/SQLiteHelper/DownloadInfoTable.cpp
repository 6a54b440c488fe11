/*
 * Binds each DownloadInfo statement's arguments in placeholder order and hands the statement to
 * the shared SQLiteHelper. Changes addressed to one (AppID, Version) row are queued and return at
 * once. The bulk delete and the full read wait for the database thread.
 */
#include "SDK/SQLiteHelper/DownloadInfoTable.h"

#include "SDK/SQLiteHelper/DBResultSet.h"
#include "SDK/SQLiteHelper/SQLiteHelper.h"
#include "foundation/Value.h"

namespace {

ns::Value stored(std::uint64_t value)
{
    // The cast keeps the bits: 18446744073709551615 is stored as -1, and longLongIntForColumn read
    // back through a cast to unsigned gives the same value again.
    return ns::Value(static_cast<std::int64_t>(value));
}

void queue(const char* sql, const ns::Array& arguments)
{
    // The outcome is never seen here; a failure shows only as the connection's log line.
    SQLiteHelper::getInstance().asynExecuteUpdate(sql, arguments);
}

} // namespace

void DownloadInfoTable::insert(const DownloadInfoRow& row)
{
    // The 19 values follow the column list of kInsertSQL one for one. A missing or extra value
    // makes the connection refuse the statement on the placeholder count.
    queue(kInsertSQL,
        ns::Array { stored(row.appId), row.appName, row.identifier, row.version, row.cmpVersion, row.iconUrl,
            row.updateInfo, row.downloadUrl, stored(row.totalSize), row.appSize, stored(row.downloadSize),
            row.updateState, row.updateDate, row.ipaSha, row.categoryID, row.isCDN ? 1 : 0, row.subCategory,
            row.rankType, row.rank });
}

void DownloadInfoTable::setState(std::uint64_t appId, const std::string& version, std::int32_t state)
{
    // The SET values come first, then AppID and Version for the where clause, in the order of the
    // placeholders.
    queue(kUpdateStateSQL, ns::Array { state, stored(appId), version });
}

void DownloadInfoTable::setStateAndSizeText(
    std::uint64_t appId, const std::string& version, std::int32_t state, const std::string& appSize)
{
    queue(kUpdateStateAndSizeTextSQL, ns::Array { state, appSize, stored(appId), version });
}

void DownloadInfoTable::setProgress(std::uint64_t appId, const std::string& version, std::uint64_t downloadSize,
    std::int32_t state, std::uint64_t totalSize)
{
    queue(kUpdateProgressSQL, ns::Array { stored(downloadSize), state, stored(totalSize), stored(appId), version });
}

void DownloadInfoTable::setProgressAndSizeText(std::uint64_t appId, const std::string& version,
    std::uint64_t downloadSize, std::int32_t state, std::uint64_t totalSize, const std::string& appSize)
{
    queue(kUpdateProgressWithSizeTextSQL,
        ns::Array { stored(downloadSize), state, stored(totalSize), appSize, stored(appId), version });
}

void DownloadInfoTable::setDownloadUrl(std::uint64_t appId, const std::string& version, const std::string& downloadUrl)
{
    queue(kUpdateDownloadUrlSQL, ns::Array { downloadUrl, stored(appId), version });
}

void DownloadInfoTable::remove(std::uint64_t appId, const std::string& version)
{
    queue(kDeleteSQL, ns::Array { stored(appId), version });
}

void DownloadInfoTable::removeUnaddressed()
{
    // Waited, so the rows are gone when this returns, and statements queued earlier from this
    // thread have already run.
    SQLiteHelper::getInstance().syncExecuteUpdate(kDeleteUnaddressedSQL);
}

ns::Ref<DBResultSet> DownloadInfoTable::selectAll()
{
    return SQLiteHelper::getInstance().syncExecuteQuery(kSelectAllSQL);
}
