#include "storage/SQLiteWrapper.h"

#include "foundation/Bundle.h"
#include "foundation/FileManager.h"
#include "foundation/Format.h"
#include "foundation/PathText.h"
#include "foundation/Sandbox.h"
#include "storage/SQLiteInsertQuery.h"
#include "storage/SQLiteQuery.h"
#include "storage/SQLiteQueryParameter.h"
#include "storage/SQLiteResultRow.h"
#include "storage/SQLiteResultSet.h"

#include <sqlite3.h>

namespace {

constexpr const char* kNoError = "no error";

// A text as an SQL identifier: in double quotes, inner quotes doubled.
std::string quotedIdentifier(const std::string& name)
{
    std::string quoted = "\"";
    for (const char c : name) {
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    return quoted + "\"";
}

// Binds each parameter at its position. Bind results are not looked at: surplus parameters have no place and
// missing ones stay NULL. SQLite copies texts and blocks, so they need not outlive the call.
void bindParameters(sqlite3_stmt* statement, const std::vector<ns::Ref<SQLiteQueryParameter>>& parameters)
{
    // A zero-length block needs a non-null pointer, or SQLite binds NULL instead.
    static const char kEmpty = 0;
    int position = 1;
    for (const auto& parameter : parameters) {
        const int index = position++;
        if (!parameter)
            continue;
        if (parameter->value().isNull()) {
            sqlite3_bind_null(statement, index);
            continue;
        }
        switch (parameter->type()) {
        case SQLiteQueryParameter::kIntegerType:
            sqlite3_bind_int(statement, index, parameter->intValue());
            break;
        case SQLiteQueryParameter::kFloatType:
            sqlite3_bind_double(statement, index, parameter->floatValue());
            break;
        case SQLiteQueryParameter::kTextType: {
            const std::string text = parameter->textValue().value_or(std::string());
            sqlite3_bind_text64(statement, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
            break;
        }
        case SQLiteQueryParameter::kBlobType: {
            const ns::Data bytes = parameter->blobValue().value_or(ns::Data());
            sqlite3_bind_blob64(statement, index, bytes.empty() ? static_cast<const void*>(&kEmpty) : bytes.data(),
                bytes.size(), SQLITE_TRANSIENT);
            break;
        }
        case SQLiteQueryParameter::kNullType:
            sqlite3_bind_null(statement, index);
            break;
        default:
            // An unknown type leaves the position unbound (NULL).
            break;
        }
    }
}

// One column of the current row, named after its column.
ns::Ref<SQLiteQueryParameter> readColumn(sqlite3_stmt* statement, int index)
{
    const char* rawName = sqlite3_column_name(statement, index);
    std::optional<std::string> name;
    if (rawName)
        name = rawName;
    switch (sqlite3_column_type(statement, index)) {
    case SQLITE_INTEGER:
        return SQLiteQueryParameter::integerParameterWithName(std::move(name), sqlite3_column_int(statement, index));
    case SQLITE_FLOAT:
        return SQLiteQueryParameter::floatParameterWithName(std::move(name), sqlite3_column_double(statement, index));
    case SQLITE_TEXT: {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, index));
        const int length = sqlite3_column_bytes(statement, index);
        return SQLiteQueryParameter::textParameterWithName(
            std::move(name), text ? std::string(text, static_cast<std::size_t>(length)) : std::string());
    }
    case SQLITE_BLOB: {
        const auto* bytes = static_cast<const std::uint8_t*>(sqlite3_column_blob(statement, index));
        const int length = sqlite3_column_bytes(statement, index);
        ns::Data data;
        if (bytes && length > 0)
            data.assign(bytes, bytes + length);
        return SQLiteQueryParameter::blobParameterWithName(std::move(name), std::move(data));
    }
    default:
        return SQLiteQueryParameter::nullParameterWithName(std::move(name));
    }
}

} // namespace

struct SQLiteWrapper::Connection {
    sqlite3* handle = nullptr;
    ~Connection() { sqlite3_close(handle); }
};

// A prepared statement, finalized when it goes out of scope.
struct SQLiteWrapper::Statement {
    sqlite3_stmt* handle = nullptr;
    Statement() = default;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement() { sqlite3_finalize(handle); }
};

SQLiteWrapper::SQLiteWrapper() = default;

SQLiteWrapper::~SQLiteWrapper() = default;

ns::Ref<SQLiteWrapper> SQLiteWrapper::initWithFilepath(const std::string& path)
{
    sqlite3* handle = nullptr;
    const int result = sqlite3_open(path.c_str(), &handle);
    if (result != SQLITE_OK) {
        ns::logFormat("sqlite3_open failed(%d) with %s", result, path);
        sqlite3_close(handle);
        return nullptr;
    }
    sqlite3_busy_timeout(handle, kBusyTimeoutMilliseconds);
    m_database = std::make_unique<Connection>();
    m_database->handle = handle;
    setLastErrorMessage(kNoError);
    return self<SQLiteWrapper>();
}

ns::Ref<SQLiteWrapper> SQLiteWrapper::initWithDocumentFilename(const std::string& filename)
{
    return initWithFilename(filename, kDocumentsPathType);
}

ns::Ref<SQLiteWrapper> SQLiteWrapper::initWithResourceFilename(const std::string& filename)
{
    return initWithFilename(filename, kResourcePathType);
}

ns::Ref<SQLiteWrapper> SQLiteWrapper::initWithFilename(const std::string& filename, std::int32_t pathType)
{
    const auto path = pathOfFile(filename, pathType);
    if (!path) {
        ns::logFormat("sqlite3_open failed(%d) with %s", SQLITE_CANTOPEN, filename);
        return nullptr;
    }
    return initWithFilepath(*path);
}

