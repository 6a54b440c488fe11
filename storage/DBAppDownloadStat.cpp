#include "storage/DBAppDownloadStat.h"

#include "foundation/SharedInstance.h"
#include "storage/AppDownloadStat.h"
#include "storage/SQLiteResultSet.h"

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

// The record's columns in the order of kReplaceText, which then takes the download flag.
using Stat = AppDownloadStat;
using Columns = DBStatStore::RecordColumns<Stat>;
constexpr Columns::Text kTextsBeforeImage[] = { &Stat::name, &Stat::iconUrl, &Stat::itunesUrl };
constexpr Columns::Text kTextsAfterImage[] = { &Stat::downloads, &Stat::categoryName, &Stat::currentPrice,
    &Stat::lastPrice, &Stat::expireDatetime, &Stat::fileSize, &Stat::priceTrend, &Stat::language,
    &Stat::currentVersion, &Stat::descriptionText };
constexpr Columns kColumns { &Stat::applicationId, kTextsBeforeImage, &Stat::launcherImage, kTextsAfterImage };

// The statement with the download flag as its one parameter.
ns::Ref<SQLiteQuery> flagQuery(const char* text, std::int32_t downloadFlag)
{
    return SQLiteQuery::queryWithQueryString(text)->addIntegerParamWithValue(downloadFlag);
}

} // namespace

DBAppDownloadStat::DBAppDownloadStat()
    : DBStatStore(kTableName, { kCreateText, kSelectText, kCountText, kDeleteText, kDropText })
{
}

DBAppDownloadStat& DBAppDownloadStat::instance()
{
    return ns::SharedInstance<DBAppDownloadStat>::get([] { return ns::Ref<DBAppDownloadStat>(new DBAppDownloadStat()); });
}

void DBAppDownloadStat::resetForTesting()
{
    ns::SharedInstance<DBAppDownloadStat>::take();
}

void DBAppDownloadStat::add(const ns::Ref<AppDownloadStat>& stat, std::int32_t downloadFlag)
{
    if (stat)
        write(replaceQuery(kReplaceText, *stat, kColumns)->addIntegerParamWithValue(downloadFlag));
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
    write(flagQuery(kSetDownloadText, kDownloaded)->addTextParamWithValue(applicationId));
}

ns::Ref<SQLiteResultSet> DBAppDownloadStat::getStatByapplicationId(const std::optional<std::string>& applicationId)
{
    return select(keyQuery(kSelectByIdText, applicationId));
}

ns::Ref<SQLiteResultSet> DBAppDownloadStat::getBrowseStat()
{
    return select(flagQuery(kSelectByFlagText, kBrowsed));
}

ns::Ref<SQLiteResultSet> DBAppDownloadStat::getDownloadStat()
{
    return select(flagQuery(kSelectByFlagText, kDownloaded));
}

std::int64_t DBAppDownloadStat::getDownloadCountByapplicationId(const std::optional<std::string>& applicationId)
{
    return count(keyQuery(kCountByIdText, applicationId)->addIntegerParamWithValue(kDownloaded));
}

std::int64_t DBAppDownloadStat::getBrowseCount()
{
    return count(flagQuery(kCountByFlagText, kBrowsed));
}

std::int64_t DBAppDownloadStat::getDownloadCount()
{
    return count(flagQuery(kCountByFlagText, kDownloaded));
}

void DBAppDownloadStat::delStatByapplicationId(const std::optional<std::string>& applicationId)
{
    deleteAndVacuum(keyQuery(kDeleteByIdText, applicationId));
}
