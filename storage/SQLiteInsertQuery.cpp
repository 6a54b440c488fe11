/*
 * Builds an INSERT from an ordered list of named parameters. The add methods append to m_array and
 * return the query itself, so calls can chain. queryString() turns the list into the statement
 * text, whose placeholders take the parameters in the same order.
 */
#include "storage/SQLiteInsertQuery.h"

#include "foundation/Format.h"
#include "storage/SQLiteQueryParameter.h"

ns::Ref<SQLiteInsertQuery> SQLiteInsertQuery::initWithTableName(std::string tableName)
{
    m_tableName = std::move(tableName);
    // Clearing the list means a query that is initialised again starts with no parameters.
    m_array.clear();
    return self<SQLiteInsertQuery>();
}

ns::Ref<SQLiteInsertQuery> SQLiteInsertQuery::queryWithTableName(std::string tableName)
{
    return ns::alloc<SQLiteInsertQuery>()->initWithTableName(std::move(tableName));
}

ns::Ref<SQLiteInsertQuery> SQLiteInsertQuery::addIntegerParamWithName(std::string name, std::int32_t value)
{
    return addQueryParameter(SQLiteQueryParameter::integerParameterWithName(std::move(name), value));
}

ns::Ref<SQLiteInsertQuery> SQLiteInsertQuery::addFloatParamWithName(std::string name, double value)
{
    return addQueryParameter(SQLiteQueryParameter::floatParameterWithName(std::move(name), value));
}

ns::Ref<SQLiteInsertQuery> SQLiteInsertQuery::addTextParamWithName(std::string name, std::optional<std::string> value)
{
    return addQueryParameter(SQLiteQueryParameter::textParameterWithName(std::move(name), std::move(value)));
}

ns::Ref<SQLiteInsertQuery> SQLiteInsertQuery::addBlobParamWithName(std::string name, std::optional<ns::Data> value)
{
    return addQueryParameter(SQLiteQueryParameter::blobParameterWithName(std::move(name), std::move(value)));
}

ns::Ref<SQLiteInsertQuery> SQLiteInsertQuery::addNullParamWithName(std::string name)
{
    return addQueryParameter(SQLiteQueryParameter::nullParameterWithName(std::move(name)));
}

ns::Ref<SQLiteInsertQuery> SQLiteInsertQuery::addQueryParameter(ns::Ref<SQLiteQueryParameter> parameter)
{
    // A null parameter is dropped, so neither a name nor a placeholder appears for it and the two
    // lists keep the same length.
    if (parameter)
        m_array.push_back(std::move(parameter));
    return self<SQLiteInsertQuery>();
}

ns::Ref<SQLiteQueryParameter> SQLiteInsertQuery::paramAtIndex(std::int32_t index) const
{
    if (index < 0 || static_cast<std::size_t>(index) >= m_array.size())
        return nullptr;
    return m_array[static_cast<std::size_t>(index)];
}

std::string SQLiteInsertQuery::queryString() const
{
    std::string names;
    std::string placeholders;
    // Traced: table "apps" with parameters named id and name gives "INSERT INTO apps(id,name)
    // VALUES (?,?)". A parameter without a name adds an empty name.
    for (std::size_t i = 0; i < m_array.size(); ++i) {
        if (i) {
            names += ',';
            placeholders += ',';
        }
        names += m_array[i]->name().value_or(std::string());
        placeholders += '?';
    }
    return "INSERT INTO " + m_tableName + "(" + names + ") VALUES (" + placeholders + ")";
}

std::string SQLiteInsertQuery::description() const
{
    // The parameters are copied into an ns::Array so that the whole list can be formatted with %@.
    ns::Array array;
    for (const auto& parameter : m_array)
        array.emplace_back(parameter);
    return ns::format("%@ {", className()) + ns::format("tableName = %@", m_tableName) + ", "
        + ns::format("array = %@", ns::Value(std::move(array))) + "}";
}
