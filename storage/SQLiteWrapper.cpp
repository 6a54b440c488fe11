/*
 * Opens a database file through SQLiteConnection and runs queries through SQLiteStatement. Each
 * statement path prepares the SQL, binds the parameters by position through boundValueOfParameter,
 * and steps. It then either records the connection's error message or resets the last error to "no
 * error"; selects also copy each row's columns into an SQLiteResultRow and gather the rows in an
 * SQLiteResultSet. The last error message is the state shared between calls, and it is read and
 * written under m_errorLock. When there is no connection, the query and counter calls answer
 * false, nothing or 0.
 */
#include "storage/SQLiteWrapper.h"

#include "foundation/Bundle.h"
#include "foundation/FileManager.h"
#include "foundation/Format.h"
#include "foundation/PathText.h"
#include "foundation/Sandbox.h"
#include "storage/SQLiteConnection.h"
#include "storage/SQLiteInsertQuery.h"
#include "storage/SQLiteQuery.h"
#include "storage/SQLiteQueryParameter.h"
#include "storage/SQLiteResultRow.h"
#include "storage/SQLiteResultSet.h"
#include "storage/SQLiteStatement.h"

// For SQLite's result codes; the handles stay in SQLiteConnection and SQLiteStatement.
#include <sqlite3.h>

#include <chrono>