std::optional<std::string> SQLiteWrapper::pathForPathType(std::int32_t pathType)
{
    std::string folder;
    switch (pathType) {
    case kLibraryPathType:
        folder = ns::Sandbox::libraryPath();
        break;
    case kDocumentsPathType:
        folder = ns::Sandbox::documentsPath();
        break;
    case kResourcePathType:
        folder = ns::Bundle::mainBundle().resourcePath();
        break;
    case kBundlePathType:
        folder = ns::Bundle::mainBundle().bundlePath();
        break;
    case kTemporaryPathType:
        folder = ns::Sandbox::temporaryPath();
        break;
    default:
        return std::nullopt;
    }
    if (folder.empty())
        return std::nullopt;
    return folder;
}

std::optional<std::string> SQLiteWrapper::pathOfFile(const std::string& filename, std::int32_t pathType)
{
    const auto folder = pathForPathType(pathType);
    if (!folder)
        return std::nullopt;
    return ns::stringByAppendingPathComponent(*folder, filename);
}

bool SQLiteWrapper::fileExistsAtPath(const std::string& path)
{
    return ns::FileManager::defaultManager().fileExistsAtPath(path);
}

bool SQLiteWrapper::attachDatabase(const std::string& path, const std::string& databaseName)
{
    return runWithoutRows("attach database ? as " + quotedIdentifier(databaseName),
        { SQLiteQueryParameter::textParameterWithName(std::nullopt, path) });
}

bool SQLiteWrapper::executeQueryString(const std::string& sql)
{
    if (!m_database)
        return false;
    char* error = nullptr;
    const int result = sqlite3_exec(m_database->handle, sql.c_str(), nullptr, nullptr, &error);
    if (result != SQLITE_OK) {
        setLastErrorMessage(error ? error : sqlite3_errmsg(m_database->handle));
        ns::logFormat("error: %@", lastErrorMessage());
        sqlite3_free(error);
        return false;
    }
    sqlite3_free(error);
    setLastErrorMessage(kNoError);
    return true;
}

bool SQLiteWrapper::tableExists(const std::string& tableName)
{
    if (!m_database)
        return false;
    const std::string sql = ns::format("pragma table_info(%@);", quotedIdentifier(tableName));
    Statement statement;
    if (sqlite3_prepare_v2(m_database->handle, sql.c_str(), -1, &statement.handle, nullptr) != SQLITE_OK)
        return false;
    return sqlite3_step(statement.handle) == SQLITE_ROW;
}

bool SQLiteWrapper::executeQuery(const ns::Ref<SQLiteQuery>& query)
{
    if (!query)
        return false;
    return runWithoutRows(query->queryString(), query->bindArguments());
}

bool SQLiteWrapper::insertWithQuery(const ns::Ref<SQLiteInsertQuery>& query)
{
    if (!query)
        return false;
    return runWithoutRows(query->queryString(), query->parameters());
}

bool SQLiteWrapper::runWithoutRows(const std::string& sql, const std::vector<ns::Ref<SQLiteQueryParameter>>& parameters)
{
    if (!m_database)
        return false;
    Statement statement;
    if (sqlite3_prepare_v2(m_database->handle, sql.c_str(), -1, &statement.handle, nullptr) != SQLITE_OK) {
        recordError();
        return false;
    }
    bindParameters(statement.handle, parameters);
    if (sqlite3_step(statement.handle) != SQLITE_DONE) {
        recordError();
        return false;
    }
    setLastErrorMessage(kNoError);
    return true;
}

ns::Ref<SQLiteResultSet> SQLiteWrapper::selectWithQuery(const ns::Ref<SQLiteQuery>& query)
{
    if (!query || !m_database)
        return nullptr;
    Statement statement;
    const std::string& sql = query->queryString();
    if (sqlite3_prepare_v2(m_database->handle, sql.c_str(), -1, &statement.handle, nullptr) != SQLITE_OK) {
        recordError();
        return nullptr;
    }
    bindParameters(statement.handle, query->bindArguments());
    auto resultSet = ns::alloc<SQLiteResultSet>();
    for (;;) {
        const int step = sqlite3_step(statement.handle);
        if (step == SQLITE_DONE)
            break;
        if (step != SQLITE_ROW) {
            recordError();
            return nullptr;
        }
        auto row = SQLiteResultRow::row();
        const int columns = sqlite3_column_count(statement.handle);
        for (int index = 0; index < columns; ++index)
            row->addColumn(readColumn(statement.handle, index));
        resultSet->addResultRow(std::move(row));
    }
    setLastErrorMessage(kNoError);
    return resultSet;
}

std::int64_t SQLiteWrapper::lastInsertRowId() const
{
    return m_database ? sqlite3_last_insert_rowid(m_database->handle) : 0;
}

std::int32_t SQLiteWrapper::totalChangesSinceConnection() const
{
    return m_database ? sqlite3_total_changes(m_database->handle) : 0;
}

std::int32_t SQLiteWrapper::changesSinceLastOperation() const
{
    return m_database ? sqlite3_changes(m_database->handle) : 0;
}

std::string SQLiteWrapper::lastErrorMessage() const
{
    std::lock_guard<std::mutex> guard(m_errorLock);
    return m_lastErrorMessage;
}

void SQLiteWrapper::setLastErrorMessage(std::string message)
{
    std::lock_guard<std::mutex> guard(m_errorLock);
    m_lastErrorMessage = std::move(message);
}

void SQLiteWrapper::recordError()
{
    setLastErrorMessage(sqlite3_errmsg(m_database->handle));
    ns::logFormat("error: %@", lastErrorMessage());
}
