#pragma once
// The rows of one select, in the order the statement produced them; a range over its rows. A row index that
// is not there writes "no such row with index: %d" and answers nothing.
//
// A result set is a plain value, read completely before the select answers it: it holds no statement and no
// connection, so any thread may read it while the connection goes on with other work.

#include "foundation/Object.h"

#include <cstdint>
#include <string>
#include <vector>

class SQLiteQueryParameter;
class SQLiteResultRow;

class SQLiteResultSet : public ns::Object {
public:
    using Rows = std::vector<ns::Ref<SQLiteResultRow>>;

    void addResultRow(ns::Ref<SQLiteResultRow> row);
    std::int32_t rowCount() const { return static_cast<std::int32_t>(m_rows.size()); }
    ns::Ref<SQLiteResultRow> rowAtIndex(std::int32_t index) const;
    const Rows& rows() const { return m_rows; }

    // The column at the index of the row at the index; nothing (without a column log line) when the row
    // is not there.
    ns::Ref<SQLiteQueryParameter> valueAtRow_column(std::int32_t row, std::int32_t column) const;
    // The column of that name of the row at the index.
    ns::Ref<SQLiteQueryParameter> valueAtRow_columnName(std::int32_t row, const std::string& columnName) const;

    Rows::const_iterator begin() const { return m_rows.begin(); }
    Rows::const_iterator end() const { return m_rows.end(); }

    // "SQLiteResultSet {rows = (...)}", with every backslash-n pair (either letter case) and then every
    // other backslash taken out.
    std::string description() const override;

private:
    Rows m_rows;
};
