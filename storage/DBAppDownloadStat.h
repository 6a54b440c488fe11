#pragma once
// The store of apps the user looked at (download flag 0) or downloaded (flag 1): the table
// "appdownloadstat" of the statistics file, keyed by the app's store id. add... replaces the row and makes
// it the newest; setDownloadStat() changes the flag in place. Rows come back newest first. getStat,
// getCount, delStat and dropTable come from DBStatStore.
//
// Threads: any (the store's lock, see DBStatStore); the screens call it on the main thread.

#include "storage/DBStatStore.h"

#include <cstdint>
#include <optional>
#include <string>

class AppDownloadStat;
class SQLiteResultSet;

class DBAppDownloadStat : public DBStatStore {
public:
    static constexpr const char* kTableName = "appdownloadstat";

    // The process's store (a shared instance: after a reset for tests the next one opens the current sandbox's
    // file).
    static DBAppDownloadStat& instance();

    // Records the app as looked at, or as downloaded.
    void addBrowseStat(const ns::Ref<AppDownloadStat>& stat);
    void addDownloadStat(const ns::Ref<AppDownloadStat>& stat);
    // Marks the app's row as downloaded; nothing when there is none.
    void setDownloadStat(const std::optional<std::string>& applicationId);

    ns::Ref<SQLiteResultSet> getStatByapplicationId(const std::optional<std::string>& applicationId);
    ns::Ref<SQLiteResultSet> getBrowseStat();
    ns::Ref<SQLiteResultSet> getDownloadStat();
    std::int64_t getDownloadCountByapplicationId(const std::optional<std::string>& applicationId);
    std::int64_t getBrowseCount();
    std::int64_t getDownloadCount();

    void delStatByapplicationId(const std::optional<std::string>& applicationId);

private:
    DBAppDownloadStat();
    void add(const ns::Ref<AppDownloadStat>& stat, std::int32_t downloadFlag);
};
