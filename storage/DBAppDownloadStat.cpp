#include "storage/DBAppDownloadStat.h"

#include "storage/AppDownloadStat.h"
#include "storage/SQLiteQuery.h"
#include "storage/SQLiteResultSet.h"
#include "uikit/Image.h"

#include <mutex>

namespace {

constexpr const char* kCreateText
    = "create table appdownloadstat ("
      "\t\t\t applicationid varchar(128) primary key,name varchar(256),iconurl varchar(256),"
      "\t\t\t itunesurl varchar(256),launcherimage blob,downloads varchar(128),"
      "\t\t\t categoryname varchar(128),currentprice varchar(128),lastprice varchar(128),"
      "\t\t\t expiredatetime varchar(128),filesize varchar(128),pricetrend varchar(128),"
      "\t\t\t language varchar(128),currentversion varchar(128),description varchar(1024),"
      "\t\t\t downloadflag integer,createdate timestamp default(datetime('now', 'localtime')));";
constexpr const char* kReplaceText
    = "replace into appdownloadstat('applicationid','name',"
      "\t 'iconurl','itunesurl','launcherimage','downloads','categoryname','currentprice','lastprice',"
      "\t 'expiredatetime','filesize','pricetrend','language','currentversion','description','downloadflag')"
      "\t values(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?);";
constexpr const char* kSetDownloadText
    = "update appdownloadstat set downloadflag=? where applicationid=?;";
constexpr const char* kSelectByIdText
    = "select applicationid,name,iconurl,itunesurl,launcherimage,"
      "\t downloads,categoryname,currentprice,lastprice,expiredatetime,filesize,pricetrend,"
      "\t language,currentversion,description,createdate from appdownloadstat"
      "\t where applicationid=? order by createdate desc;";
constexpr const char* kSelectText
    = "select applicationid,name,iconurl,itunesurl,launcherimage,"
      "\t downloads,categoryname,currentprice,lastprice,expiredatetime,filesize,pricetrend,"
      "\t language,currentversion,description,createdate from appdownloadstat\t order by createdate desc;";
constexpr const char* kSelectByFlagText
    = "select applicationid,name,iconurl,itunesurl,launcherimage,"
      "\t downloads,categoryname,currentprice,lastprice,expiredatetime,filesize,pricetrend,"
      "\t language,currentversion,description,createdate from appdownloadstat"
      "\t where downloadflag=? order by createdate desc;";
constexpr const char* kCountByIdText
    = "select count(*) from appdownloadstat"
      "\t where applicationid=? and downloadflag=? order by createdate desc;";
constexpr const char* kCountText
    = "select count(*) from appdownloadstat\t order by createdate desc;";
constexpr const char* kCountByFlagText
    = "select count(*) from appdownloadstat\t where downloadflag=? order by createdate desc;";
constexpr const char* kDeleteByIdText
    = "delete from appdownloadstat where applicationid=?;";
constexpr const char* kDeleteText
    = "delete from appdownloadstat;";
constexpr const char* kDropText
    = "drop table appdownloadstat;";

constexpr std::int32_t kBrowsed = 0;
constexpr std::int32_t kDownloaded = 1;

std::mutex& instanceLock()
{
    static std::mutex lock;
    return lock;
}

// Deliberately never destroyed at exit, so that no late caller meets a destroyed store.
std::shared_ptr<DBAppDownloadStat>& instanceSlot()
{
    static auto* const slot = new std::shared_ptr<DBAppDownloadStat>();
    return *slot;
}

} // namespace

DBAppDownloadStat::DBAppDownloadStat() : DBStatStore(kTableName, kCreateText) {}

DBAppDownloadStat& DBAppDownloadStat::instance()
{
    std::lock_guard<std::mutex> guard(instanceLock());
    auto& slot = instanceSlot();
    if (!slot)
        slot.reset(new DBAppDownloadStat());
    return *slot;
}

void DBAppDownloadStat::resetForTesting()
{
    std::lock_guard<std::mutex> guard(instanceLock());
    instanceSlot().reset();
}

