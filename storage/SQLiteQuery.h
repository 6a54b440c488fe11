#pragma once
// One statement for SQLiteWrapper: SQL text with "?" placeholders and the ordered list of the values bound
// to them (element i to placeholder i + 1). More values than placeholders are ignored; placeholders with no
// value read as NULL. The add... members append one unnamed parameter and answer the query, so that calls
// chain: SQLiteQuery::queryWithQueryString("...")->addTextParamWithValue(key)->addIntegerParamWithValue(1).
//
// A query is a plain value: build it on one thread, then any thread may run it (one at a time).

#include "foundation/Object.h"
#include "foundation/Value.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class SQLiteQueryParameter;

class SQLiteQuery : public ns::Object {
public:
    ns::Ref<SQLiteQuery> initWithQueryString(std::string query);
    static ns::Ref<SQLiteQuery> queryWithQueryString(std::string query);

    ns::Ref<SQLiteQuery> addIntegerParamWithValue(std::int32_t value);
    ns::Ref<SQLiteQuery> addFloatParamWithValue(double value);
    // No text (or no data) binds NULL.
    ns::Ref<SQLiteQuery> addTextParamWithValue(std::optional<std::string> value);
    ns::Ref<SQLiteQuery> addBlobParamWithValue(std::optional<ns::Data> value);
    ns::Ref<SQLiteQuery> addNullParam();

    const std::string& queryString() const { return m_query; }
    const std::vector<ns::Ref<SQLiteQueryParameter>>& bindArguments() const { return m_values; }

    // "SQLiteQuery {query = ..., values = (...)}".
    std::string description() const override;

private:
    ns::Ref<SQLiteQuery> append(ns::Ref<SQLiteQueryParameter> parameter);

    std::string m_query;
    std::vector<ns::Ref<SQLiteQueryParameter>> m_values;
};
