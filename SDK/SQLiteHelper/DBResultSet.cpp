/*
 * Holds a query's column names and its fully read rows, and walks them with a row index. next()
 * moves m_position from -1 through the rows and stops one past the last. Every typed reader goes
 * through valueForColumn, which answers the shared null value outside a row, after close() or for
 * an unknown name, so the typed readers turn each of those cases into 0 or an empty text.
 */
#include "SDK/SQLiteHelper/DBResultSet.h"

#include "foundation/Format.h"
#include "foundation/Log.h"
#include "foundation/Text.h"

ns::Ref<DBResultSet> DBResultSet::initWithRows(std::vector<std::string> columnNames, std::vector<Row> rows)
{
    m_columnNames = std::move(columnNames);
    m_rows = std::move(rows);
    m_position = -1;
    m_closed = false;
    return self<DBResultSet>();
}

bool DBResultSet::next()
{
    if (m_closed)
        return false;
    // The position never passes size. With 2 rows, next() moves -1→0 (true), 0→1 (true), 1→2
    // (false), and every later call stays at 2 and answers false.
    if (m_position < static_cast<std::ptrdiff_t>(m_rows.size()))
        ++m_position;
    return m_position < static_cast<std::ptrdiff_t>(m_rows.size());
}

const ns::Value& DBResultSet::valueForColumn(std::string_view columnName) const
{
    if (m_closed || m_position < 0 || m_position >= static_cast<std::ptrdiff_t>(m_rows.size()))
        return ns::Value::null();
    for (std::size_t column = 0; column < m_columnNames.size(); ++column) {
        if (ns::caseInsensitiveCompare(m_columnNames[column], columnName) == ns::OrderedSame) {
            const Row& row = m_rows[static_cast<std::size_t>(m_position)];
            // A row shorter than the column list answers null instead of indexing past its end.
            return column < row.size() ? row[column] : ns::Value::null();
        }
    }
    ns::logFormat("DBResultSet: no column named %@", columnName);
    return ns::Value::null();
}

std::int32_t DBResultSet::intForColumn(std::string_view columnName) const
{
    // The low 32 bits, as SQLite's 32-bit reader gives them.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(valueForColumn(columnName).integerValue()));
}

std::int64_t DBResultSet::longLongIntForColumn(std::string_view columnName) const
{
    return valueForColumn(columnName).integerValue();
}

std::string DBResultSet::stringForColumn(std::string_view columnName) const
{
    const ns::Value& value = valueForColumn(columnName);
    if (value.isData()) {
        const ns::Data& bytes = value.asData();
        // The blob's bytes are copied as they are, with no check of their encoding.
        return std::string(bytes.begin(), bytes.end());
    }
    return value.stringValue();
}

void DBResultSet::close()
{
    m_closed = true;
    // The column names are kept, so description() still counts the columns and reports 0 rows.
    m_rows.clear();
    m_position = -1;
}

std::string DBResultSet::description() const
{
    return ns::format("%@ {%lu columns, %lu rows%@}", className(), static_cast<unsigned long>(m_columnNames.size()),
        static_cast<unsigned long>(m_rows.size()), m_closed ? ", closed" : "");
}
