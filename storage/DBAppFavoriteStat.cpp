#include "storage/DBAppFavoriteStat.h"

#include "storage/AppFavoriteStat.h"
#include "storage/SQLiteQuery.h"
#include "storage/SQLiteResultSet.h"
#include "uikit/Image.h"

#include <mutex>

namespace {

constexpr const char* kCreateText
    = "create table appfavoritestat (applicationid varchar(128) primary key,"
      "\t\t\t name varchar(256),iconurl varchar(256),itunesurl varchar(256),"
      "\t\t\t launcherimage blob, currentprice varchar(128),lastprice varchar(128),"
      "\t\t\t pricetrend varchar(128),createdate timestamp default(datetime('now', 'localtime')));";
constexpr const char* kReplaceText
    = "replace into appfavoritestat('applicationid','name',"
      "\t 'iconurl','itunesurl','launcherimage','currentprice','lastprice','pricetrend')"
      "\t values(?,?,?,?,?,?,?,?);";
constexpr const char* kUpdateText
    = "update appfavoritestat set name=?,iconurl=?,\t itunesurl=?,currentprice=?,lastprice=?,pricetrend=?"
      "\t where applicationid=?;";
constexpr const char* kSelectByIdText
    = "select applicationid,name,iconurl,itunesurl,"
      "\t launcherimage,currentprice,lastprice,pricetrend,createdate from appfavoritestat"
      "\t where applicationid=? order by createdate desc;";
constexpr const char* kSelectText
    = "select applicationid,name,iconurl,itunesurl,"
      "\t launcherimage,currentprice,lastprice,pricetrend,createdate from appfavoritestat"
      "\t order by createdate desc;";
constexpr const char* kCountByIdText
    = "select count(*) from appfavoritestat\t where applicationid=? order by createdate desc;";
constexpr const char* kCountText
    = "select count(*) from appfavoritestat\t order by createdate desc;";
constexpr const char* kDeleteByIdText
    = "delete from appfavoritestat where applicationid=?;";
constexpr const char* kDeleteText
    = "delete from appfavoritestat;";
constexpr const char* kDropText
    = "drop table appfavoritestat;";

std::mutex& instanceLock()
{
    static std::mutex lock;
    return lock;
}

// Deliberately never destroyed at exit, so that no late caller meets a destroyed store.
std::shared_ptr<DBAppFavoriteStat>& instanceSlot()
{
    static auto* const slot = new std::shared_ptr<DBAppFavoriteStat>();
    return *slot;
}

} // namespace

DBAppFavoriteStat::DBAppFavoriteStat() : DBStatStore(kTableName, kCreateText) {}

DBAppFavoriteStat& DBAppFavoriteStat::instance()
{
    std::lock_guard<std::mutex> guard(instanceLock());
    auto& slot = instanceSlot();
    if (!slot)
        slot.reset(new DBAppFavoriteStat());
    return *slot;
}

void DBAppFavoriteStat::resetForTesting()
{
    std::lock_guard<std::mutex> guard(instanceLock());
    instanceSlot().reset();
}

void DBAppFavoriteStat::addStat(const ns::Ref<AppFavoriteStat>& stat)
{
    if (!stat)
        return;
    auto query = SQLiteQuery::queryWithQueryString(kReplaceText);
    query->addTextParamWithValue(stat->applicationId)
        ->addTextParamWithValue(stat->name)
        ->addTextParamWithValue(stat->iconUrl)
        ->addTextParamWithValue(stat->itunesUrl)
        ->addBlobParamWithValue(ui::ImagePNGRepresentation(stat->launcherImage))
        ->addTextParamWithValue(stat->currentPrice)
        ->addTextParamWithValue(stat->lastPrice)
        ->addTextParamWithValue(stat->priceTrend);
    write(query);
}

void DBAppFavoriteStat::setStat(const ns::Ref<AppFavoriteStat>& stat)
{
    if (!stat)
        return;
    auto query = SQLiteQuery::queryWithQueryString(kUpdateText);
    query->addTextParamWithValue(stat->name)
        ->addTextParamWithValue(stat->iconUrl)
        ->addTextParamWithValue(stat->itunesUrl)
        ->addTextParamWithValue(stat->currentPrice)
        ->addTextParamWithValue(stat->lastPrice)
        ->addTextParamWithValue(stat->priceTrend)
        ->addTextParamWithValue(stat->applicationId);
    write(query);
}

ns::Ref<SQLiteResultSet> DBAppFavoriteStat::getStatByapplicationId(const std::optional<std::string>& applicationId)
{
    return select(SQLiteQuery::queryWithQueryString(kSelectByIdText)->addTextParamWithValue(applicationId));
}

ns::Ref<SQLiteResultSet> DBAppFavoriteStat::getStat()
{
    return select(SQLiteQuery::queryWithQueryString(kSelectText));
}

std::int64_t DBAppFavoriteStat::getCountByapplicationId(const std::optional<std::string>& applicationId)
{
    return count(SQLiteQuery::queryWithQueryString(kCountByIdText)->addTextParamWithValue(applicationId));
}

std::int64_t DBAppFavoriteStat::getCount()
{
    return count(SQLiteQuery::queryWithQueryString(kCountText));
}

void DBAppFavoriteStat::delStatByapplicationId(const std::optional<std::string>& applicationId)
{
    deleteAndVacuum(SQLiteQuery::queryWithQueryString(kDeleteByIdText)->addTextParamWithValue(applicationId));
}

void DBAppFavoriteStat::delStat()
{
    deleteAndVacuum(SQLiteQuery::queryWithQueryString(kDeleteText));
}

void DBAppFavoriteStat::dropTable()
{
    dropStoreTable(kDropText);
}
