/*
 * Holds an application item's fields and keeps its stored download row in step with them.
 * initWithDownloadInfoRow fills the item from a row, and the setters change single fields under
 * the item's lock. updateState and updateDownloadInfo change memory and then write whatever the
 * new state needs to the download-info table. The package file is removed through a function
 * registered once for the whole process; while none is registered, removeUpdateApp removes only
 * the stored row.
 */
#include "models/AppUpdateInfo.h"

#include "SDK/SQLiteHelper/DBResultSet.h"
#include "SDK/SQLiteHelper/DownloadInfoTable.h"
#include "foundation/Format.h"
#include "models/DownloadItemState.h"
#include "models/TracCategory.h"

#include <atomic>

namespace {

// Atomic, so a registration and a removal on another thread do not race. It is null until
// setDownloadFileRemover is called.
constinit std::atomic<AppUpdateInfo::DownloadFileRemover> registeredFileRemover { nullptr };

} // namespace

void AppUpdateInfo::setDownloadFileRemover(DownloadFileRemover remover)
{
    registeredFileRemover = remover;
}

ns::Ref<AppUpdateInfo> AppUpdateInfo::init()
{
    return self<AppUpdateInfo>();
}

ns::Ref<AppUpdateInfo> AppUpdateInfo::initWithDownloadInfoRow(const DBResultSet& row)
{
    // The whole fill happens under the lock, so a reader that takes the lock never sees a
    // half-filled item.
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
    // Negative ranks are clamped to zero: -3 becomes 0, while 5 stays 5.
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
    // Each state writes only what it needs. New only clears the byte count in memory. Downloading,
    // waiting and paused store just the state. Local package and unsupported also store the size
    // text, and recorded inserts the whole row. Any other state changes memory only.
    switch (state) {
    case DownloadItemStateNew:
        m_downloadSize = 0;
        break;
    case DownloadItemStateDownloading:
    case DownloadItemStateWaiting:
    case DownloadItemStatePaused:
        DownloadInfoTable::setState(appId, version, state);
        break;
    case DownloadItemStateLocalPackage:
        DownloadInfoTable::setStateAndSizeText(appId, version, state, m_appSize);
        break;
    case DownloadItemStateUnsupported:
        DownloadInfoTable::setStateAndSizeText(appId, version, state, m_appSize);
        // Unsupported items in either of the two unlisted categories also lose their file and
        // their stored row.
        if (categoryID == TracCategoryUnlisted1 || categoryID == TracCategoryUnlisted2)
            removeUpdateApp();
        break;
    case DownloadItemStateRecorded:
        DownloadInfoTable::insert(storedRow());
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
    // Only a downloading item writes progress; in any other state, just the in-memory count
    // changes.
    if (state != DownloadItemStateDownloading)
        return;
    // The engine stores the count as a transfer starts, before its reply tells the total: the size text waits
    // for it, as "0.00M" would stay for good.
    const bool sizeTextKnown = m_appSize != kAppSizeUnknown && m_appSize != kVideoSizeUnknown;
    // The size text is filled only once the total is known. While totalSize is still 0, the
    // unknown text stays and only the progress is stored.
    if (!sizeTextKnown && totalSize > 0) {
        // Megabytes as a single-precision product, as the size has always been shown.
        const float megabytes = static_cast<float>(totalSize) * (1.0f / 1048576.0f);
        // For example, a totalSize of 5242880 bytes gives 5.0 megabytes and the text "5.00M",
        // which is stored together with the progress.
        m_appSize = ns::format("%.2fM", megabytes);
        DownloadInfoTable::setProgressAndSizeText(appId, version, bytes, state, totalSize, m_appSize);
    } else {
        DownloadInfoTable::setProgress(appId, version, bytes, state, totalSize);
    }
}

void AppUpdateInfo::removeUpdateApp()
{
    std::lock_guard lock(m_lock);
    // The function is read out of the atomic once, so the null test and the call use the same
    // function.
    if (const DownloadFileRemover removeFile = registeredFileRemover)
        removeFile(appId, version);
    DownloadInfoTable::remove(appId, version);
}

DownloadInfoRow AppUpdateInfo::storedRow() const
{
    // This reads the fields without taking the lock itself; updateState calls it while already
    // holding the lock.
    return DownloadInfoRow { appId, appName, identifier, version, cmpVersion, iconUrl, updateInfo, downloadUrl,
        totalSize, m_appSize, m_downloadSize, m_state, updateDate, ipaSha, categoryID, isCDN, subCategory, rankType,
        m_rank };
}

std::string AppUpdateInfo::versionSnapshot() const
{
    // The copy is taken under the lock, so the caller keeps a consistent version string even if
    // another thread changes the field later.
    std::lock_guard guard(m_lock);
    return version;
}

std::string AppUpdateInfo::description() const
{
    std::lock_guard lock(m_lock);
    // m_state is atomic and is read here through load().
    return ns::format("%@ {appId = %llu, appName = %@, version = %@, state = %d}", className(),
        static_cast<unsigned long long>(appId), appName, version, m_state.load());
}
