/*
 * Runs every statement of the download database on one dedicated thread. The public calls wrap the
 * SQL and its arguments in a DBQueryObject and post it to m_dbMoniter with performOn. The
 * thread-side methods get the connection through connectionFor and write the outcome into the
 * object's queryResult. Waited calls read that result once performOn returns; queued calls never
 * read it. m_mutex guards only the three references and is never held while a statement runs.
 */
#include "SDK/SQLiteHelper/SQLiteHelper.h"

#include "SDK/SQLiteHelper/DBConnection.h"
#include "SDK/SQLiteHelper/DBQueryObject.h"
#include "SDK/SQLiteHelper/DBResultSet.h"
#include "foundation/Format.h"
#include "foundation/Log.h"
#include "foundation/SharedInstance.h"
#include "foundation/Thread.h"

#include <cstdio>
#include <cstdlib>

namespace {

// Stops the process: a broken rule of the helper's use. Written straight to standard error, so that the line
// is seen whatever log sink is installed.
[[noreturn]] void assertionFailure(const char* operation, const char* file, int line, const char* condition)
{
    std::fprintf(stderr, "*** Assertion failure in %s, %s:%d: %s\n", operation, file, line, condition);
    std::fflush(stderr);
    // Does not return, so nothing after a failed check runs.
    std::abort();
}

const ns::Array& argumentsOf(const DBQueryObject& query)
{
    static const ns::Array none;
    // A statement made without arguments binds an empty list; if it has placeholders, it then
    // fails the count check.
    return query.arguments ? *query.arguments : none;
}

} // namespace

SQLiteHelper& SQLiteHelper::getInstance()
{
    return ns::SharedInstance<SQLiteHelper>::get(
        [] { return ns::Ref<SQLiteHelper>(new SQLiteHelper()); }, &SQLiteHelper::shutdown, ns::ProcessEndStage::AfterWork);
}

void SQLiteHelper::shutdown()
{
    ns::Ref<ns::Thread> thread;
    {
        std::lock_guard lock(m_mutex);
        // The thread is taken out and m_dbMoniter cleared under the lock, so calls made from here
        // on find no thread and fail at once instead of posting to a thread that is stopping.
        thread = std::move(m_dbMoniter);
        m_dbMoniter = nullptr;
    }
    if (thread) {
        // Let the statements already queued reach the file, then stop the thread; dropping the last
        // reference to it joins it.
        ns::performOn(thread, [] {}, ns::Wait::Yes);
        thread->cancel();
        thread.reset();
    }
    // Runs after the thread is gone, so every drained statement has reached the file before it
    // closes.
    closeDatabase();
}

bool SQLiteHelper::openDatabase(const std::string& path)
{
    std::lock_guard lock(m_mutex);
    if (m_db)
        assertionFailure("SQLiteHelper::openDatabase", "SDK/SQLiteHelper/SQLiteHelper.cpp", __LINE__, "db == nil");
    m_db = ns::alloc<DBConnection>()->initWithPath(path);
    if (!m_db->open())
        return false;
    m_db->setShouldCacheStatements(false);
    auto thread = ns::alloc<ns::Thread>()->init();
    thread->setName("SQLiteHelper");
    thread->setEndStage(ns::ProcessEndStage::AfterWork);
    // If the thread does not start, the connection stays open in m_db, but with no m_dbMoniter,
    // waited calls fail and queued ones are dropped.
    if (!thread->start())
        return false;
    // The thread is published last, after the connection is open, so a statement posted to it
    // finds m_db set.
    m_dbMoniter = std::move(thread);
    return true;
}

void SQLiteHelper::closeDatabase()
{
    ns::Ref<DBConnection> db;
    {
        std::lock_guard lock(m_mutex);
        // Taken out under the lock and closed outside it. Closing waits on the connection's own
        // lock behind any running statement, and the helper's lock is not held during that wait.
        // Later statements on the database thread find null and are skipped.
        db = std::move(m_db);
        m_db = nullptr;
    }
    if (db)
        db->close();
}

bool SQLiteHelper::beginTransaction()
{
    const auto connection = db();
    // The copied reference keeps the connection alive for this call even if closeDatabase runs at
    // the same time; on a closed connection, the DBConnection call itself fails.
    return connection && connection->beginTransaction();
}

bool SQLiteHelper::commitTransaction()
{
    const auto connection = db();
    return connection && connection->commit();
}

bool SQLiteHelper::rollbackTransaction()
{
    const auto connection = db();
    return connection && connection->rollback();
}

