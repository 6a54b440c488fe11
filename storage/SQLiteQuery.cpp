/*
 * Builds one statement: its SQL text and the ordered values to bind to it. Each add... call wraps
 * its value in an unnamed SQLiteQueryParameter carrying the matching type code and passes it to
 * append, which stores it and answers the same query so that calls chain. bindArguments hands the
 * list over in call order, so the first add call fills placeholder 1.
 */
#include "storage/SQLiteQuery.h"

#include "foundation/Format.h"
#include "storage/SQLiteQueryParameter.h"

ns::Ref<SQLiteQuery> SQLiteQuery::initWithQueryString(std::string query)
{
    m_query = std::move(query);
    // Clearing here means an object that is initialized again never carries values from its
    // earlier query.
    m_values.clear();
    return self<SQLiteQuery>();
}

ns::Ref<SQLiteQuery> SQLiteQuery::queryWithQueryString(std::string query)
{
    return ns::alloc<SQLiteQuery>()->initWithQueryString(std::move(query));
}

ns::Ref<SQLiteQuery> SQLiteQuery::append(ns::Ref<SQLiteQueryParameter> parameter)
{
    // The push order is the binding order: the third value appended binds to placeholder 3.
    m_values.push_back(std::move(parameter));
    return self<SQLiteQuery>();
}

ns::Ref<SQLiteQuery> SQLiteQuery::addIntegerParamWithValue(std::int32_t value)
{
    return append(SQLiteQueryParameter::integerParameterWithName(std::nullopt, value));
}

ns::Ref<SQLiteQuery> SQLiteQuery::addFloatParamWithValue(double value)
{
    return append(SQLiteQueryParameter::floatParameterWithName(std::nullopt, value));
}

ns::Ref<SQLiteQuery> SQLiteQuery::addTextParamWithValue(std::optional<std::string> value)
{
    return append(SQLiteQueryParameter::textParameterWithName(std::nullopt, std::move(value)));
}

ns::Ref<SQLiteQuery> SQLiteQuery::addBlobParamWithValue(std::optional<ns::Data> value)
{
    return append(SQLiteQueryParameter::blobParameterWithName(std::nullopt, std::move(value)));
}

// This uses the kNullType code, while a text or blob add with no value keeps its own code; the
// wrapper still binds both as NULL, because it checks for a null value first.
ns::Ref<SQLiteQuery> SQLiteQuery::addNullParam()
{
    return append(SQLiteQueryParameter::nullParameterWithName(std::nullopt));
}

std::string SQLiteQuery::description() const
{
    // Each parameter goes into an ns::Array so that the value list prints through each parameter's
    // own description.
    ns::Array values;
    for (const auto& parameter : m_values)
        values.emplace_back(parameter);
    return ns::format("%@ {", className()) + ns::format("query = %@", m_query) + ", "
        + ns::format("values = %@", ns::Value(std::move(values))) + "}";
}
