#pragma once
// The play-history store: one row per played video in the table "playerobjecthistorystat" of the
// statistics file, keyed by the index record's key. Writing a record that is already there replaces the row
// and makes it the newest (a video played again moves to the top); rows come back newest first (by their
// creation time, to the second). A record without a key is a new row at every write. getStat, getCount,
// delStat and dropTable come from DBStatStore.
//
// Threads: any. The detail screen writes on the main thread while the history screens' clearing jobs read
// and delete on background threads; the store's lock serialises them (see DBStatStore).

#include "storage/DBStatStore.h"

#include <cstdint>
#include <optional>
#include <string>

class PlayerObjectHistoryStat;
class SQLiteResultSet;

class DBPlayerObjectHistoryStat : public DBStatStore {
public:
    static constexpr const char* kTableName = "playerobjecthistorystat";
    // The statements that create the table, write a record and read every row.
    static const char* const kCreateText;
    static const char* const kReplaceText;
    static const char* const kSelectText;

    // The one store, opened on the first call.
    // The process's store (a shared instance: after a reset for tests the next one opens the current sandbox's
    // file).
    static DBPlayerObjectHistoryStat& instance();

    void addStat(const ns::Ref<PlayerObjectHistoryStat>& stat);
    // Updates the texts of the row of the record's key; the image and the row's place stay.
    void setStat(const ns::Ref<PlayerObjectHistoryStat>& stat);
    // The 21 columns of the rows of that key (an empty set when none), or null on error.
    ns::Ref<SQLiteResultSet> getStatByKey(const std::optional<std::string>& key);
    std::int64_t getCountByKey(const std::optional<std::string>& key);
    // Deletes the rows of the key, then compacts the file.
    void delStatByKey(const std::optional<std::string>& key);

private:
    DBPlayerObjectHistoryStat();
};
