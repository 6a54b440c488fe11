#pragma once
// The favourite apps: the table "appfavoritestat" of the statistics file, keyed by the app's store id.
// addStat() replaces the row and makes it the newest; setStat() refreshes the texts in place (the image and
// the row's place stay). Rows come back newest first. getStat, getCount, delStat and dropTable come from
// DBStatStore.
//
// Threads: any (the store's lock, see DBStatStore); the screens call it on the main thread.

#include "storage/DBStatStore.h"

#include <cstdint>
#include <optional>
#include <string>

class AppFavoriteStat;
class SQLiteResultSet;

class DBAppFavoriteStat : public DBStatStore {
public:
    static constexpr const char* kTableName = "appfavoritestat";

    // The process's store (a shared instance: after a reset for tests the next one opens the current sandbox's
    // file).
    static DBAppFavoriteStat& instance();

    void addStat(const ns::Ref<AppFavoriteStat>& stat);
    void setStat(const ns::Ref<AppFavoriteStat>& stat);
    ns::Ref<SQLiteResultSet> getStatByapplicationId(const std::optional<std::string>& applicationId);
    std::int64_t getCountByapplicationId(const std::optional<std::string>& applicationId);
    void delStatByapplicationId(const std::optional<std::string>& applicationId);

private:
    DBAppFavoriteStat();
};
