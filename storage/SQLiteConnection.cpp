#include "storage/SQLiteConnection.h"

#include <sqlite3.h>

std::unique_ptr<SQLiteConnection> SQLiteConnection::open(
    const std::string& path, std::chrono::milliseconds busyTimeout, OpenFailure& failure)
{
    sqlite3* handle = nullptr;
    const int result = sqlite3_open_v2(
        path.c_str(), &handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, nullptr);
    if (result != SQLITE_OK) {
        failure.code = result;
        failure.message = handle ? sqlite3_errmsg(handle) : sqlite3_errstr(result);
        // SQLite makes a handle even for a failed open; it must be released.
        sqlite3_close(handle);
        return nullptr;
    }
    sqlite3_busy_timeout(handle, static_cast<int>(busyTimeout.count()));
    return std::unique_ptr<SQLiteConnection>(new SQLiteConnection(handle));
}

SQLiteConnection::~SQLiteConnection()
{
    sqlite3_close_v2(m_handle);
}

bool SQLiteConnection::execute(const std::string& sql)
{
    // SQLite's own text of a failure stays on the connection, where errorMessage() reads it.
    return sqlite3_exec(m_handle, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

std::string SQLiteConnection::errorMessage() const
{
    return sqlite3_errmsg(m_handle);
}

std::int64_t SQLiteConnection::lastInsertRowId() const
{
    return sqlite3_last_insert_rowid(m_handle);
}

std::int32_t SQLiteConnection::changes() const
{
    return sqlite3_changes(m_handle);
}

std::int32_t SQLiteConnection::totalChanges() const
{
    return sqlite3_total_changes(m_handle);
}
