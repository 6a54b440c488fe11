#pragma once
// The one owner of the download database connection ("ZelvanoDB.data" in Documents). Every statement runs on
// the helper's own database thread, one at a time, in the order the statements reach it: waited calls block
// their caller until the statement has run and answer its result; queued calls hand the statement over and
// return at once, their outcome ignored. A waited statement posted after queued ones from the same thread
// therefore sees their effects. A waited call made on the database thread itself runs at once.
//
// A query's rows are read completely on the database thread before the waited call returns, so the caller
// steps through a plain value while the thread goes on with later statements.
//
// Until a successful openDatabase (and after a failed one) there is no database thread: waited calls answer
// false or null at once, queued ones are dropped with a log line; none runs, none blocks. Opening twice while a
// connection is held (even an unopened one, left by a failed open) stops the process with an assertion: the
// file is opened once per process. The database thread serves its run loop until a reset for tests or the end
// of the process (the loop needs no keep-alive timer).
//
// Threads: every call from any thread. The transactions and closeDatabase run on the calling thread, on the
// connection (whose own lock keeps them apart from a running statement). A small lock guards the helper's
// references to its connection, its thread and the statement observer.

#include "foundation/Object.h"
#include "foundation/Value.h"

#include <functional>
#include <mutex>
#include <string>

namespace ns {
class Thread;
}

class DBConnection;
class DBQueryObject;
class DBResultSet;

class SQLiteHelper : public ns::Object {
public:
    // Called on the database thread with each statement just before it runs (tests and diagnostics).
    using StatementObserver = std::function<void(const DBQueryObject&)>;

    SQLiteHelper(const SQLiteHelper&) = delete;
    SQLiteHelper& operator=(const SQLiteHelper&) = delete;

    // The one helper, made on the first call; it lives for the process. A shared instance: a reset for tests
    // (not on the database thread) first lets the statements still queued run, then stops the database thread
    // and closes the file; the next helper is new. It keeps the work's results (ProcessEndStage::AfterWork):
    // the end of the process, like a reset, stops it only after every other instance and every thread of the
    // work, so that the statements they hand it as they stop still reach the file.
    static SQLiteHelper& getInstance();

    // Opens the file and starts the database thread. False when the file cannot be opened (no thread then).
    bool openDatabase(const std::string& path);
    // Closes the connection and drops it; nothing when there is none.
    void closeDatabase();

    // The connection's transactions, on the calling thread; false without an open connection.
    bool beginTransaction();
    bool commitTransaction();
    bool rollbackTransaction();

    // Waited query: the rows, or null when the query failed or nothing is open.
    ns::Ref<DBResultSet> syncExecuteQuery(const std::string& sql);
    ns::Ref<DBResultSet> syncExecuteQuery(const std::string& sql, const ns::Array& arguments);
    // Waited change statement: whether it succeeded.
    bool syncExecuteUpdate(const std::string& sql);
    bool syncExecuteUpdate(const std::string& sql, const ns::Array& arguments);
    // Queued change statement: returns at once.
    void asynExecuteUpdate(const std::string& sql);
    void asynExecuteUpdate(const std::string& sql, const ns::Array& arguments);

    // The database thread; null before a successful open.
    ns::Ref<ns::Thread> dbMoniter() const;
    // The connection; null before openDatabase and after closeDatabase.
    ns::Ref<DBConnection> db() const;
    void setStatementObserver(StatementObserver observer);

private:
    SQLiteHelper() = default;
    // The tear-down of a reset for tests.
    void shutdown();

    // The database-thread side of each flavour.
    void executeDBQuery(DBQueryObject& query);
    void syncExecuteDBUpdate(DBQueryObject& query);
    void asynExecuteDBUpdate(DBQueryObject& query);
    // The connection to run on, after telling the observer; null when none is open (the statement is skipped).
    ns::Ref<DBConnection> connectionFor(const DBQueryObject& query);

    static ns::Ref<DBQueryObject> makeQuery(const std::string& sql, const ns::Array* arguments);
    ns::Ref<DBResultSet> waitForQuery(const ns::Ref<DBQueryObject>& query);
    bool waitForUpdate(const ns::Ref<DBQueryObject>& query);
    void queueUpdate(const ns::Ref<DBQueryObject>& query);

    mutable std::mutex m_mutex; // guards the three references below
    ns::Ref<DBConnection> m_db;
    ns::Ref<ns::Thread> m_dbMoniter;
    StatementObserver m_observer;
};
