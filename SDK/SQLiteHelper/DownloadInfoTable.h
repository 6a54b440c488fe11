#pragma once
// The table "DownloadInfo" of the download database: one row per download item, addressed by (AppID, Version)
// in every change statement and in the single-row delete. Every statement that reads or changes the table is
// written here; the download record and the download engine reach the table only through these operations.
//
// Ids and sizes are unsigned 64-bit; the table keeps them as signed 64-bit integers of the same bits. A text
// is bound as it is (an empty text for a missing one), never as NULL.
//
// Threads: any thread but the database's own. The waited operations block until the database thread has run
// them; the queued ones return at once and run in the order they were queued, after everything queued before.

#include "foundation/Object.h"

#include <cstdint>
#include <string>

class DBResultSet;

// Every column of one row, in the order of the insert statement.
struct DownloadInfoRow {
    std::uint64_t appId = 0;
    std::string appName;
    std::string identifier;
    std::string version;
    std::string cmpVersion;
    std::string iconUrl;
    std::string updateInfo;
    std::string downloadUrl;
    std::uint64_t totalSize = 0;
    std::string appSize;
    std::uint64_t downloadSize = 0;
    std::int32_t updateState = 0;
    std::string updateDate;
    std::string ipaSha;
    std::int64_t categoryID = 0;
    bool isCDN = false;
    std::int32_t subCategory = 0;
    std::int32_t rankType = 0;
    std::int32_t rank = 0;
};

class DownloadInfoTable {
public:
    // The statements, as the database has always received them.
    static constexpr const char* kInsertSQL
        = "insert into DownloadInfo (AppID,AppName,Indentifier,Version,CmpVersion,IconUrl,UpdateInfo,DownloadUrl,"
          "TotleSize,AppSize,DownloadSize,UpdateState,UpdateDate,IpaSha,CategoryID,IsCDN,SubCategory,RankType,Rank) "
          "values(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)";
    static constexpr const char* kUpdateStateSQL = "update DownloadInfo set UpdateState=? where AppID=? and Version=?";
    static constexpr const char* kUpdateStateAndSizeTextSQL
        = "update DownloadInfo set UpdateState=?, AppSize=? where AppID=? and Version=?";
    static constexpr const char* kUpdateProgressWithSizeTextSQL
        = "update DownloadInfo set DownloadSize=?, UpdateState=?, TotleSize=?, AppSize=? where AppID=? and Version=?";
    // No space before "where": the statement is kept as the database has always received it.
    static constexpr const char* kUpdateProgressSQL
        = "update DownloadInfo set DownloadSize=?, UpdateState=?, TotleSize=?where AppID=? and Version=?";
    static constexpr const char* kUpdateDownloadUrlSQL
        = "update DownloadInfo set DownloadUrl=? where AppID=? and Version=?";
    static constexpr const char* kDeleteSQL = "delete from DownloadInfo where AppID=? and Version=?";
    static constexpr const char* kDeleteUnaddressedSQL
        = "delete from DownloadInfo where DownloadUrl = '' and DownloadSize < TotleSize";
    static constexpr const char* kSelectAllSQL = "select * from DownloadInfo";

    // A new row with every column. Queued.
    static void insert(const DownloadInfoRow& row);
    // UpdateState of the item's row. Queued.
    static void setState(std::uint64_t appId, const std::string& version, std::int32_t state);
    // UpdateState and the size text AppSize of the item's row. Queued.
    static void setStateAndSizeText(
        std::uint64_t appId, const std::string& version, std::int32_t state, const std::string& appSize);
    // DownloadSize, UpdateState and TotleSize of the item's row. Queued.
    static void setProgress(std::uint64_t appId, const std::string& version, std::uint64_t downloadSize,
        std::int32_t state, std::uint64_t totalSize);
    // The same and the size text AppSize. Queued.
    static void setProgressAndSizeText(std::uint64_t appId, const std::string& version, std::uint64_t downloadSize,
        std::int32_t state, std::uint64_t totalSize, const std::string& appSize);
    // DownloadUrl of the item's row. Queued.
    static void setDownloadUrl(std::uint64_t appId, const std::string& version, const std::string& downloadUrl);
    // Deletes the item's row. Queued.
    static void remove(std::uint64_t appId, const std::string& version);

    // Deletes the rows that have no address and are not downloaded whole. Waited.
    static void removeUnaddressed();
    // Every row, or null when the query failed. Waited.
    static ns::Ref<DBResultSet> selectAll();
};
