#include "storage/DBPlayerObjectHistoryStat.h"

#include "foundation/SharedInstance.h"
#include "storage/PlayerObjectHistoryStat.h"
#include "storage/SQLiteResultSet.h"

namespace {

constexpr const char* kUpdateText
    = "update playerobjecthistorystat set assetname=?,assetid=?,"
      "\t assetidx=?,assetidt=?,assetactor=?,assetdirector=?,assetregion=?,assetpinyin=?,"
      "     iconurl=?,photourl=?,lastdatetime=?,description=?,assettype=?,clicktotal=?,"
      "\t categoryname=?,assetvote=?,assethd=?,assetyear=? where assetkey=?;";
constexpr const char* kSelectByKeyText
    = "select assetkey,assetname,assetid,assetidx,assetidt,assetactor,"
      "     assetdirector,assetregion,assetpinyin,iconurl,iconimage,photourl,lastdatetime,description,"
      "\t assettype,clicktotal,categoryname,assetvote,assethd,assetyear,createdate from playerobjecthistorystat"
      "\t where assetkey=? order by createdate desc;";
constexpr const char* kCountByKeyText
    = "select count(*) from playerobjecthistorystat\t where assetkey=? order by createdate desc;";
constexpr const char* kCountText
    = "select count(*) from playerobjecthistorystat\t order by createdate desc;";
constexpr const char* kDeleteByKeyText
    = "delete from playerobjecthistorystat where assetkey=?;";
constexpr const char* kDeleteText
    = "delete from playerobjecthistorystat;";
constexpr const char* kDropText
    = "drop table playerobjecthistorystat;";

// The record's columns in the order of kReplaceText and kUpdateText.
using Stat = PlayerObjectHistoryStat;
using Columns = DBStatStore::RecordColumns<Stat>;
constexpr Columns::Text kTextsBeforeImage[] = { &Stat::assetName, &Stat::assetId, &Stat::assetIdx, &Stat::assetIdt,
    &Stat::assetActor, &Stat::assetDirector, &Stat::assetRegion, &Stat::assetPinyin, &Stat::iconUrl };
constexpr Columns::Text kTextsAfterImage[] = { &Stat::photoUrl, &Stat::lastDatetime, &Stat::descriptionText,
    &Stat::assetType, &Stat::clickTotal, &Stat::categoryName, &Stat::assetVote, &Stat::assetHD, &Stat::assetYear };
constexpr Columns kColumns { &Stat::assetKey, kTextsBeforeImage, &Stat::iconImage, kTextsAfterImage };

} // namespace

const char* const DBPlayerObjectHistoryStat::kCreateText
    = "create table playerobjecthistorystat (assetkey varchar(128) primary key,"
      "\t\t\t assetname varchar(256),assetid varchar(256),assetidx varchar(256),"
      "             assetidt varchar(256),assetactor varchar(256),assetdirector varchar(256),"
      "             assetregion varchar(256),assetpinyin varchar(256),iconurl varchar(256),"
      "             iconimage blob,photourl varchar(256),lastdatetime varchar(256),"
      "\t\t\t description varchar(128),assettype varchar(128),clicktotal varchar(128),"
      "\t\t\t categoryname varchar(128),assetvote varchar(128),assethd varchar(128),"
      "             assetyear varchar(128),createdate timestamp default(datetime('now', 'localtime')));";
const char* const DBPlayerObjectHistoryStat::kReplaceText
    = "replace into playerobjecthistorystat('assetkey',"
      "     'assetname','assetid','assetidx','assetidt','assetactor','assetdirector',"
      "     'assetregion','assetpinyin','iconurl','iconimage','photourl','lastdatetime',"
      "     'description','assettype','clicktotal','categoryname','assetvote','assethd',"
      "     'assetyear') values(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?);";
const char* const DBPlayerObjectHistoryStat::kSelectText
    = "select assetkey,assetname,assetid,assetidx,assetidt,assetactor,"
      "     assetdirector,assetregion,assetpinyin,iconurl,iconimage,photourl,lastdatetime,description,"
      "\t assettype,clicktotal,categoryname,assetvote,assethd,assetyear,createdate from playerobjecthistorystat"
      "\t order by createdate desc;";

DBPlayerObjectHistoryStat::DBPlayerObjectHistoryStat()
    : DBStatStore(kTableName, { kCreateText, kSelectText, kCountText, kDeleteText, kDropText })
{
}

DBPlayerObjectHistoryStat& DBPlayerObjectHistoryStat::instance()
{
    return ns::SharedInstance<DBPlayerObjectHistoryStat>::get(
        [] { return ns::Ref<DBPlayerObjectHistoryStat>(new DBPlayerObjectHistoryStat()); });
}

void DBPlayerObjectHistoryStat::resetForTesting()
{
    ns::SharedInstance<DBPlayerObjectHistoryStat>::take();
}

void DBPlayerObjectHistoryStat::addStat(const ns::Ref<PlayerObjectHistoryStat>& stat)
{
    if (stat)
        write(replaceQuery(kReplaceText, *stat, kColumns));
}

void DBPlayerObjectHistoryStat::setStat(const ns::Ref<PlayerObjectHistoryStat>& stat)
{
    if (stat)
        write(updateQuery(kUpdateText, *stat, kColumns));
}

ns::Ref<SQLiteResultSet> DBPlayerObjectHistoryStat::getStatByKey(const std::optional<std::string>& key)
{
    return select(keyQuery(kSelectByKeyText, key));
}

std::int64_t DBPlayerObjectHistoryStat::getCountByKey(const std::optional<std::string>& key)
{
    return count(keyQuery(kCountByKeyText, key));
}

void DBPlayerObjectHistoryStat::delStatByKey(const std::optional<std::string>& key)
{
    deleteAndVacuum(keyQuery(kDeleteByKeyText, key));
}
