/*
 * Runs SQL against one SQLiteConnection, with every public call holding m_mutex for its whole run,
 * so a close or a transaction never overlaps a statement. The file-local prepare() compiles the
 * text and binds the arguments, or reports why it could not. executeQuery steps the statement to
 * its end and copies each row into a DBResultSet. executeUpdateLocked is shared by executeUpdate
 * and the three transaction calls, so those calls do not lock the mutex a second time. Each
 * outcome passes through recordFailure or recordSuccess, which set the text that lastErrorMessage
 * answers.
 */
#include "SDK/SQLiteHelper/DBConnection.h"

#include "SDK/SQLiteHelper/DBResultSet.h"
#include "foundation/Format.h"
#include "foundation/Log.h"
#include "storage/SQLiteConnection.h"
#include "storage/SQLiteStatement.h"

// For SQLite's result codes; the handles stay in SQLiteConnection and SQLiteStatement.
#include <sqlite3.h>

#include <chrono>
#include <vector>

DBConnection::DBConnection() = default;

DBConnection::~DBConnection()
{
    // Goes through close() so that the handle is released under the same lock as every other use
    // of it.
    close();
}

ns::Ref<DBConnection> DBConnection::initWithPath(std::string path)
{
    m_path = std::move(path);
    // Returns itself so that a caller can chain the call, as in
    // ns::alloc<DBConnection>()->initWithPath(path).
    return self<DBConnection>();
}

bool DBConnection::open()
{
    std::lock_guard lock(m_mutex);
    // A second open on an open connection succeeds, keeps the existing handle and leaves
    // m_lastErrorMessage as it was.
    if (m_handle)
        return true;
    SQLiteConnection::OpenFailure failure;
    m_handle = SQLiteConnection::open(m_path, std::chrono::milliseconds::zero(), failure);
    if (!m_handle) {
        // m_handle stays null here, so isOpen() stays false, and the caller can read why from
        // lastErrorMessage().
        m_lastErrorMessage = std::move(failure.message);
        ns::logFormat("DB Error: %d \"%@\" opening %@", failure.code, m_lastErrorMessage, m_path);
        return false;
    }
    // Clears the text of any earlier failed open.
    m_lastErrorMessage = "not an error";
    return true;
}

void DBConnection::close()
{
    std::lock_guard lock(m_mutex);
    if (!m_handle)
        return;
    // Every statement is finalized when it has run, so the file closes at once.
    m_handle.reset();
}

bool DBConnection::isOpen() const
{
    std::lock_guard lock(m_mutex);
    return m_handle != nullptr;
}

void DBConnection::setShouldCacheStatements(bool value)
{
    std::lock_guard lock(m_mutex);
    m_shouldCacheStatements = value;
}

bool DBConnection::shouldCacheStatements() const
{
    std::lock_guard lock(m_mutex);
    return m_shouldCacheStatements;
}

std::string DBConnection::lastErrorMessage() const
{
    std::lock_guard lock(m_mutex);
    return m_lastErrorMessage;
}

namespace {

// A prepared statement with its arguments bound, or the failure that stopped it.
struct Prepared {
    std::unique_ptr<SQLiteStatement> statement;
    // Read only when statement is null.
    int errorCode = SQLITE_OK;
    std::string errorMessage;
};

// A null connection is a database that is not open.
Prepared prepare(SQLiteConnection* connection, std::string_view sql, const ns::Array& arguments)
{
    Prepared prepared;
    if (!connection) {
        prepared.errorCode = SQLITE_MISUSE;
        prepared.errorMessage = "the database is not open";
        return prepared;
    }
    // On every failure path below, the statement is dropped along with prepared, so only a fully
    // bound statement leaves this function.
    auto statement = std::make_unique<SQLiteStatement>(*connection, sql);
    if (!statement->isPrepared()) {
        // A text that compiles to nothing (empty, or only a comment) fails without a text of SQLite's.
        const bool empty = statement->resultCode() == SQLITE_OK;
        prepared.errorCode = empty ? SQLITE_MISUSE : statement->resultCode();
        prepared.errorMessage = empty ? "the text holds no statement" : connection->errorMessage();
        return prepared;
    }
    const int placeholders = statement->parameterCount();
    // For example, "delete from T where A=? and B=?" given three arguments fails here with
    // SQLITE_RANGE and the text "the statement takes 2 arguments, 3 were given", and nothing is
    // bound.
    if (static_cast<std::size_t>(placeholders) != arguments.size()) {
        prepared.errorCode = SQLITE_RANGE;
        prepared.errorMessage = ns::format("the statement takes %d arguments, %lu were given", placeholders,
            static_cast<unsigned long>(arguments.size()));
        return prepared;
    }
    for (std::size_t index = 0; index < arguments.size(); ++index) {
        // SQLite numbers its parameters from 1, so argument 0 binds to parameter 1.
        if (!statement->bindValue(static_cast<int>(index) + 1, arguments[index])) {
            prepared.errorCode = statement->resultCode();
            prepared.errorMessage = connection->errorMessage();
            return prepared;
        }
    }
    prepared.statement = std::move(statement);
    return prepared;
}

} // namespace

