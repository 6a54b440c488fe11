#include "storage/DBPlayerObjectHistoryStat.h"

#include "storage/PlayerObjectHistoryStat.h"
#include "storage/SQLiteQuery.h"
#include "storage/SQLiteResultSet.h"
#include "uikit/Image.h"

#include <mutex>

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

std::mutex& instanceLock()
{
    static std::mutex lock;
    return lock;
}

// Deliberately never destroyed at exit, so that no late caller meets a destroyed store.
std::shared_ptr<DBPlayerObjectHistoryStat>& instanceSlot()
{
    static auto* const slot = new std::shared_ptr<DBPlayerObjectHistoryStat>();
    return *slot;
}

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

DBPlayerObjectHistoryStat::DBPlayerObjectHistoryStat() : DBStatStore(kTableName, kCreateText) {}

DBPlayerObjectHistoryStat& DBPlayerObjectHistoryStat::instance()
{
    std::lock_guard<std::mutex> guard(instanceLock());
    auto& slot = instanceSlot();
    if (!slot)
        slot.reset(new DBPlayerObjectHistoryStat());
    return *slot;
}

void DBPlayerObjectHistoryStat::resetForTesting()
{
    std::lock_guard<std::mutex> guard(instanceLock());
    instanceSlot().reset();
}

void DBPlayerObjectHistoryStat::addStat(const ns::Ref<PlayerObjectHistoryStat>& stat)
{
    if (!stat)
        return;
    auto query = SQLiteQuery::queryWithQueryString(kReplaceText);
    query->addTextParamWithValue(stat->assetKey)
        ->addTextParamWithValue(stat->assetName)
        ->addTextParamWithValue(stat->assetId)
        ->addTextParamWithValue(stat->assetIdx)
        ->addTextParamWithValue(stat->assetIdt)
        ->addTextParamWithValue(stat->assetActor)
        ->addTextParamWithValue(stat->assetDirector)
        ->addTextParamWithValue(stat->assetRegion)
        ->addTextParamWithValue(stat->assetPinyin)
        ->addTextParamWithValue(stat->iconUrl)
        ->addBlobParamWithValue(ui::ImagePNGRepresentation(stat->iconImage))
        ->addTextParamWithValue(stat->photoUrl)
        ->addTextParamWithValue(stat->lastDatetime)
        ->addTextParamWithValue(stat->descriptionText)
        ->addTextParamWithValue(stat->assetType)
        ->addTextParamWithValue(stat->clickTotal)
        ->addTextParamWithValue(stat->categoryName)
        ->addTextParamWithValue(stat->assetVote)
        ->addTextParamWithValue(stat->assetHD)
        ->addTextParamWithValue(stat->assetYear);
    write(query);
}

void DBPlayerObjectHistoryStat::setStat(const ns::Ref<PlayerObjectHistoryStat>& stat)
{
    if (!stat)
        return;
    auto query = SQLiteQuery::queryWithQueryString(kUpdateText);
    query->addTextParamWithValue(stat->assetName)
        ->addTextParamWithValue(stat->assetId)
        ->addTextParamWithValue(stat->assetIdx)
        ->addTextParamWithValue(stat->assetIdt)
        ->addTextParamWithValue(stat->assetActor)
        ->addTextParamWithValue(stat->assetDirector)
        ->addTextParamWithValue(stat->assetRegion)
        ->addTextParamWithValue(stat->assetPinyin)
        ->addTextParamWithValue(stat->iconUrl)
        ->addTextParamWithValue(stat->photoUrl)
        ->addTextParamWithValue(stat->lastDatetime)
        ->addTextParamWithValue(stat->descriptionText)
        ->addTextParamWithValue(stat->assetType)
        ->addTextParamWithValue(stat->clickTotal)
        ->addTextParamWithValue(stat->categoryName)
        ->addTextParamWithValue(stat->assetVote)
        ->addTextParamWithValue(stat->assetHD)
        ->addTextParamWithValue(stat->assetYear)
        ->addTextParamWithValue(stat->assetKey);
    write(query);
}

ns::Ref<SQLiteResultSet> DBPlayerObjectHistoryStat::getStatByKey(const std::optional<std::string>& key)
{
    return select(SQLiteQuery::queryWithQueryString(kSelectByKeyText)->addTextParamWithValue(key));
}

ns::Ref<SQLiteResultSet> DBPlayerObjectHistoryStat::getStat()
{
    return select(SQLiteQuery::queryWithQueryString(kSelectText));
}

std::int64_t DBPlayerObjectHistoryStat::getCountByKey(const std::optional<std::string>& key)
{
    return count(SQLiteQuery::queryWithQueryString(kCountByKeyText)->addTextParamWithValue(key));
}

std::int64_t DBPlayerObjectHistoryStat::getCount()
{
    return count(SQLiteQuery::queryWithQueryString(kCountText));
}

void DBPlayerObjectHistoryStat::delStatByKey(const std::optional<std::string>& key)
{
    deleteAndVacuum(SQLiteQuery::queryWithQueryString(kDeleteByKeyText)->addTextParamWithValue(key));
}

void DBPlayerObjectHistoryStat::delStat()
{
    deleteAndVacuum(SQLiteQuery::queryWithQueryString(kDeleteText));
}

void DBPlayerObjectHistoryStat::dropTable()
{
    dropStoreTable(kDropText);
}
