#pragma once
// The record of one downloadable item: an application package offered by the app store, or a cached video.
// The record writes each stored change of its own to the table "DownloadInfo" of the download database through
// DownloadInfoTable, always queued, so no caller waits for the file; the statements run later on the database
// thread, in the order they were queued. A row is addressed by (AppID, Version); a missing text is stored as
// an empty text. The item's downloaded file is named where the items' files are named, above this layer: that
// place registers the remover of the file (setDownloadFileRemover).
//
// Threads: a record is changed from the main thread, the download engine's scheduler thread and the install
// queue's thread. Its state-changing operations (updateState, updateDownloadInfo, removeUpdateApp and the
// setters of state, downloadSize, rank and appSize) hold the record's own lock (lock(), recursive) while they
// change it and build and queue their statement, so the statements of one record reach the database in the
// order its changes were made; the four fields behind those setters can be read from any thread. The other
// fields are plain members: set them before the record is shared, or hold lock() while changing one that
// another thread may use.

#include "foundation/Object.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>

class DBResultSet;
struct DownloadInfoRow;

class AppUpdateInfo : public ns::Object {
public:
    // Deletes the downloaded file of the item (appId, version) when there is one.
    using DownloadFileRemover = void (*)(std::uint64_t appId, const std::string& version);

    // The size text of an item whose size the service did not give.
    static constexpr const char* kAppSizeUnknown = "大小未知";
    // The size text of a new cached video: only its reply tells its size.
    static constexpr const char* kVideoSizeUnknown = "0";

    // The item's id: the store id of an application; for a cached video the asset id and episode.
    std::uint64_t appId = 0;
    std::string appName;
    // Bundle identifier of the application.
    std::string identifier;
    // Version shown to the user ("1.0" for a cached video).
    std::string version;
    // Comparable version (dotted numbers).
    std::string cmpVersion;
    // Version installed before the offered update (update list only).
    std::string oldVersion;
    std::string updateDate;
    std::string shareDate;
    // Release notes of the version.
    std::string updateInfo;
    std::string iconUrl;
    // Category name (a video's genre text).
    std::string category;
    // The file comes from the store's own download server (and every cached video), not a file-hosting page.
    bool isCDN = false;
    std::string downloadUrl;
    // The confirmation page of a file-hosting download, sent as the referrer.
    std::string downloadUrlReal;
    // Title of the file-hosting file.
    std::string downloadName;
    // Expected SHA-1 of the package, lowercase hexadecimal; empty for a cached video.
    std::string ipaSha;
    // Total size of the file in bytes.
    std::uint64_t totalSize = 0;
    // KB/s.
    float downloadSpeed = 0;
    // 0 to 1.
    float downloadPercent = 0;
    std::uint64_t downloadCount = 0;
    // Recommendation text (an advert's description).
    std::string recommand;
    // Lowest system version the package runs on.
    std::string requiredVersion;
    double currentVersionRateStar = 0;
    bool isAd = false;
    // The download engine's marks, read by the queue's rows on the main thread while the engine changes them
    // on its threads: the item's address proved dead; the engine gave up on the item after repeated
    // failures. A start or a resume clears both.
    std::atomic<bool> isInvalidUrl { false };
    std::atomic<bool> isDownloadFailed { false };
    bool isPin = false;
    // The TracCategory code (64-bit: a topic's code is "5008" followed by the topic id's digits); a cached
    // video's asset type.
    std::int64_t categoryID = 0;
    std::int32_t subCategory = 0;
    std::int32_t rankType = 0;
    // Folder of the installed application.
    std::string installedPath;
    std::string executableName;
    // Size text of the installed application's folder.
    std::string folderSize;
    // Requested once when the download starts (only addresses beginning "http").
    std::string refrenceLink;
    // User agent of that request.
    std::string httpAgent;
    // Marked for wireless sharing.
    bool isReadyToShare = false;

    AppUpdateInfo() = default;

    // A new record: state 0, id 0, every other field zero, NO or empty.
    ns::Ref<AppUpdateInfo> init();
    // A record with every stored field of the current row of "select * from DownloadInfo": AppID, TotleSize
    // and DownloadSize read as 64-bit, the other numbers as 32-bit, IsCDN non-zero as YES. Nothing is stored.
    ns::Ref<AppUpdateInfo> initWithDownloadInfoRow(const DBResultSet& row);

    // The DownloadItemState code.
    std::int32_t state() const { return m_state.load(); }
    // Changes the state without storing it.
    void setState(std::int32_t state);
    // Bytes downloaded so far.
    std::uint64_t downloadSize() const { return m_downloadSize.load(); }
    // Changes the byte count without storing it.
    void setDownloadSize(std::uint64_t bytes);
    // Position in its list (never negative).
    std::int32_t rank() const { return m_rank.load(); }
    // A negative position is kept as 0.
    void setRank(std::int32_t rank);
    // Size text shown to the user: the store's size text, kAppSizeUnknown or kVideoSizeUnknown, "%.2fM" once
    // computed.
    std::string appSize() const;
    void setAppSize(std::string appSize);

    // Sets the state and stores what the code calls for: 2, 3, 4 the state; 6 and 7 the state and the size
    // text (7 then removes an item of category 5006 or 5007); 9 inserts the whole row; 0 also sets the byte
    // count to 0 and stores nothing; any other code stores nothing.
    void updateState(std::int32_t state);
    // Sets the byte count; in state 2 stores the progress, first turning a size text not known yet
    // (kAppSizeUnknown, kVideoSizeUnknown) into megabytes of totalSize once that is known (not 0).
    void updateDownloadInfo(std::uint64_t bytes);
    // Deletes the item's downloaded file when there is one, and queues the delete of its row.
    void removeUpdateApp();

    // The remover of the items' downloaded files, for the life of the process (any thread). Until one is
    // registered, a removed record loses only its row.
    static void setDownloadFileRemover(DownloadFileRemover remover);

    // The record's lock (see the top of this file).
    std::recursive_mutex& lock() const { return m_lock; }
    // The version, read under the lock: for a screen showing a record that another thread may change (a backup
    // makes an installed application's entry its local package, with the version it was backed up as).
    std::string versionSnapshot() const;

    std::string description() const override;

private:
    // The stored fields as a row of the table; called with the lock held.
    DownloadInfoRow storedRow() const;

    mutable std::recursive_mutex m_lock;
    std::atomic<std::int32_t> m_state { 0 };
    std::atomic<std::uint64_t> m_downloadSize { 0 };
    std::atomic<std::int32_t> m_rank { 0 };
    std::string m_appSize; // guarded by m_lock
};
