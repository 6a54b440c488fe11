#include "models/AppUpdateInfo.h"

#include "SDK/SQLiteHelper/DBResultSet.h"
#include "SDK/SQLiteHelper/SQLiteHelper.h"
#include "core/AppFilePathHelper.h"
#include "core/FilePathHelper.h"
#include "foundation/Format.h"
#include "foundation/Value.h"
#include "models/DownloadItemState.h"
#include "models/TracCategory.h"

namespace {

// Ids and sizes are unsigned 64-bit; the database keeps them as signed 64-bit integers of the same bits.
ns::Value stored(std::uint64_t value)
{
    return ns::Value(static_cast<std::int64_t>(value));
}

} // namespace

ns::Ref<AppUpdateInfo> AppUpdateInfo::init()
{
    return self<AppUpdateInfo>();
}

ns::Ref<AppUpdateInfo> AppUpdateInfo::initWithDownloadInfoRow(const DBResultSet& row)
{
    std::lock_guard lock(m_lock);
    appId = static_cast<std::uint64_t>(row.longLongIntForColumn("AppID"));
    appName = row.stringForColumn("AppName");
    identifier = row.stringForColumn("Indentifier");
    version = row.stringForColumn("Version");
    cmpVersion = row.stringForColumn("CmpVersion");
    iconUrl = row.stringForColumn("IconUrl");
    updateInfo = row.stringForColumn("UpdateInfo");
    downloadUrl = row.stringForColumn("DownloadUrl");
    totalSize = static_cast<std::uint64_t>(row.longLongIntForColumn("TotleSize"));
    m_appSize = row.stringForColumn("AppSize");
    m_downloadSize = static_cast<std::uint64_t>(row.longLongIntForColumn("DownloadSize"));
    m_state = row.intForColumn("UpdateState");
    updateDate = row.stringForColumn("UpdateDate");
    ipaSha = row.stringForColumn("IpaSha");
    categoryID = row.longLongIntForColumn("CategoryID");
    isCDN = row.intForColumn("IsCDN") != 0;
    subCategory = row.intForColumn("SubCategory");
    rankType = row.intForColumn("RankType");
    setRank(row.intForColumn("Rank"));
    return self<AppUpdateInfo>();
}

void AppUpdateInfo::setState(std::int32_t state)
{
    std::lock_guard lock(m_lock);
    m_state = state;
}

void AppUpdateInfo::setDownloadSize(std::uint64_t bytes)
{
    std::lock_guard lock(m_lock);
    m_downloadSize = bytes;
}

void AppUpdateInfo::setRank(std::int32_t rank)
{
    std::lock_guard lock(m_lock);
    m_rank = rank < 0 ? 0 : rank;
}

std::string AppUpdateInfo::appSize() const
{
    std::lock_guard lock(m_lock);
    return m_appSize;
}

void AppUpdateInfo::setAppSize(std::string appSize)
{
    std::lock_guard lock(m_lock);
    m_appSize = std::move(appSize);
}

void AppUpdateInfo::updateState(std::int32_t state)
{
    std::lock_guard lock(m_lock);
    m_state = state;
    SQLiteHelper& database = SQLiteHelper::getInstance();
    switch (state) {
    case DownloadItemStateNew:
        m_downloadSize = 0;
        break;
    case DownloadItemStateDownloading:
    case DownloadItemStateWaiting:
    case DownloadItemStatePaused:
        database.asynExecuteUpdate(kUpdateStateSQL, ns::Array { state, stored(appId), version });
        break;
    case DownloadItemStateLocalPackage:
        database.asynExecuteUpdate(kUpdateStateAndSizeTextSQL, ns::Array { state, m_appSize, stored(appId), version });
        break;
    case DownloadItemStateUnsupported:
        database.asynExecuteUpdate(kUpdateStateAndSizeTextSQL, ns::Array { state, m_appSize, stored(appId), version });
        if (categoryID == TracCategoryUnlisted1 || categoryID == TracCategoryUnlisted2)
            removeUpdateApp();
        break;
    case DownloadItemStateRecorded:
        database.asynExecuteUpdate(kInsertSQL,
            ns::Array { stored(appId), appName, identifier, version, cmpVersion, iconUrl, updateInfo, downloadUrl,
                stored(totalSize), m_appSize, stored(m_downloadSize), state, updateDate, ipaSha, categoryID,
                isCDN ? 1 : 0, subCategory, rankType, m_rank.load() });
        break;
    default:
        break;
    }
}

void AppUpdateInfo::updateDownloadInfo(std::uint64_t bytes)
{
    std::lock_guard lock(m_lock);
    m_downloadSize = bytes;
    const std::int32_t state = m_state;
    if (state != DownloadItemStateDownloading)
        return;
    SQLiteHelper& database = SQLiteHelper::getInstance();
    // The engine stores the count as a transfer starts, before its reply tells the total: the size text waits
    // for it, as "0.00M" would stay for good.
    const bool sizeTextKnown = m_appSize != kAppSizeUnknown && m_appSize != kVideoSizeUnknown;
    if (!sizeTextKnown && totalSize > 0) {
        // Megabytes as a single-precision product, as the size has always been shown.
        const float megabytes = static_cast<float>(totalSize) * (1.0f / 1048576.0f);
        m_appSize = ns::format("%.2fM", megabytes);
        database.asynExecuteUpdate(kUpdateProgressWithSizeTextSQL,
            ns::Array { stored(bytes), state, stored(totalSize), m_appSize, stored(appId), version });
    } else {
        database.asynExecuteUpdate(
            kUpdateProgressSQL, ns::Array { stored(bytes), state, stored(totalSize), stored(appId), version });
    }
}

void AppUpdateInfo::removeUpdateApp()
{
    std::lock_guard lock(m_lock);
    const FilePathHelper& files = FilePathHelper::getInstance();
    if (const auto path = AppFilePathHelper::getInstance().getIpaFilePathWith(appId, version);
        path && files.isFileExist(*path))
        files.deleteFile(*path);
    SQLiteHelper::getInstance().asynExecuteUpdate(kDeleteSQL, ns::Array { stored(appId), version });
}

std::string AppUpdateInfo::description() const
{
    std::lock_guard lock(m_lock);
    return ns::format("%@ {appId = %llu, appName = %@, version = %@, state = %d}", className(),
        static_cast<unsigned long long>(appId), appName, version, m_state.load());
}
