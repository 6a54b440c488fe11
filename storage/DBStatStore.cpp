#include "storage/DBStatStore.h"

#include "storage/SQLiteQuery.h"
#include "storage/SQLiteQueryParameter.h"
#include "storage/SQLiteResultSet.h"
#include "storage/SQLiteWrapper.h"

DBStatStore::DBStatStore(const std::string& tableName, const std::string& createText) : m_tableName(tableName)
{
    m_sqlitewrapper = ns::alloc<SQLiteWrapper>()->initWithDocumentFilename(kFileName);
    if (m_sqlitewrapper && !m_sqlitewrapper->tableExists(m_tableName))
        m_sqlitewrapper->createTableWithQueryString(createText);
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

void DBStatStore::dropStoreTable(const std::string& dropText)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    if (m_sqlitewrapper && m_sqlitewrapper->tableExists(m_tableName))
        m_sqlitewrapper->dropTableWithQueryString(dropText);
}
