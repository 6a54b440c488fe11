#include "storage/DBStatStore.h"

#include "storage/SQLiteQueryParameter.h"
#include "storage/SQLiteResultSet.h"
#include "storage/SQLiteWrapper.h"
#include "uikit/Image.h"

DBStatStore::DBStatStore(const std::string& tableName, const TableStatements& statements)
    : m_tableName(tableName), m_statements(statements)
{
    m_sqlitewrapper = ns::alloc<SQLiteWrapper>()->initWithDocumentFilename(kFileName);
    if (m_sqlitewrapper && !m_sqlitewrapper->tableExists(m_tableName))
        m_sqlitewrapper->createTableWithQueryString(m_statements.create);
}

ns::Ref<SQLiteResultSet> DBStatStore::getStat()
{
    return select(SQLiteQuery::queryWithQueryString(m_statements.selectAll));
}

std::int64_t DBStatStore::getCount()
{
    return count(SQLiteQuery::queryWithQueryString(m_statements.countAll));
}

void DBStatStore::delStat()
{
    deleteAndVacuum(SQLiteQuery::queryWithQueryString(m_statements.deleteAll));
}

void DBStatStore::dropTable()
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    if (m_sqlitewrapper && m_sqlitewrapper->tableExists(m_tableName))
        m_sqlitewrapper->dropTableWithQueryString(m_statements.drop);
}

void DBStatStore::write(const ns::Ref<SQLiteQuery>& query)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    if (m_sqlitewrapper)
        m_sqlitewrapper->updateWithQuery(query);
}

ns::Ref<SQLiteResultSet> DBStatStore::select(const ns::Ref<SQLiteQuery>& query)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    return m_sqlitewrapper ? m_sqlitewrapper->selectWithQuery(query) : nullptr;
}

std::int64_t DBStatStore::count(const ns::Ref<SQLiteQuery>& query)
{
    const auto resultSet = select(query);
    if (!resultSet)
        return 0;
    const auto column = resultSet->valueAtRow_column(0, 0);
    return column ? static_cast<std::int64_t>(column->intValue()) : 0;
}

void DBStatStore::deleteAndVacuum(const ns::Ref<SQLiteQuery>& query)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    if (!m_sqlitewrapper)
        return;
    m_sqlitewrapper->deleteWithQuery(query);
    m_sqlitewrapper->executeQueryString("VACUUM;");
}

ns::Ref<SQLiteQuery> DBStatStore::keyQuery(const char* text, const std::optional<std::string>& key)
{
    return SQLiteQuery::queryWithQueryString(text)->addTextParamWithValue(key);
}

void DBStatStore::addImageParam(SQLiteQuery& query, const ns::Ref<ui::Image>& image)
{
    query.addBlobParamWithValue(ui::ImagePNGRepresentation(image));
}
