#pragma once
// One row of a select: its columns in the select's order, each an SQLiteQueryParameter named after its
// column, and a map from column name to column. When a select names a column twice, the list holds both and
// the map the later one.
//
// Lookups of a column that is not there write one log line ("no such column with index: %d" or "no such
// column with name: %@") and answer nothing, -1 for the integer reading and -1.0 for the real one (the
// default is not used); the default is only for a column that is there and holds NULL.
//
// A row is a plain value, complete when a select answers it: any thread may read it.

#include "foundation/Object.h"
#include "foundation/Value.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

class SQLiteQueryParameter;

class SQLiteResultRow : public ns::Object {
public:
    // A new empty row.
    static ns::Ref<SQLiteResultRow> row();
    // Appends the column and enters it in the map under its name (a column without a name is only
    // appended); answers the row.
    ns::Ref<SQLiteResultRow> addColumn(ns::Ref<SQLiteQueryParameter> column);

    std::uint32_t columnCount() const { return static_cast<std::uint32_t>(m_columnsArray.size()); }
    // Each distinct column name once.
    std::vector<std::string> columnNames() const;
    const std::vector<ns::Ref<SQLiteQueryParameter>>& columnsArray() const { return m_columnsArray; }

    ns::Ref<SQLiteQueryParameter> columnAtIndex(std::int32_t index) const;
    ns::Ref<SQLiteQueryParameter> columnWithName(const std::string& name) const;

    std::int32_t intValueAtColumnWithIndex(std::int32_t index, std::int32_t ifNull) const;
    double floatValueAtColumnWithIndex(std::int32_t index, double ifNull) const;
    std::optional<ns::Data> blobValueAtColumnWithIndex(std::int32_t index, std::optional<ns::Data> ifNull) const;
    std::optional<std::string> textValueAtColumnWithIndex(std::int32_t index, std::optional<std::string> ifNull) const;

    std::int32_t intValueAtColumnWithName(const std::string& name, std::int32_t ifNull) const;
    double floatValueAtColumnWithName(const std::string& name, double ifNull) const;
    std::optional<ns::Data> blobValueAtColumnWithName(const std::string& name, std::optional<ns::Data> ifNull) const;
    std::optional<std::string> textValueAtColumnWithName(
        const std::string& name, std::optional<std::string> ifNull) const;

    // "SQLiteResultRow {columnsArray = (...), columnsDictionary = {...}}".
    std::string description() const override;

private:
    std::vector<ns::Ref<SQLiteQueryParameter>> m_columnsArray;
    std::map<std::string, ns::Ref<SQLiteQueryParameter>, std::less<>> m_columnsDictionary;
};
