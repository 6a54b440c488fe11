/*
 * Holds one result row in two views that addColumn keeps in step: a vector in select order and a
 * map keyed by column name. Index lookups check bounds against the vector and name lookups search
 * the map. On a miss, both log a line and answer null, and the typed readers turn that null into
 * -1, -1.0 or nothing before any IfNull reader is reached.
 */
#include "storage/SQLiteResultRow.h"

#include "foundation/Format.h"
#include "storage/SQLiteQueryParameter.h"

ns::Ref<SQLiteResultRow> SQLiteResultRow::row()
{
    return ns::alloc<SQLiteResultRow>();
}

ns::Ref<SQLiteResultRow> SQLiteResultRow::addColumn(ns::Ref<SQLiteQueryParameter> column)
{
    // A null column is dropped and takes no index, so the columns after it move down by one.
    if (column) {
        if (column->name())
            m_columnsDictionary.insert_or_assign(*column->name(), column);
        m_columnsArray.push_back(std::move(column));
    }
    return self<SQLiteResultRow>();
}

std::vector<std::string> SQLiteResultRow::columnNames() const
{
    std::vector<std::string> names;
    // The size comes from the map because duplicate names collapse there. Names come out in the
    // map's sorted order, not in select order.
    names.reserve(m_columnsDictionary.size());
    for (const auto& entry : m_columnsDictionary)
        names.push_back(entry.first);
    return names;
}

ns::Ref<SQLiteQueryParameter> SQLiteResultRow::columnAtIndex(std::int32_t index) const
{
    // A negative index, widened and taken as unsigned, is beyond any count.
    if (static_cast<std::uint64_t>(static_cast<std::int64_t>(index)) >= m_columnsArray.size()) {
        // For example, index 3 on a three-column row lands here, because the valid indexes are 0
        // to 2.
        ns::logFormat("no such column with index: %d", index);
        return nullptr;
    }
    return m_columnsArray[static_cast<std::size_t>(index)];
}

ns::Ref<SQLiteQueryParameter> SQLiteResultRow::columnWithName(const std::string& name) const
{
    const auto found = m_columnsDictionary.find(name);
    if (found == m_columnsDictionary.end()) {
        ns::logFormat("no such column with name: %@", name);
        return nullptr;
    }
    return found->second;
}

std::int32_t SQLiteResultRow::intValueAtColumnWithIndex(std::int32_t index, std::int32_t ifNull) const
{
    const auto column = columnAtIndex(index);
    // A missing column answers -1 whatever ifNull is: intValueAtColumnWithIndex(9, 0) on a
    // two-column row logs and answers -1.
    return column ? column->intValueIfNull(ifNull) : -1;
}

double SQLiteResultRow::floatValueAtColumnWithIndex(std::int32_t index, double ifNull) const
{
    const auto column = columnAtIndex(index);
    return column ? column->floatValueIfNull(ifNull) : -1.0;
}

std::optional<ns::Data> SQLiteResultRow::blobValueAtColumnWithIndex(
    std::int32_t index, std::optional<ns::Data> ifNull) const
{
    const auto column = columnAtIndex(index);
    // A missing column answers nothing. A column that is there and holds NULL answers ifNull,
    // which may itself be nothing.
    return column ? column->blobValueIfNull(std::move(ifNull)) : std::nullopt;
}

std::optional<std::string> SQLiteResultRow::textValueAtColumnWithIndex(
    std::int32_t index, std::optional<std::string> ifNull) const
{
    const auto column = columnAtIndex(index);
    return column ? column->textValueIfNull(std::move(ifNull)) : std::nullopt;
}

std::int32_t SQLiteResultRow::intValueAtColumnWithName(const std::string& name, std::int32_t ifNull) const
{
    const auto column = columnWithName(name);
    // The name-based readers follow the same rules as the index-based ones, with a map miss in
    // place of a bad index.
    return column ? column->intValueIfNull(ifNull) : -1;
}

double SQLiteResultRow::floatValueAtColumnWithName(const std::string& name, double ifNull) const
{
    const auto column = columnWithName(name);
    return column ? column->floatValueIfNull(ifNull) : -1.0;
}

std::optional<ns::Data> SQLiteResultRow::blobValueAtColumnWithName(
    const std::string& name, std::optional<ns::Data> ifNull) const
{
    const auto column = columnWithName(name);
    return column ? column->blobValueIfNull(std::move(ifNull)) : std::nullopt;
}

std::optional<std::string> SQLiteResultRow::textValueAtColumnWithName(
    const std::string& name, std::optional<std::string> ifNull) const
{
    const auto column = columnWithName(name);
    return column ? column->textValueIfNull(std::move(ifNull)) : std::nullopt;
}

std::string SQLiteResultRow::description() const
{
    ns::Array columns;
    // The columns print twice, once in order and once by name, so a duplicated name shows both
    // entries in the list but one in the map.
    for (const auto& column : m_columnsArray)
        columns.emplace_back(column);
    ns::Dictionary byName;
    for (const auto& [name, column] : m_columnsDictionary)
        byName.emplace(name, ns::Value(column));
    return ns::format("%@ {", className()) + ns::format("columnsArray = %@", ns::Value(std::move(columns))) + ", "
        + ns::format("columnsDictionary = %@", ns::Value(std::move(byName))) + "}";
}
