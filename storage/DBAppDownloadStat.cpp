/*
 * Stores the apps the user browsed or downloaded in the SQLite table appdownloadstat: one row per
 * application id, with a downloadflag of 0 for browsed and 1 for downloaded. This class supplies
 * the table's SQL texts and the column mapping of AppDownloadStat, and adds the operations keyed
 * by id or flag; the inherited write, select and count run the statements. Every list comes back
 * newest first by createdate. The single instance comes from instance().
 */
#include "storage/DBAppDownloadStat.h"

#include "foundation/SharedInstance.h"
#include "storage/AppDownloadStat.h"
#include "storage/SQLiteResultSet.h"

namespace {

// createdate is filled with the local time when a row is inserted. Because replace deletes any row
// with the same id before inserting, re-adding an app gives it a new date and moves it to the
// front of the lists.
constexpr const char* kDownloadCreateText
    = "create table appdownloadstat ("
      "\t\t\t applicationid varchar(128) primary key,name varchar(256),iconurl varchar(256),"
      "\t\t\t itunesurl varchar(256),launcherimage blob,downloads varchar(128),"
      "\t\t\t categoryname varchar(128),currentprice varchar(128),lastprice varchar(128),"
      "\t\t\t expiredatetime varchar(128),filesize varchar(128),pricetrend varchar(128),"
      "\t\t\t language varchar(128),currentversion varchar(128),description varchar(1024),"
      "\t\t\t downloadflag integer,createdate timestamp default(datetime('now', 'localtime')));";
// There are sixteen parameters: the id, three texts, the image and ten more texts, which
// kDownloadColumns binds, and last the download flag that add appends.
constexpr const char* kDownloadReplaceText
    = "replace into appdownloadstat('applicationid','name',"
      "\t 'iconurl','itunesurl','launcherimage','downloads','categoryname','currentprice','lastprice',"
      "\t 'expiredatetime','filesize','pricetrend','language','currentversion','description','downloadflag')"
      "\t values(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?);";
// The flag is bound first and the id second, which is the order in which setDownloadStat appends
// them.
constexpr const char* kSetDownloadText
    = "update appdownloadstat set downloadflag=? where applicationid=?;";
constexpr const char* kDownloadSelectByIdText
    = "select applicationid,name,iconurl,itunesurl,launcherimage,"
      "\t downloads,categoryname,currentprice,lastprice,expiredatetime,filesize,pricetrend,"
      "\t language,currentversion,description,createdate from appdownloadstat"
      "\t where applicationid=? order by createdate desc;";
constexpr const char* kDownloadSelectText
    = "select applicationid,name,iconurl,itunesurl,launcherimage,"
      "\t downloads,categoryname,currentprice,lastprice,expiredatetime,filesize,pricetrend,"
      "\t language,currentversion,description,createdate from appdownloadstat\t order by createdate desc;";
constexpr const char* kSelectByFlagText
    = "select applicationid,name,iconurl,itunesurl,launcherimage,"
      "\t downloads,categoryname,currentprice,lastprice,expiredatetime,filesize,pricetrend,"
      "\t language,currentversion,description,createdate from appdownloadstat"
      "\t where downloadflag=? order by createdate desc;";
// The id comes first and the flag second, matching keyQuery followed by addIntegerParamWithValue
// in getDownloadCountByapplicationId.
constexpr const char* kDownloadCountByIdText
    = "select count(*) from appdownloadstat"
      "\t where applicationid=? and downloadflag=? order by createdate desc;";
constexpr const char* kDownloadCountText
    = "select count(*) from appdownloadstat\t order by createdate desc;";
constexpr const char* kCountByFlagText
    = "select count(*) from appdownloadstat\t where downloadflag=? order by createdate desc;";
constexpr const char* kDownloadDeleteByIdText
    = "delete from appdownloadstat where applicationid=?;";
constexpr const char* kDownloadDeleteText
    = "delete from appdownloadstat;";
constexpr const char* kDownloadDropText
    = "drop table appdownloadstat;";

constexpr std::int32_t kBrowsed = 0;
constexpr std::int32_t kDownloaded = 1;

// The record's columns in the order of kDownloadReplaceText, which then takes the download flag.
using DownloadStat = AppDownloadStat;
using DownloadColumns = DBStatStore::RecordColumns<DownloadStat>;
// These arrays must list the fields in the order of the replace statement's columns, so adding a
// column means changing both the statement and the arrays.
constexpr DownloadColumns::Text kDownloadTextsBeforeImage[] = { &DownloadStat::name, &DownloadStat::iconUrl, &DownloadStat::itunesUrl };
constexpr DownloadColumns::Text kDownloadTextsAfterImage[] = { &DownloadStat::downloads, &DownloadStat::categoryName, &DownloadStat::currentPrice,
    &DownloadStat::lastPrice, &DownloadStat::expireDatetime, &DownloadStat::fileSize, &DownloadStat::priceTrend, &DownloadStat::language,
    &DownloadStat::currentVersion, &DownloadStat::descriptionText };
constexpr DownloadColumns kDownloadColumns { &DownloadStat::applicationId, kDownloadTextsBeforeImage, &DownloadStat::launcherImage, kDownloadTextsAfterImage };

// The statement with the download flag as its one parameter.
ns::Ref<SQLiteQuery> flagQuery(const char* text, std::int32_t downloadFlag)
{
    // The flag becomes the first parameter; callers append any further parameters after it.
    return SQLiteQuery::queryWithQueryString(text)->addIntegerParamWithValue(downloadFlag);
}

} // namespace

DBAppDownloadStat::DBAppDownloadStat()
    : DBStatStore(kTableName, { kDownloadCreateText, kDownloadSelectText, kDownloadCountText, kDownloadDeleteText, kDownloadDropText })
{
}

DBAppDownloadStat& DBAppDownloadStat::instance()
{
    return ns::SharedInstance<DBAppDownloadStat>::get([] { return ns::Ref<DBAppDownloadStat>(new DBAppDownloadStat()); });
}

void DBAppDownloadStat::add(const ns::Ref<AppDownloadStat>& stat, std::int32_t downloadFlag)
{
    // A null record writes nothing.
    if (stat)
        write(replaceQuery(kDownloadReplaceText, *stat, kDownloadColumns)->addIntegerParamWithValue(downloadFlag));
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
    // Marks an existing row as downloaded. An id with no row matches nothing, so no row is added.
    write(flagQuery(kSetDownloadText, kDownloaded)->addTextParamWithValue(applicationId));
}

ns::Ref<SQLiteResultSet> DBAppDownloadStat::getStatByapplicationId(const std::optional<std::string>& applicationId)
{
    // The id is the primary key, so the result holds at most one row.
    return select(keyQuery(kDownloadSelectByIdText, applicationId));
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
    // The result is either 0 or 1, since at most one row has the id; a row that is only browsed
    // counts as 0.
    return count(keyQuery(kDownloadCountByIdText, applicationId)->addIntegerParamWithValue(kDownloaded));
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
    // Only the row with that id is removed; an unknown id deletes nothing.
    deleteAndVacuum(keyQuery(kDownloadDeleteByIdText, applicationId));
}
