#pragma once
// One open connection to one SQLite database file. Statements are SQLiteQuery objects run on the calling
// thread: prepared, bound, stepped and finalized within the call; a select answers a complete result set.
// Every failure answers NO or nothing, writes the line "error: %@" with SQLite's error text and keeps that
// text in lastErrorMessage ("no error" after a success); the connection stays usable.
//
// Each connection waits up to kBusyTimeoutMilliseconds when another connection to the same file holds the
// lock, so that a write meeting another connection's statement is delayed instead of lost.
//
// Names and paths that come in as values are never spliced into SQL: tableExists() quotes the table name as
// an identifier, attachDatabase() binds the path and quotes the schema name.
//
// A wrapper whose opening failed (or that was never opened) runs nothing: NO, nothing or 0.
//
// Threads: a wrapper takes no lock of its own; its owner keeps two threads from running statements on it at
// once. lastErrorMessage may be read and set from any thread.

#include "foundation/Object.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

class SQLiteConnection;
class SQLiteInsertQuery;
class SQLiteQuery;
class SQLiteQueryParameter;
class SQLiteResultSet;

class SQLiteWrapper : public ns::Object {
public:
    // Path types of pathForPathType().
    static constexpr std::int32_t kLibraryPathType = 0;
    static constexpr std::int32_t kDocumentsPathType = 1;
    static constexpr std::int32_t kResourcePathType = 2;
    static constexpr std::int32_t kBundlePathType = 3;
    static constexpr std::int32_t kTemporaryPathType = 4;

    static constexpr int kBusyTimeoutMilliseconds = 5000;

    SQLiteWrapper();
    ~SQLiteWrapper() override;

    // Opens (creating when missing) the file; null, with the line "sqlite3_open failed(%d) with %s", when
    // it cannot be opened.
    ns::Ref<SQLiteWrapper> initWithFilepath(const std::string& path);
    // The file of that name in Documents, or in the application's resource folder.
    ns::Ref<SQLiteWrapper> initWithDocumentFilename(const std::string& filename);
    ns::Ref<SQLiteWrapper> initWithResourceFilename(const std::string& filename);

    // 0 Library, 1 Documents, 2 the bundle's resource folder, 3 the bundle's own folder, 4 the temporary
    // folder; nothing for any other code or when the folder is unknown.
    static std::optional<std::string> pathForPathType(std::int32_t pathType);
    // The folder of the code with the file name appended as a path component.
    static std::optional<std::string> pathOfFile(const std::string& filename, std::int32_t pathType);
    static bool fileExistsAtPath(const std::string& path);

    // Attaches the database file at the path under the schema name.
    bool attachDatabase(const std::string& path, const std::string& databaseName);
    // Runs every statement of the text in order; no parameters, no rows.
    bool executeQueryString(const std::string& sql);
    // YES when the table exists with at least one column; NO (without a trace) when the test cannot be made.
    bool tableExists(const std::string& tableName);
    // A statement that returns no rows; a statement that yields a row answers NO.
    bool executeQuery(const ns::Ref<SQLiteQuery>& query);
    bool createTableWithQueryString(const std::string& sql) { return executeQueryString(sql); }
    bool dropTableWithQueryString(const std::string& sql) { return executeQueryString(sql); }
    bool insertWithQuery(const ns::Ref<SQLiteInsertQuery>& query);
    // The rows (possibly none), or null on failure.
    ns::Ref<SQLiteResultSet> selectWithQuery(const ns::Ref<SQLiteQuery>& query);
    bool updateWithQuery(const ns::Ref<SQLiteQuery>& query) { return executeQuery(query); }
    bool deleteWithQuery(const ns::Ref<SQLiteQuery>& query) { return executeQuery(query); }

    std::int64_t lastInsertRowId() const;
    std::int32_t totalChangesSinceConnection() const;
    std::int32_t changesSinceLastOperation() const;

    std::string lastErrorMessage() const;
    void setLastErrorMessage(std::string message);

private:
    // Opens the file of that name in the folder of the path type; null, with the open failure's line, when
    // the folder is unknown.
    ns::Ref<SQLiteWrapper> initWithFilename(const std::string& filename, std::int32_t pathType);
    // Prepares, binds and steps once; answers YES when the step is done.
    bool runWithoutRows(const std::string& sql, const std::vector<ns::Ref<SQLiteQueryParameter>>& parameters);
    // Takes SQLite's current error text as the outcome and logs it.
    void recordError();

    std::unique_ptr<SQLiteConnection> m_database;
    mutable std::mutex m_errorLock;
    std::string m_lastErrorMessage; // guarded by m_errorLock
};
