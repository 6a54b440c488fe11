#include "SDK/SQLiteHelper/DBConnection.h"

#include "SDK/SQLiteHelper/DBResultSet.h"
#include "foundation/Format.h"
#include "foundation/Log.h"

#include <sqlite3.h>

#include <vector>

struct DBConnection::Handle {
    sqlite3* db = nullptr;
};

namespace {

// Finalizes the statement when the scope ends.
class Statement {
public:
    explicit Statement(sqlite3_stmt* statement) : m_statement(statement) {}
    ~Statement() { sqlite3_finalize(m_statement); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    sqlite3_stmt* get() const { return m_statement; }

private:
    sqlite3_stmt* m_statement;
};

int bindValue(sqlite3_stmt* statement, int index, const ns::Value& value)
{
    switch (value.type()) {
    case ns::Value::Type::Null:
        return sqlite3_bind_null(statement, index);
    case ns::Value::Type::Bool:
        return sqlite3_bind_int(statement, index, value.asBool() ? 1 : 0);
    case ns::Value::Type::Integer:
        return sqlite3_bind_int64(statement, index, static_cast<sqlite3_int64>(value.asInteger()));
    case ns::Value::Type::Real:
        return sqlite3_bind_double(statement, index, value.asReal());
    case ns::Value::Type::Text: {
        const std::string& text = value.asText();
        return sqlite3_bind_text64(statement, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    }
    case ns::Value::Type::Data: {
        const ns::Data& bytes = value.asData();
        // An empty blob is still a blob, not NULL.
        if (bytes.empty())
            return sqlite3_bind_zeroblob(statement, index, 0);
        return sqlite3_bind_blob64(statement, index, bytes.data(), bytes.size(), SQLITE_TRANSIENT);
    }
    case ns::Value::Type::Date:
        return sqlite3_bind_double(statement, index, value.asDate().secondsSince1970);
    default: {
        const std::string text = value.description();
        return sqlite3_bind_text64(statement, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    }
    }
}

ns::Value columnValue(sqlite3_stmt* statement, int column)
{
    switch (sqlite3_column_type(statement, column)) {
    case SQLITE_INTEGER:
        return ns::Value(static_cast<std::int64_t>(sqlite3_column_int64(statement, column)));
    case SQLITE_FLOAT:
        return ns::Value(sqlite3_column_double(statement, column));
    case SQLITE_TEXT: {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
        const int length = sqlite3_column_bytes(statement, column);
        return ns::Value(std::string(text ? text : "", text ? static_cast<std::size_t>(length) : 0));
    }
    case SQLITE_BLOB: {
        const auto* bytes = static_cast<const std::uint8_t*>(sqlite3_column_blob(statement, column));
        const int length = sqlite3_column_bytes(statement, column);
        return ns::Value(bytes ? ns::Data(bytes, bytes + length) : ns::Data());
    }
    default:
        return ns::Value();
    }
}

} // namespace

DBConnection::DBConnection() = default;

DBConnection::~DBConnection()
{
    close();
}

ns::Ref<DBConnection> DBConnection::initWithPath(std::string path)
{
    m_path = std::move(path);
    return self<DBConnection>();
}

bool DBConnection::open()
{
    std::lock_guard lock(m_mutex);
    if (m_handle)
        return true;
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(m_path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        m_lastErrorMessage = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        ns::logFormat("DB Error: %d \"%@\" opening %@", rc, m_lastErrorMessage, m_path);
        // SQLite makes a handle even for a failed open; it must be released.
        sqlite3_close(db);
        return false;
    }
    m_handle = std::make_unique<Handle>();
    m_handle->db = db;
    m_lastErrorMessage = "not an error";
    return true;
}

void DBConnection::close()
{
    std::lock_guard lock(m_mutex);
    if (!m_handle)
        return;
    // Every statement is finalized when it has run, so the file closes at once.
    sqlite3_close_v2(m_handle->db);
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
    std::unique_ptr<Statement> statement;
    int errorCode = SQLITE_OK;
    std::string errorMessage;
};

// A null connection is a database that is not open.
Prepared prepare(sqlite3* db, std::string_view sql, const ns::Array& arguments)
{
    Prepared prepared;
    if (!db) {
        prepared.errorCode = SQLITE_MISUSE;
        prepared.errorMessage = "the database is not open";
        return prepared;
    }
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &raw, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(raw);
        prepared.errorCode = rc;
        prepared.errorMessage = sqlite3_errmsg(db);
        return prepared;
    }
    if (!raw) {
        prepared.errorCode = SQLITE_MISUSE;
        prepared.errorMessage = "the text holds no statement";
        return prepared;
    }
    auto statement = std::make_unique<Statement>(raw);
    const int placeholders = sqlite3_bind_parameter_count(raw);
    if (static_cast<std::size_t>(placeholders) != arguments.size()) {
        prepared.errorCode = SQLITE_RANGE;
        prepared.errorMessage = ns::format("the statement takes %d arguments, %lu were given", placeholders,
            static_cast<unsigned long>(arguments.size()));
        return prepared;
    }
    for (std::size_t index = 0; index < arguments.size(); ++index) {
        rc = bindValue(raw, static_cast<int>(index) + 1, arguments[index]);
        if (rc != SQLITE_OK) {
            prepared.errorCode = rc;
            prepared.errorMessage = sqlite3_errmsg(db);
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
    ns::logFormat("DB Error: %d \"%@\" in \"%@\"", code, m_lastErrorMessage, sql);
}

void DBConnection::recordSuccess()
{
    m_lastErrorMessage = "not an error";
}

ns::Ref<DBResultSet> DBConnection::executeQuery(std::string_view sql, const ns::Array& arguments)
{
    std::lock_guard lock(m_mutex);
    sqlite3* db = m_handle ? m_handle->db : nullptr;
    Prepared prepared = prepare(db, sql, arguments);
    if (!prepared.statement) {
        recordFailure(prepared.errorCode, std::move(prepared.errorMessage), sql);
        return nullptr;
    }
    sqlite3_stmt* statement = prepared.statement->get();
    const int columns = sqlite3_column_count(statement);
    std::vector<std::string> columnNames;
    columnNames.reserve(static_cast<std::size_t>(columns));
    for (int column = 0; column < columns; ++column) {
        const char* name = sqlite3_column_name(statement, column);
        columnNames.emplace_back(name ? name : "");
    }
    std::vector<DBResultSet::Row> rows;
    for (;;) {
        const int rc = sqlite3_step(statement);
        if (rc == SQLITE_DONE)
            break;
        if (rc != SQLITE_ROW) {
            recordFailure(rc, sqlite3_errmsg(db), sql);
            return nullptr;
        }
        DBResultSet::Row row;
        row.reserve(static_cast<std::size_t>(columns));
        for (int column = 0; column < columns; ++column)
            row.push_back(columnValue(statement, column));
        rows.push_back(std::move(row));
    }
    recordSuccess();
    return ns::alloc<DBResultSet>()->initWithRows(std::move(columnNames), std::move(rows));
}

bool DBConnection::executeUpdate(std::string_view sql, const ns::Array& arguments)
{
    std::lock_guard lock(m_mutex);
    return executeUpdateLocked(sql, arguments);
}

bool DBConnection::executeUpdateLocked(std::string_view sql, const ns::Array& arguments)
{
    sqlite3* db = m_handle ? m_handle->db : nullptr;
    Prepared prepared = prepare(db, sql, arguments);
    if (!prepared.statement) {
        recordFailure(prepared.errorCode, std::move(prepared.errorMessage), sql);
        return false;
    }
    // A statement that answers columns is a query, whether or not it finds rows.
    if (sqlite3_column_count(prepared.statement->get()) > 0) {
        recordFailure(SQLITE_MISUSE, "a query was given as a change statement", sql);
        return false;
    }
    const int rc = sqlite3_step(prepared.statement->get());
    if (rc != SQLITE_DONE) {
        recordFailure(rc, sqlite3_errmsg(db), sql);
        return false;
    }
    recordSuccess();
    return true;
}

bool DBConnection::beginTransaction()
{
    std::lock_guard lock(m_mutex);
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