ns::Ref<DBResultSet> SQLiteHelper::syncExecuteQuery(const std::string& sql)
{
    // A null pointer leaves the query's optional arguments empty, unlike an empty list passed in.
    return waitForQuery(makeQuery(sql, nullptr));
}

ns::Ref<DBResultSet> SQLiteHelper::syncExecuteQuery(const std::string& sql, const ns::Array& arguments)
{
    return waitForQuery(makeQuery(sql, &arguments));
}

bool SQLiteHelper::syncExecuteUpdate(const std::string& sql)
{
    return waitForUpdate(makeQuery(sql, nullptr));
}

bool SQLiteHelper::syncExecuteUpdate(const std::string& sql, const ns::Array& arguments)
{
    return waitForUpdate(makeQuery(sql, &arguments));
}

void SQLiteHelper::asynExecuteUpdate(const std::string& sql)
{
    queueUpdate(makeQuery(sql, nullptr));
}

void SQLiteHelper::asynExecuteUpdate(const std::string& sql, const ns::Array& arguments)
{
    queueUpdate(makeQuery(sql, &arguments));
}

ns::Ref<ns::Thread> SQLiteHelper::dbMoniter() const
{
    std::lock_guard lock(m_mutex);
    return m_dbMoniter;
}

ns::Ref<DBConnection> SQLiteHelper::db() const
{
    std::lock_guard lock(m_mutex);
    return m_db;
}

void SQLiteHelper::setStatementObserver(StatementObserver observer)
{
    std::lock_guard lock(m_mutex);
    m_observer = std::move(observer);
}

ns::Ref<DBQueryObject> SQLiteHelper::makeQuery(const std::string& sql, const ns::Array* arguments)
{
    auto query = ns::alloc<DBQueryObject>();
    query->queryString = sql;
    if (arguments)
        query->arguments = *arguments;
    return query;
}

ns::Ref<DBResultSet> SQLiteHelper::waitForQuery(const ns::Ref<DBQueryObject>& query)
{
    // The lambda holds its own reference to the query, so the object lives until the task has
    // written its result. When performOn refuses, as with no database thread, the query never ran.
    if (!ns::performOn(dbMoniter(), [this, query] { executeDBQuery(*query); }, ns::Wait::Yes))
        return nullptr;
    // The empty Value written on failure reads as null.
    return query->queryResult.asObject<DBResultSet>();
}

bool SQLiteHelper::waitForUpdate(const ns::Ref<DBQueryObject>& query)
{
    if (!ns::performOn(dbMoniter(), [this, query] { syncExecuteDBUpdate(*query); }, ns::Wait::Yes))
        return false;
    // Reads the boolean that syncExecuteDBUpdate stored.
    return query->queryResult.asBool();
}

void SQLiteHelper::queueUpdate(const ns::Ref<DBQueryObject>& query)
{
    // The task owns the statement from here on and releases it when it has run.
    if (!ns::performOn(dbMoniter(), [this, query] { asynExecuteDBUpdate(*query); }, ns::Wait::No))
        ns::logFormat("SQLiteHelper: the download database is not open; dropped \"%@\"", query->queryString);
}

ns::Ref<DBConnection> SQLiteHelper::connectionFor(const DBQueryObject& query)
{
    StatementObserver observer;
    ns::Ref<DBConnection> connection;
    {
        std::lock_guard lock(m_mutex);
        // Copies are taken under the lock and the observer runs outside it, so an observer may
        // call db() or dbMoniter(), which lock m_mutex, without deadlocking.
        observer = m_observer;
        connection = m_db;
    }
    if (observer)
        observer(query);
    if (!connection)
        ns::logFormat("SQLiteHelper: the download database was closed; skipped \"%@\"", query.queryString);
    return connection;
}

void SQLiteHelper::executeDBQuery(DBQueryObject& query)
{
    const auto connection = connectionFor(query);
    ns::Ref<DBResultSet> rows;
    if (connection)
        rows = connection->executeQuery(query.queryString, argumentsOf(query));
    // An empty Value marks a failed query or a closed database.
    query.queryResult = rows ? ns::Value(rows) : ns::Value();
}

void SQLiteHelper::syncExecuteDBUpdate(DBQueryObject& query)
{
    const auto connection = connectionFor(query);
    query.queryResult = connection && connection->executeUpdate(query.queryString, argumentsOf(query));
}

void SQLiteHelper::asynExecuteDBUpdate(DBQueryObject& query)
{
    if (const auto connection = connectionFor(query))
        (void)connection->executeUpdate(query.queryString, argumentsOf(query));
}