namespace {

// This text is what lastErrorMessage shows after a success, so an earlier failure's message lasts
// only until the next call that succeeds.
constexpr const char* kNoError = "no error";

// A text as an SQL identifier: in double quotes, inner quotes doubled.
std::string quotedIdentifier(const std::string& name)
{
    // For example, my"db becomes "my""db", so the name cannot end the identifier early.
    std::string quoted = "\"";
    for (const char c : name) {
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    return quoted + "\"";
}

// The value a parameter binds as, by its type code, read through the parameter's own conversions; NULL for a
// null value whatever the code. Nothing for an unknown code: its position stays unbound.
std::optional<ns::Value> boundValueOfParameter(const SQLiteQueryParameter& parameter)
{
    // The null check comes first: a kIntegerType parameter holding a null value binds NULL, not 0.
    if (parameter.value().isNull())
        return ns::Value();
    switch (parameter.type()) {
    case SQLiteQueryParameter::kIntegerType:
        // The binding follows the code, not the stored kind: a kIntegerType parameter holding the
        // text "12" binds the integer 12.
        return ns::Value(parameter.intValue());
    case SQLiteQueryParameter::kFloatType:
        return ns::Value(parameter.floatValue());
    case SQLiteQueryParameter::kTextType:
        // If textValue cannot read the value, it binds as empty text rather than NULL.
        return ns::Value(parameter.textValue().value_or(std::string()));
    case SQLiteQueryParameter::kBlobType:
        return ns::Value(parameter.blobValue().value_or(ns::Data()));
    case SQLiteQueryParameter::kNullType:
        return ns::Value();
    default:
        // SQLite treats an unbound placeholder as NULL.
        return std::nullopt;
    }
}

// Binds each parameter at its position. Bind results are not looked at: surplus parameters have no place and
// missing ones stay NULL.
void bindParameters(SQLiteStatement& statement, const std::vector<ns::Ref<SQLiteQueryParameter>>& parameters)
{
    // Positions count every entry, null ones included: if the first entry is null, placeholder 1
    // stays unbound and the second entry still binds to placeholder 2.
    int position = 1;
    for (const auto& parameter : parameters) {
        const int index = position++;
        const auto value = parameter ? boundValueOfParameter(*parameter) : std::nullopt;
        if (value)
            (void)statement.bindValue(index, *value);
    }
}

// One column of the current row, named after its column. A parameter's integer is a 32-bit one: a wider
// column gives its low 32 bits, as SQLite's 32-bit reading does.
ns::Ref<SQLiteQueryParameter> readColumn(const SQLiteStatement& statement, int index)
{
    ns::Value value = statement.columnValue(index);
    std::int32_t type = SQLiteQueryParameter::kNullType;
    switch (value.type()) {
    case ns::Value::Type::Integer:
        type = SQLiteQueryParameter::kIntegerType;
        // For example, a stored 4294967297 becomes 1; the type code is chosen from the kind SQLite
        // answered.
        value = ns::Value(static_cast<std::int32_t>(static_cast<std::uint32_t>(value.asInteger())));
        break;
    case ns::Value::Type::Real:
        type = SQLiteQueryParameter::kFloatType;
        break;
    case ns::Value::Type::Text:
        type = SQLiteQueryParameter::kTextType;
        break;
    case ns::Value::Type::Data:
        type = SQLiteQueryParameter::kBlobType;
        break;
    default:
        break;
    }
    // Each column is named as the statement reports it, so the row's map is keyed by aliases where
    // the SQL gives them.
    return SQLiteQueryParameter::queryParameterWithType(type, statement.columnName(index), std::move(value));
}

} // namespace

SQLiteWrapper::SQLiteWrapper() = default;

SQLiteWrapper::~SQLiteWrapper() = default;

ns::Ref<SQLiteWrapper> SQLiteWrapper::initWithFilepath(const std::string& path)
{
    SQLiteConnection::OpenFailure failure;
    // The busy timeout is handed to the connection at open time, so every later statement on it
    // waits up to that long for a locked database.
    m_database = SQLiteConnection::open(path, std::chrono::milliseconds(kBusyTimeoutMilliseconds), failure);
    if (!m_database) {
        // A failed open answers null, and the object is left without a connection.
        ns::logFormat("sqlite3_open failed(%d) with %s", failure.code, path);
        return nullptr;
    }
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
        // A path type without a folder is logged with SQLITE_CANTOPEN, although no open was
        // attempted.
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
    // An empty folder counts the same as an unknown path type, so pathOfFile never joins a name
    // onto an empty folder.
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
    // The path is bound as a parameter, but SQL takes no parameter for a schema name, so that name
    // is quoted into the text instead.
    return runWithoutRows("attach database ? as " + quotedIdentifier(databaseName),
        { SQLiteQueryParameter::textParameterWithName(std::nullopt, path) });
}

bool SQLiteWrapper::executeQueryString(const std::string& sql)
{
    if (!m_database)
        return false;
    if (!m_database->execute(sql)) {
        recordError();
        return false;
    }
    setLastErrorMessage(kNoError);
    return true;
}

bool SQLiteWrapper::tableExists(const std::string& tableName)
{
    if (!m_database)
        return false;
    const std::string sql = ns::format("pragma table_info(%@);", quotedIdentifier(tableName));
    SQLiteStatement statement(*m_database, sql);
    // This check neither records an error nor resets the last error message.
    return statement.isPrepared() && statement.step() == SQLiteStatement::Step::Row;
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
    SQLiteStatement statement(*m_database, sql);
    if (!statement.isPrepared()) {
        recordError();
        return false;
    }
    bindParameters(statement, parameters);
    // Anything other than Done fails here, including a first Row: runWithoutRows records an error
    // for a statement that returns rows.
    if (statement.step() != SQLiteStatement::Step::Done) {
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
    SQLiteStatement statement(*m_database, query->queryString());
    if (!statement.isPrepared()) {
        recordError();
        return nullptr;
    }
    bindParameters(statement, query->bindArguments());
    // The set is built while stepping, so a failure partway through discards the rows already read
    // and answers null.
    auto resultSet = ns::alloc<SQLiteResultSet>();
    for (;;) {
        const SQLiteStatement::Step step = statement.step();
        if (step == SQLiteStatement::Step::Done)
            break;
        if (step != SQLiteStatement::Step::Row) {
            recordError();
            return nullptr;
        }
        auto row = SQLiteResultRow::row();
        // The column count is asked for on each row, and each column is read with its name so that
        // the row's map is filled.
        const int columns = statement.columnCount();
        for (int index = 0; index < columns; ++index)
            row->addColumn(readColumn(statement, index));
        resultSet->addResultRow(std::move(row));
    }
    setLastErrorMessage(kNoError);
    return resultSet;
}

std::int64_t SQLiteWrapper::lastInsertRowId() const
{
    // Without a connection, 0 is answered.
    return m_database ? m_database->lastInsertRowId() : 0;
}

std::int32_t SQLiteWrapper::totalChangesSinceConnection() const
{
    return m_database ? m_database->totalChanges() : 0;
}

std::int32_t SQLiteWrapper::changesSinceLastOperation() const
{
    return m_database ? m_database->changes() : 0;
}

std::string SQLiteWrapper::lastErrorMessage() const
{
    // The lock keeps reads and writes of the message from different threads from overlapping.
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
    // This needs a connection; each caller has already checked m_database before getting here.
    setLastErrorMessage(m_database->errorMessage());
    // The message is read back under the lock, so the log shows the text just stored unless
    // another thread set a new one in between.
    ns::logFormat("error: %@", lastErrorMessage());
}