void DBConnection::recordFailure(int code, std::string message, std::string_view sql)
{
    m_lastErrorMessage = std::move(message);
    // Only the log line carries the code; lastErrorMessage keeps just the text.
    ns::logFormat("DB Error: %d \"%@\" in \"%@\"", code, m_lastErrorMessage, sql);
}

void DBConnection::recordSuccess()
{
    // "not an error" is the text SQLite itself gives for SQLITE_OK.
    m_lastErrorMessage = "not an error";
}

ns::Ref<DBResultSet> DBConnection::executeQuery(std::string_view sql, const ns::Array& arguments)
{
    std::lock_guard lock(m_mutex);
    // A closed connection passes null, which prepare turns into SQLITE_MISUSE, so it fails the
    // same way a bad statement does.
    Prepared prepared = prepare(m_handle.get(), sql, arguments);
    if (!prepared.statement) {
        recordFailure(prepared.errorCode, std::move(prepared.errorMessage), sql);
        return nullptr;
    }
    SQLiteStatement& statement = *prepared.statement;
    const int columns = statement.columnCount();
    std::vector<std::string> columnNames;
    columnNames.reserve(static_cast<std::size_t>(columns));
    for (int column = 0; column < columns; ++column)
        columnNames.push_back(statement.columnName(column).value_or(std::string()));
    std::vector<DBResultSet::Row> rows;
    // Any step result other than Row or Done ends the whole query and discards the rows already
    // read, so a caller never receives a partial result set.
    for (;;) {
        const SQLiteStatement::Step step = statement.step();
        if (step == SQLiteStatement::Step::Done)
            break;
        if (step != SQLiteStatement::Step::Row) {
            // The message is read while the lock is still held, so it belongs to this statement
            // and not to one from another thread.
            recordFailure(statement.resultCode(), m_handle->errorMessage(), sql);
            return nullptr;
        }
        DBResultSet::Row row;
        row.reserve(static_cast<std::size_t>(columns));
        for (int column = 0; column < columns; ++column)
            row.push_back(statement.columnValue(column));
        rows.push_back(std::move(row));
    }
    recordSuccess();
    return ns::alloc<DBResultSet>()->initWithRows(std::move(columnNames), std::move(rows));
}

bool DBConnection::executeUpdate(std::string_view sql, const ns::Array& arguments)
{
    std::lock_guard lock(m_mutex);
    // std::mutex is not recursive, so the transaction calls, which already hold the lock, go
    // straight to executeUpdateLocked instead of calling executeUpdate.
    return executeUpdateLocked(sql, arguments);
}

bool DBConnection::executeUpdateLocked(std::string_view sql, const ns::Array& arguments)
{
    Prepared prepared = prepare(m_handle.get(), sql, arguments);
    if (!prepared.statement) {
        recordFailure(prepared.errorCode, std::move(prepared.errorMessage), sql);
        return false;
    }
    SQLiteStatement& statement = *prepared.statement;
    // A statement that answers columns is a query, whether or not it finds rows.
    if (statement.columnCount() > 0) {
        // The check comes before any step, so a text such as "select 1" passed here never runs.
        recordFailure(SQLITE_MISUSE, "a query was given as a change statement", sql);
        return false;
    }
    // Any result other than Done, such as a constraint failure, records SQLite's code and text.
    if (statement.step() != SQLiteStatement::Step::Done) {
        recordFailure(statement.resultCode(), m_handle->errorMessage(), sql);
        return false;
    }
    recordSuccess();
    return true;
}

bool DBConnection::beginTransaction()
{
    std::lock_guard lock(m_mutex);
    // An exclusive begin takes SQLite's write lock at once. The connection's lock is held only for
    // this one statement, so statements from any thread that run before commit fall inside the
    // transaction.
    return executeUpdateLocked("begin exclusive transaction", {});
}

bool DBConnection::commit()
{
    std::lock_guard lock(m_mutex);
    return executeUpdateLocked("commit transaction", {});
}

bool DBConnection::rollback()
{
    std::lock_guard lock(m_mutex);
    return executeUpdateLocked("rollback transaction", {});
}
