#pragma once
// An insert built from named parameters: queryString() is "INSERT INTO <table>(<names joined by ",">) VALUES
// (<one "?" per parameter joined by ",">)", and the parameters are bound in order. Table and column names go
// into the text as they stand: they come from the program, never from outside input.
//
// A query is a plain value: build it on one thread, then any thread may run it (one at a time).

#include "foundation/Object.h"
#include "foundation/Value.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class SQLiteQueryParameter;

class SQLiteInsertQuery : public ns::Object {
public:
    ns::Ref<SQLiteInsertQuery> initWithTableName(std::string tableName);
    static ns::Ref<SQLiteInsertQuery> queryWithTableName(std::string tableName);

    ns::Ref<SQLiteInsertQuery> addIntegerParamWithName(std::string name, std::int32_t value);
    ns::Ref<SQLiteInsertQuery> addFloatParamWithName(std::string name, double value);
    // No text (or no data) binds NULL.
    ns::Ref<SQLiteInsertQuery> addTextParamWithName(std::string name, std::optional<std::string> value);
    ns::Ref<SQLiteInsertQuery> addBlobParamWithName(std::string name, std::optional<ns::Data> value);
    ns::Ref<SQLiteInsertQuery> addNullParamWithName(std::string name);
    // Appends a ready parameter (its name is the column); a null reference is ignored.
    ns::Ref<SQLiteInsertQuery> addQueryParameter(ns::Ref<SQLiteQueryParameter> parameter);

    const std::string& tableName() const { return m_tableName; }
    const std::vector<ns::Ref<SQLiteQueryParameter>>& parameters() const { return m_array; }
    // The parameter at the index; null outside 0 ..< columnCount().
    ns::Ref<SQLiteQueryParameter> paramAtIndex(std::int32_t index) const;
    std::int32_t columnCount() const { return static_cast<std::int32_t>(m_array.size()); }
    std::string queryString() const;

    // "SQLiteInsertQuery {tableName = ..., array = (...)}".
    std::string description() const override;

private:
    std::string m_tableName;
    std::vector<ns::Ref<SQLiteQueryParameter>> m_array;
};
