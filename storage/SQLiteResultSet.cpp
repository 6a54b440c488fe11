/*
 * Holds a select's rows in the order they were added. The valueAtRow helpers check the row index
 * first and only then ask that row for its column, so a bad row logs a row line and never reaches
 * the column lookup. description builds the nested text of every row and then strips escape
 * sequences in a single pass.
 */
#include "storage/SQLiteResultSet.h"

#include "foundation/Format.h"
#include "storage/SQLiteQueryParameter.h"
#include "storage/SQLiteResultRow.h"

void SQLiteResultSet::addResultRow(ns::Ref<SQLiteResultRow> row)
{
    // Null rows are skipped, so rowCount counts only rows that can be read.
    if (row)
        m_rows.push_back(std::move(row));
}

ns::Ref<SQLiteResultRow> SQLiteResultSet::rowAtIndex(std::int32_t index) const
{
    // A negative index, widened and taken as unsigned, is beyond any count.
    if (static_cast<std::uint64_t>(static_cast<std::int64_t>(index)) >= m_rows.size()) {
        // For example, index 2 on a two-row set lands here, because the valid indexes are 0 and 1.
        ns::logFormat("no such row with index: %d", index);
        return nullptr;
    }
    return m_rows[static_cast<std::size_t>(index)];
}

ns::Ref<SQLiteQueryParameter> SQLiteResultSet::valueAtRow_column(std::int32_t row, std::int32_t column) const
{
    const auto found = rowAtIndex(row);
    return found ? found->columnAtIndex(column) : nullptr;
}

ns::Ref<SQLiteQueryParameter> SQLiteResultSet::valueAtRow_columnName(
    std::int32_t row, const std::string& columnName) const
{
    const auto found = rowAtIndex(row);
    return found ? found->columnWithName(columnName) : nullptr;
}

std::string SQLiteResultSet::description() const
{
    ns::Array rows;
    for (const auto& row : m_rows)
        rows.emplace_back(row);
    const std::string text
        = ns::format("%@ {", className()) + ns::format("rows = %@", ns::Value(std::move(rows))) + "}";
    // Escaped line breaks first, then any backslash left.
    std::string cleaned;
    cleaned.reserve(text.size());
    // When a backslash is followed by n or N, the backslash is dropped and ++i skips the letter,
    // so both go. Any other backslash is dropped and the character after it is kept: x\"y becomes
    // x"y.
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\')
            cleaned += text[i];
        else if (i + 1 < text.size() && (text[i + 1] == 'n' || text[i + 1] == 'N'))
            ++i;
    }
    return cleaned;
}
