#pragma once
// What the three statistics stores share: each opens its own connection to the statistics file
// "zelvano.sqlite" in Documents (with write-ahead logging and normal syncing, so that a row costs little on
// the main thread), creates its table there when the table is missing (a table that exists is used as it
// is), and runs each call's statements under the store's one lock, so that the main thread and a background
// thread never use the connection at once. Result sets are complete values when they leave the
// lock. The operations on the whole table (getStat, getCount, delStat, dropTable) are the same in every
// store but for the statement texts each store gives; a store binds its record's fields through the
// record's column layout (RecordColumns).
//
// When the file cannot be opened the store keeps no connection: writes do nothing, selects answer nothing
// and counts answer 0, for the store's life. No failure reaches the caller; the access layer logs it.
//
// Threads: any; one call at a time per store (the lock).

#include "foundation/Object.h"
#include "storage/SQLiteQuery.h"

#include <cstdint>
#include <mutex>
#include <optional>
#include <span>
#include <string>

namespace ui {
class Image;
}

class SQLiteResultSet;
class SQLiteWrapper;

class DBStatStore : public ns::Object {
public:
    static constexpr const char* kFileName = "zelvano.sqlite";

    // A store's statements on its whole table.
    struct TableStatements {
        const char* create;
        const char* selectAll; // every row, newest first
        const char* countAll;
        const char* deleteAll;
        const char* drop;
    };

    // A record's columns in the order of its store's replace statement: the key, the texts before the image,
    // the image (stored as its PNG encoding, NULL without one), the texts after it. The store's update
    // statement, where it has one, sets the same texts in the same order and takes the key last.
    template <class Record>
    struct RecordColumns {
        using Text = std::optional<std::string> Record::*;
        Text key;
        std::span<const Text> textsBeforeImage;
        ns::Ref<ui::Image> Record::*image;
        std::span<const Text> textsAfterImage;
    };

    // The store's connection; null when the file failed to open. Statements run on it directly bypass the
    // store's lock: for tests and diagnostics on the calling thread only.
    ns::Ref<SQLiteWrapper> sqlitewrapper() const { return m_sqlitewrapper; }

    // Every row, newest first, or null on error.
    ns::Ref<SQLiteResultSet> getStat();
    std::int64_t getCount();
    // Deletes every row, then compacts the file.
    void delStat();
    // Drops the store's table, when it exists.
    void dropTable();

protected:
    DBStatStore(const std::string& tableName, const TableStatements& statements);

    // The write, its outcome ignored.
    void write(const ns::Ref<SQLiteQuery>& query);
    ns::Ref<SQLiteResultSet> select(const ns::Ref<SQLiteQuery>& query);
    // The integer reading of the first column of the first row, widened; 0 when the select fails.
    std::int64_t count(const ns::Ref<SQLiteQuery>& query);
    // The delete, then "VACUUM;" whatever the delete's outcome.
    void deleteAndVacuum(const ns::Ref<SQLiteQuery>& query);

    // The statement with a row's key as its one parameter.
    static ns::Ref<SQLiteQuery> keyQuery(const char* text, const std::optional<std::string>& key);
    // The replace statement with the record's columns bound in the layout's order.
    template <class Record>
    static ns::Ref<SQLiteQuery> replaceQuery(const char* text, const Record& record, const RecordColumns<Record>& columns)
    {
        auto query = keyQuery(text, record.*columns.key);
        addTextParams(*query, record, columns.textsBeforeImage);
        addImageParam(*query, record.*columns.image);
        addTextParams(*query, record, columns.textsAfterImage);
        return query;
    }
    // The update statement with the record's texts bound in the layout's order, then its key.
    template <class Record>
    static ns::Ref<SQLiteQuery> updateQuery(const char* text, const Record& record, const RecordColumns<Record>& columns)
    {
        auto query = SQLiteQuery::queryWithQueryString(text);
        addTextParams(*query, record, columns.textsBeforeImage);
        addTextParams(*query, record, columns.textsAfterImage);
        query->addTextParamWithValue(record.*columns.key);
        return query;
    }

private:
    template <class Record>
    static void addTextParams(SQLiteQuery& query, const Record& record, std::span<const typename RecordColumns<Record>::Text> texts)
    {
        for (const auto text : texts)
            query.addTextParamWithValue(record.*text);
    }
    static void addImageParam(SQLiteQuery& query, const ns::Ref<ui::Image>& image);

    std::string m_tableName;
    TableStatements m_statements;
    std::recursive_mutex m_lock; // guards the use of m_sqlitewrapper
    ns::Ref<SQLiteWrapper> m_sqlitewrapper;
};
