#include "storage/DBAppFavoriteStat.h"

#include "foundation/SharedInstance.h"
#include "storage/AppFavoriteStat.h"
#include "storage/SQLiteResultSet.h"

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

// The record's columns in the order of kReplaceText and kUpdateText.
using Stat = AppFavoriteStat;
using Columns = DBStatStore::RecordColumns<Stat>;
constexpr Columns::Text kTextsBeforeImage[] = { &Stat::name, &Stat::iconUrl, &Stat::itunesUrl };
constexpr Columns::Text kTextsAfterImage[] = { &Stat::currentPrice, &Stat::lastPrice, &Stat::priceTrend };
constexpr Columns kColumns { &Stat::applicationId, kTextsBeforeImage, &Stat::launcherImage, kTextsAfterImage };

} // namespace

DBAppFavoriteStat::DBAppFavoriteStat()
    : DBStatStore(kTableName, { kCreateText, kSelectText, kCountText, kDeleteText, kDropText })
{
}

DBAppFavoriteStat& DBAppFavoriteStat::instance()
{
    return ns::SharedInstance<DBAppFavoriteStat>::get([] { return ns::Ref<DBAppFavoriteStat>(new DBAppFavoriteStat()); });
}

void DBAppFavoriteStat::resetForTesting()
{
    ns::SharedInstance<DBAppFavoriteStat>::take();
}

void DBAppFavoriteStat::addStat(const ns::Ref<AppFavoriteStat>& stat)
{
    if (stat)
        write(replaceQuery(kReplaceText, *stat, kColumns));
}

void DBAppFavoriteStat::setStat(const ns::Ref<AppFavoriteStat>& stat)
{
    if (stat)
        write(updateQuery(kUpdateText, *stat, kColumns));
}

ns::Ref<SQLiteResultSet> DBAppFavoriteStat::getStatByapplicationId(const std::optional<std::string>& applicationId)
{
    return select(keyQuery(kSelectByIdText, applicationId));
}

std::int64_t DBAppFavoriteStat::getCountByapplicationId(const std::optional<std::string>& applicationId)
{
    return count(keyQuery(kCountByIdText, applicationId));
}

void DBAppFavoriteStat::delStatByapplicationId(const std::optional<std::string>& applicationId)
{
    deleteAndVacuum(keyQuery(kDeleteByIdText, applicationId));
}
