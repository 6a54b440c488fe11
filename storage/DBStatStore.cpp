#include "storage/DBStatStore.h"

#include "storage/SQLiteQueryParameter.h"
#include "storage/SQLiteResultSet.h"
#include "storage/SQLiteWrapper.h"
#include "uikit/Image.h"

DBStatStore::DBStatStore(const std::string& tableName, const TableStatements& statements)
    : m_tableName(tableName), m_statements(statements)
{
    m_sqlitewrapper = ns::alloc<SQLiteWrapper>()->initWithDocumentFilename(kFileName);
    if (!m_sqlitewrapper)
        return;
    // A play writes its history row on the main thread as the user taps: with a rollback journal and full
    // syncing that costs milliseconds a row (tens on a busy disk). Write-ahead logging with normal syncing
    // keeps every committed row through a kill of the app; only a power loss may lose the last ones.
    m_sqlitewrapper->executeQueryString("PRAGMA journal_mode=WAL;");
    m_sqlitewrapper->executeQueryString("PRAGMA synchronous=NORMAL;");
    if (!m_sqlitewrapper->tableExists(m_tableName))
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
    // The compacted pages go back into the file and the log is emptied, so the space is given back at once.
    m_sqlitewrapper->executeQueryString("PRAGMA wal_checkpoint(TRUNCATE);");
}

ns::Ref<SQLiteQuery> DBStatStore::keyQuery(const char* text, const std::optional<std::string>& key)
{
    return SQLiteQuery::queryWithQueryString(text)->addTextParamWithValue(key);
}

void DBStatStore::addImageParam(SQLiteQuery& query, const ns::Ref<ui::Image>& image)
{
    query.addBlobParamWithValue(ui::ImagePNGRepresentation(image));
}
