#pragma once
// One prepared SQLite statement, finalized when the object goes: the access layer's one place that binds
// values by position, steps and reads columns. SQLiteWrapper and DBConnection keep their own rules on top
// (what a parameter binds as, what a failure logs, whether a surplus value matters).
//
// Values cross as ns::Value. Binding: null as NULL, a boolean as 0 or 1, an integer as a 64-bit integer, a
// real as a real, a text as text and data as a blob (both copied, NUL bytes and all; empty data is an empty
// blob, never NULL), a date as its seconds since 1970, anything else as its description. Reading: a column
// answers the storage class SQLite holds it in (null, a 64-bit integer, a real, a text or data; an empty
// blob is empty data).
//
// Only the first statement of a text is prepared. A text that does not compile, or holds no statement at
// all, leaves the object unprepared; binding and stepping it then fail. Failures answer false or
// Step::Failed; resultCode() holds SQLite's code and the connection's errorMessage() its text.
//
// Threads: the thread that made it, one call at a time; it must not outlive its connection.

#include "foundation/Value.h"

#include <optional>
#include <string>
#include <string_view>

class SQLiteConnection;
struct sqlite3_stmt;

class SQLiteStatement {
public:
    enum class Step { Row, Done, Failed };

    SQLiteStatement(SQLiteConnection& connection, std::string_view sql);
    SQLiteStatement(const SQLiteStatement&) = delete;
    SQLiteStatement& operator=(const SQLiteStatement&) = delete;
    ~SQLiteStatement();

    bool isPrepared() const { return m_statement != nullptr; }
    // SQLite's result code of the latest prepare, bind or step on this statement.
    int resultCode() const { return m_resultCode; }

    // The number of "?" placeholders.
    int parameterCount() const;
    // Binds the value to the placeholder at the position (the first is 1); false when SQLite refuses it,
    // for example a position beyond parameterCount().
    [[nodiscard]] bool bindValue(int position, const ns::Value& value);

    // Runs the statement to its next row, or to its end.
    Step step();

    int columnCount() const;
    // The column's name as the statement gives it (an alias where it has one); nothing when SQLite has none.
    std::optional<std::string> columnName(int column) const;
    // The current row's value of the column.
    ns::Value columnValue(int column) const;

private:
    sqlite3_stmt* m_statement = nullptr;
    int m_resultCode = 0;
};
