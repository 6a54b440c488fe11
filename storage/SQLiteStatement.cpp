/*
 * Owns one sqlite3_stmt from prepare to finalize and translates between ns::Value and SQLite's
 * bind and column calls. The constructor prepares against the connection's handle. Every later
 * bind or step overwrites m_resultCode, so resultCode reflects only the latest call. Column values
 * are meaningful only after step has answered Row.
 */
#include "storage/SQLiteStatement.h"

#include "storage/SQLiteConnection.h"

#include <sqlite3.h>

SQLiteStatement::SQLiteStatement(SQLiteConnection& connection, std::string_view sql)
{
    // An empty view may have no pointer at all; SQLite wants one.
    const char* text = sql.data() ? sql.data() : "";
    // The explicit byte length makes SQLite stop at the end of the view rather than at a NUL. The
    // tail pointer is null, so any text after the first statement is ignored.
    m_resultCode = sqlite3_prepare_v2(connection.m_handle, text, static_cast<int>(sql.size()), &m_statement, nullptr);
    if (m_resultCode != SQLITE_OK) {
        // Finalizing and clearing the handle on failure makes isPrepared false. The destructor's
        // later finalize then receives null, which SQLite treats as a no-op.
        sqlite3_finalize(m_statement);
        m_statement = nullptr;
    }
}

SQLiteStatement::~SQLiteStatement()
{
    sqlite3_finalize(m_statement);
}

int SQLiteStatement::parameterCount() const
{
    return sqlite3_bind_parameter_count(m_statement);
}

bool SQLiteStatement::bindValue(int position, const ns::Value& value)
{
    const auto bindText = [this, position](const std::string& text) {
        // SQLITE_TRANSIENT makes SQLite copy the bytes during the call, so the text only has to
        // live that long; the default case passes a temporary description.
        return sqlite3_bind_text64(m_statement, position, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    };
    switch (value.type()) {
    case ns::Value::Type::Null:
        m_resultCode = sqlite3_bind_null(m_statement, position);
        break;
    case ns::Value::Type::Bool:
        m_resultCode = sqlite3_bind_int(m_statement, position, value.asBool() ? 1 : 0);
        break;
    case ns::Value::Type::Integer:
        // Integers bind as the full 64-bit value, so nothing is narrowed on the way in.
        m_resultCode = sqlite3_bind_int64(m_statement, position, value.asInteger());
        break;
    case ns::Value::Type::Real:
        m_resultCode = sqlite3_bind_double(m_statement, position, value.asReal());
        break;
    case ns::Value::Type::Text:
        m_resultCode = bindText(value.asText());
        break;
    case ns::Value::Type::Data: {
        const ns::Data& bytes = value.asData();
        // A block with no bytes has no pointer, and SQLite binds a null pointer as NULL: bind an empty blob.
        m_resultCode = bytes.empty()
            ? sqlite3_bind_zeroblob(m_statement, position, 0)
            : sqlite3_bind_blob64(m_statement, position, bytes.data(), bytes.size(), SQLITE_TRANSIENT);
        break;
    }
    case ns::Value::Type::Date:
        // A date binds as a real, so fractions of a second are kept.
        m_resultCode = sqlite3_bind_double(m_statement, position, value.asDate().secondsSince1970);
        break;
    default:
        m_resultCode = bindText(value.description());
        break;
    }
    // The code is stored even on success, so a later resultCode() shows this bind's code.
    return m_resultCode == SQLITE_OK;
}

SQLiteStatement::Step SQLiteStatement::step()
{
    // Every code other than ROW and DONE, such as BUSY or an error, maps to Failed; the code
    // itself stays in m_resultCode for the caller to inspect.
    m_resultCode = sqlite3_step(m_statement);
    switch (m_resultCode) {
    case SQLITE_ROW:
        return Step::Row;
    case SQLITE_DONE:
        return Step::Done;
    default:
        return Step::Failed;
    }
}

int SQLiteStatement::columnCount() const
{
    return sqlite3_column_count(m_statement);
}

std::optional<std::string> SQLiteStatement::columnName(int column) const
{
    const char* name = sqlite3_column_name(m_statement, column);
    if (!name)
        return std::nullopt;
    return std::string(name);
}

ns::Value SQLiteStatement::columnValue(int column) const
{
    // The storage class is read before any value call, because SQLite's conversions can change
    // what sqlite3_column_type reports.
    switch (sqlite3_column_type(m_statement, column)) {
    case SQLITE_INTEGER:
        return ns::Value(static_cast<std::int64_t>(sqlite3_column_int64(m_statement, column)));
    case SQLITE_FLOAT:
        return ns::Value(sqlite3_column_double(m_statement, column));
    case SQLITE_TEXT: {
        // The length is asked after the pointer, so that it counts the bytes of the text form itself.
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_statement, column));
        const auto length = static_cast<std::size_t>(sqlite3_column_bytes(m_statement, column));
        // A null text pointer gives an empty string, not a null value.
        return ns::Value(text ? std::string(text, length) : std::string());
    }
    case SQLITE_BLOB: {
        const auto* bytes = static_cast<const std::uint8_t*>(sqlite3_column_blob(m_statement, column));
        const auto length = static_cast<std::size_t>(sqlite3_column_bytes(m_statement, column));
        // An empty blob can give a null pointer; it is still answered as empty data, not as a null
        // value.
        return ns::Value(bytes ? ns::Data(bytes, bytes + length) : ns::Data());
    }
    default:
        // SQLITE_NULL, and any other type code, gives a null value.
        return ns::Value();
    }
}
