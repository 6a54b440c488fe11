/*
 * Binds favourite-app records to the table "appfavoritestat". Each call picks one of the statement
 * texts below, builds its query through DBStatStore's helpers and runs it under the store's lock.
 * The whole-table texts go to DBStatStore once, in the constructor; the texts that take a store id
 * or a record are bound on each call. kFavoriteColumns ties the record's fields to the placeholder
 * order of the replace and update texts, so those three must change together.
 */
#include "storage/DBAppFavoriteStat.h"

#include "foundation/SharedInstance.h"
#include "storage/AppFavoriteStat.h"
#include "storage/SQLiteResultSet.h"

namespace {

// The store id is the primary key, so a replace removes any row with the same id before it
// inserts. createdate is filled by its default at each insert (local time, to the second), which
// is what makes a replaced row the newest.
constexpr const char* kFavoriteCreateText
    = "create table appfavoritestat (applicationid varchar(128) primary key,"
      "\t\t\t name varchar(256),iconurl varchar(256),itunesurl varchar(256),"
      "\t\t\t launcherimage blob, currentprice varchar(128),lastprice varchar(128),"
      "\t\t\t pricetrend varchar(128),createdate timestamp default(datetime('now', 'localtime')));";
constexpr const char* kFavoriteReplaceText
    = "replace into appfavoritestat('applicationid','name',"
      "\t 'iconurl','itunesurl','launcherimage','currentprice','lastprice','pricetrend')"
      "\t values(?,?,?,?,?,?,?,?);";
// There is no launcherimage or createdate here, and updateQuery binds only texts, so an update
// keeps the stored image and the row's place in the newest-first order.
constexpr const char* kFavoriteUpdateText
    = "update appfavoritestat set name=?,iconurl=?,\t itunesurl=?,currentprice=?,lastprice=?,pricetrend=?"
      "\t where applicationid=?;";
constexpr const char* kFavoriteSelectByIdText
    = "select applicationid,name,iconurl,itunesurl,"
      "\t launcherimage,currentprice,lastprice,pricetrend,createdate from appfavoritestat"
      "\t where applicationid=? order by createdate desc;";
constexpr const char* kFavoriteSelectText
    = "select applicationid,name,iconurl,itunesurl,"
      "\t launcherimage,currentprice,lastprice,pricetrend,createdate from appfavoritestat"
      "\t order by createdate desc;";
constexpr const char* kFavoriteCountByIdText
    = "select count(*) from appfavoritestat\t where applicationid=? order by createdate desc;";
constexpr const char* kFavoriteCountText
    = "select count(*) from appfavoritestat\t order by createdate desc;";
constexpr const char* kFavoriteDeleteByIdText
    = "delete from appfavoritestat where applicationid=?;";
constexpr const char* kFavoriteDeleteText
    = "delete from appfavoritestat;";
constexpr const char* kFavoriteDropText
    = "drop table appfavoritestat;";

// The record's columns in the order of kFavoriteReplaceText and kFavoriteUpdateText.
using FavoriteStat = AppFavoriteStat;
using FavoriteColumns = DBStatStore::RecordColumns<FavoriteStat>;
constexpr FavoriteColumns::Text kFavoriteTextsBeforeImage[] = { &FavoriteStat::name, &FavoriteStat::iconUrl, &FavoriteStat::itunesUrl };
constexpr FavoriteColumns::Text kFavoriteTextsAfterImage[] = { &FavoriteStat::currentPrice, &FavoriteStat::lastPrice, &FavoriteStat::priceTrend };
// Traced: replace binds applicationId as ?1, name, iconUrl and itunesUrl as ?2 to ?4, the PNG of
// launcherImage as ?5 and the three price texts as ?6 to ?8, eight in all. Update binds the six
// texts as ?1 to ?6 and the id as ?7.
constexpr FavoriteColumns kFavoriteColumns { &FavoriteStat::applicationId, kFavoriteTextsBeforeImage, &FavoriteStat::launcherImage, kFavoriteTextsAfterImage };

} // namespace

DBAppFavoriteStat::DBAppFavoriteStat()
    : DBStatStore(kTableName, { kFavoriteCreateText, kFavoriteSelectText, kFavoriteCountText, kFavoriteDeleteText, kFavoriteDropText })
{
}

DBAppFavoriteStat& DBAppFavoriteStat::instance()
{
    return ns::SharedInstance<DBAppFavoriteStat>::get([] { return ns::Ref<DBAppFavoriteStat>(new DBAppFavoriteStat()); });
}

void DBAppFavoriteStat::addStat(const ns::Ref<AppFavoriteStat>& stat)
{
    // A null record writes nothing, and nothing reaches the caller.
    if (stat)
        write(replaceQuery(kFavoriteReplaceText, *stat, kFavoriteColumns));
}

void DBAppFavoriteStat::setStat(const ns::Ref<AppFavoriteStat>& stat)
{
    if (stat)
        write(updateQuery(kFavoriteUpdateText, *stat, kFavoriteColumns));
}

ns::Ref<SQLiteResultSet> DBAppFavoriteStat::getStatByapplicationId(const std::optional<std::string>& applicationId)
{
    return select(keyQuery(kFavoriteSelectByIdText, applicationId));
}

std::int64_t DBAppFavoriteStat::getCountByapplicationId(const std::optional<std::string>& applicationId)
{
    return count(keyQuery(kFavoriteCountByIdText, applicationId));
}

void DBAppFavoriteStat::delStatByapplicationId(const std::optional<std::string>& applicationId)
{
    // The VACUUM that follows runs even when no row had that id.
    deleteAndVacuum(keyQuery(kFavoriteDeleteByIdText, applicationId));
}
