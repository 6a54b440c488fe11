#pragma once
// What the three statistics stores share: each opens its own connection to the statistics file
// "zelvano.sqlite" in Documents, creates its table there when the table is missing (a table that exists is
// used as it is), and runs each call's statements under the store's one lock, so that the main thread and a
// background thread never use the connection at once. Result sets are complete values when they leave the
// lock.
//
// When the file cannot be opened the store keeps no connection: writes do nothing, selects answer nothing
// and counts answer 0, for the store's life. No failure reaches the caller; the access layer logs it.
//
// Threads: any; one call at a time per store (the lock).

#include "foundation/Object.h"

#include <cstdint>
#include <mutex>
#include <string>

class SQLiteQuery;
class SQLiteResultSet;
class SQLiteWrapper;

class DBStatStore : public ns::Object {
public:
    static constexpr const char* kFileName = "zelvano.sqlite";

    // The store's connection; null when the file failed to open. Statements run on it directly bypass the
    // store's lock: for tests and diagnostics on the calling thread only.
    ns::Ref<SQLiteWrapper> sqlitewrapper() const { return m_sqlitewrapper; }

protected:
    DBStatStore(const std::string& tableName, const std::string& createText);

    // The write, its outcome ignored.
    void write(const ns::Ref<SQLiteQuery>& query);
    ns::Ref<SQLiteResultSet> select(const ns::Ref<SQLiteQuery>& query);
    // The integer reading of the first column of the first row, widened; 0 when the select fails.
    std::int64_t count(const ns::Ref<SQLiteQuery>& query);
    // The delete, then "VACUUM;" whatever the delete's outcome.
    void deleteAndVacuum(const ns::Ref<SQLiteQuery>& query);
    // The drop text, when the store's table exists.
    void dropStoreTable(const std::string& dropText);

private:
    std::string m_tableName;
    std::recursive_mutex m_lock; // guards the use of m_sqlitewrapper
    ns::Ref<SQLiteWrapper> m_sqlitewrapper;
};
