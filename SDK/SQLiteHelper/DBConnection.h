#pragma once
// A thin connection to one SQLite file: open by path, run a query or a change statement with arguments bound
// in order to its "?" placeholders, begin / commit / roll back a transaction, close.
//
// Arguments are ns::Value: an integer is bound as a 64-bit integer (which holds a 32-bit one unchanged, and an
// unsigned 64-bit one by its bits), a boolean as 0 or 1, a real as a real, a text as text, data as a blob, a
// date as its seconds since 1970, null as NULL; anything else as its description. A statement whose
// placeholders and arguments differ in number is not run.
//
// A failing statement answers null or false and writes one log line with SQLite's error code and text and the
// SQL text with its placeholders; argument values are never logged. Only the first statement of a text runs.
// A query's rows are read completely before executeQuery returns (DBResultSet is a plain value).
//
// The statement-cache switch is recorded only: statements are prepared anew each time, and no cache exists.
//
// Threads: any thread; calls are serialised on the connection's own lock, so a close or a transaction from
// one thread never meets a statement running on another.

#include "foundation/Object.h"
#include "foundation/Value.h"

#include <memory>
#include <mutex>
#include <string>
#include <string_view>

class DBResultSet;
class SQLiteConnection;

class DBConnection : public ns::Object {
public:
    DBConnection();
    ~DBConnection() override;

    // A connection for the file; nothing is opened yet.
    ns::Ref<DBConnection> initWithPath(std::string path);

    // Opens the file (made when missing, as SQLite does; its folder must exist). False, with a log line, when
    // SQLite cannot open it; the connection then stays closed.
    bool open();
    // Closes the file; nothing when it is not open.
    void close();
    bool isOpen() const;

    void setShouldCacheStatements(bool value);
    bool shouldCacheStatements() const;

    // Runs a query; its rows, or null when the statement fails (or the connection is not open).
    ns::Ref<DBResultSet> executeQuery(std::string_view sql, const ns::Array& arguments = {});
    // Runs a change statement to its end; false when it fails, when the connection is not open, or when the
    // statement is a query (it answers columns).
    bool executeUpdate(std::string_view sql, const ns::Array& arguments = {});

    bool beginTransaction();
    bool commit();
    bool rollback();

    // SQLite's text of the last failure on this connection ("not an error" after a success).
    std::string lastErrorMessage() const;

private:
    // Under m_mutex.
    bool executeUpdateLocked(std::string_view sql, const ns::Array& arguments);
    // Records the failure and writes its log line (the SQL text, never the arguments). Under m_mutex.
    void recordFailure(int code, std::string message, std::string_view sql);
    void recordSuccess();

    std::string m_path;
    mutable std::mutex m_mutex; // guards everything below and every use of the handle
    std::unique_ptr<SQLiteConnection> m_handle;
    bool m_shouldCacheStatements = false;
    std::string m_lastErrorMessage;
};
