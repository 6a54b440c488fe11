#pragma once
// The rows one query answered, read completely when the query ran, so that the reader steps through a plain
// value while the connection goes on with later statements. Made before the first row: next() steps to a row
// and answers whether there is one; columns of the current row are read by name (SQLite's letter-case rules:
// "appid" finds AppID; the first column of that name wins). A NULL, a column the query did not answer and any
// read outside a row give 0 or an empty text; a missing column also writes a log line. close() drops the rows.
//
// Threads: one reader at a time (the thread that asked for it); the object shares nothing with the connection.

#include "foundation/Object.h"
#include "foundation/Value.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class DBResultSet : public ns::Object {
public:
    using Row = std::vector<ns::Value>;

    // The column names in the query's order and the rows, each with one value per column (null, integer,
    // real, text or data, as SQLite stored it).
    ns::Ref<DBResultSet> initWithRows(std::vector<std::string> columnNames, std::vector<Row> rows);

    // Steps to the next row; false after the last one and after close().
    bool next();
    // The column as a 32-bit signed integer: a larger integer keeps its low 32 bits, as SQLite's own 32-bit
    // reader does; a text is read leniently ("12abc" is 12), a real is truncated.
    std::int32_t intForColumn(std::string_view columnName) const;
    // The column as a 64-bit signed integer (an unsigned 64-bit value stored by its bits reads back by them).
    std::int64_t longLongIntForColumn(std::string_view columnName) const;
    // The column as text; numbers in decimal.
    std::string stringForColumn(std::string_view columnName) const;
    void close();

    std::string description() const override;

private:
    // The current row's value of the column; null outside a row or for a missing column (logged).
    const ns::Value& valueForColumn(std::string_view columnName) const;

    std::vector<std::string> m_columnNames;
    std::vector<Row> m_rows;
    // Index of the current row; -1 before the first.
    std::ptrdiff_t m_position = -1;
    bool m_closed = false;
};