void DBAppDownloadStat::add(const ns::Ref<AppDownloadStat>& stat, std::int32_t downloadFlag)
{
    if (!stat)
        return;
    auto query = SQLiteQuery::queryWithQueryString(kReplaceText);
    query->addTextParamWithValue(stat->applicationId)
        ->addTextParamWithValue(stat->name)
        ->addTextParamWithValue(stat->iconUrl)
        ->addTextParamWithValue(stat->itunesUrl)
        ->addBlobParamWithValue(ui::ImagePNGRepresentation(stat->launcherImage))
        ->addTextParamWithValue(stat->downloads)
        ->addTextParamWithValue(stat->categoryName)
        ->addTextParamWithValue(stat->currentPrice)
        ->addTextParamWithValue(stat->lastPrice)
        ->addTextParamWithValue(stat->expireDatetime)
        ->addTextParamWithValue(stat->fileSize)
        ->addTextParamWithValue(stat->priceTrend)
        ->addTextParamWithValue(stat->language)
        ->addTextParamWithValue(stat->currentVersion)
        ->addTextParamWithValue(stat->descriptionText)
        ->addIntegerParamWithValue(downloadFlag);
    write(query);
}

void DBAppDownloadStat::addBrowseStat(const ns::Ref<AppDownloadStat>& stat)
{
    add(stat, kBrowsed);
}

void DBAppDownloadStat::addDownloadStat(const ns::Ref<AppDownloadStat>& stat)
{
    add(stat, kDownloaded);
}

void DBAppDownloadStat::setDownloadStat(const std::optional<std::string>& applicationId)
{
    write(SQLiteQuery::queryWithQueryString(kSetDownloadText)
              ->addIntegerParamWithValue(kDownloaded)
              ->addTextParamWithValue(applicationId));
}

ns::Ref<SQLiteResultSet> DBAppDownloadStat::getStatByapplicationId(const std::optional<std::string>& applicationId)
{
    return select(SQLiteQuery::queryWithQueryString(kSelectByIdText)->addTextParamWithValue(applicationId));
}

ns::Ref<SQLiteResultSet> DBAppDownloadStat::getStat()
{
    return select(SQLiteQuery::queryWithQueryString(kSelectText));
}

ns::Ref<SQLiteResultSet> DBAppDownloadStat::getBrowseStat()
{
    return select(SQLiteQuery::queryWithQueryString(kSelectByFlagText)->addIntegerParamWithValue(kBrowsed));
}

ns::Ref<SQLiteResultSet> DBAppDownloadStat::getDownloadStat()
{
    return select(SQLiteQuery::queryWithQueryString(kSelectByFlagText)->addIntegerParamWithValue(kDownloaded));
}

std::int64_t DBAppDownloadStat::getDownloadCountByapplicationId(const std::optional<std::string>& applicationId)
{
    return count(SQLiteQuery::queryWithQueryString(kCountByIdText)
                     ->addTextParamWithValue(applicationId)
                     ->addIntegerParamWithValue(kDownloaded));
}

std::int64_t DBAppDownloadStat::getCount()
{
    return count(SQLiteQuery::queryWithQueryString(kCountText));
}

std::int64_t DBAppDownloadStat::getBrowseCount()
{
    return count(SQLiteQuery::queryWithQueryString(kCountByFlagText)->addIntegerParamWithValue(kBrowsed));
}

std::int64_t DBAppDownloadStat::getDownloadCount()
{
    return count(SQLiteQuery::queryWithQueryString(kCountByFlagText)->addIntegerParamWithValue(kDownloaded));
}

void DBAppDownloadStat::delStatByapplicationId(const std::optional<std::string>& applicationId)
{
    deleteAndVacuum(SQLiteQuery::queryWithQueryString(kDeleteByIdText)->addTextParamWithValue(applicationId));
}

void DBAppDownloadStat::delStat()
{
    deleteAndVacuum(SQLiteQuery::queryWithQueryString(kDeleteText));
}

void DBAppDownloadStat::dropTable()
{
    dropStoreTable(kDropText);
}
