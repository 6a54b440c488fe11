/*
 * Binds play-history records to the table "playerobjecthistorystat", keyed by assetkey. The
 * record's nineteen text fields and its icon are laid out once in kHistoryColumns. Every write
 * builds its query from that layout through DBStatStore's replaceQuery or updateQuery. The
 * constructor hands the five whole-table texts to DBStatStore, which opens the file and creates
 * the table when it is missing; per-key reads, counts and deletes bind the key as their one
 * parameter.
 */
#include "storage/DBPlayerObjectHistoryStat.h"

#include "foundation/SharedInstance.h"
#include "storage/PlayerObjectHistoryStat.h"
#include "storage/SQLiteResultSet.h"

namespace {

// Nineteen placeholders: the eighteen texts of kHistoryColumns in its order, then assetkey last.
// iconimage and createdate are absent, so the stored icon and the row's place stay.
constexpr const char* kHistoryUpdateText
    = "update playerobjecthistorystat set assetname=?,assetid=?,"
      "\t assetidx=?,assetidt=?,assetactor=?,assetdirector=?,assetregion=?,assetpinyin=?,"
      "     iconurl=?,photourl=?,lastdatetime=?,description=?,assettype=?,clicktotal=?,"
      "\t categoryname=?,assetvote=?,assethd=?,assetyear=? where assetkey=?;";
// Twenty-one columns: the twenty of the replace text plus createdate. Since assetkey is the
// primary key, a key holds at most one row.
constexpr const char* kSelectByKeyText
    = "select assetkey,assetname,assetid,assetidx,assetidt,assetactor,"
      "     assetdirector,assetregion,assetpinyin,iconurl,iconimage,photourl,lastdatetime,description,"
      "\t assettype,clicktotal,categoryname,assetvote,assethd,assetyear,createdate from playerobjecthistorystat"
      "\t where assetkey=? order by createdate desc;";
constexpr const char* kCountByKeyText
    = "select count(*) from playerobjecthistorystat\t where assetkey=? order by createdate desc;";
constexpr const char* kHistoryCountText
    = "select count(*) from playerobjecthistorystat\t order by createdate desc;";
constexpr const char* kDeleteByKeyText
    = "delete from playerobjecthistorystat where assetkey=?;";
constexpr const char* kHistoryDeleteText
    = "delete from playerobjecthistorystat;";
constexpr const char* kHistoryDropText
    = "drop table playerobjecthistorystat;";

// The record's columns in the order of kReplaceText and kHistoryUpdateText.
using HistoryStat = PlayerObjectHistoryStat;
using HistoryColumns = DBStatStore::RecordColumns<HistoryStat>;
constexpr HistoryColumns::Text kHistoryTextsBeforeImage[] = { &HistoryStat::assetName, &HistoryStat::assetId, &HistoryStat::assetIdx, &HistoryStat::assetIdt,
    &HistoryStat::assetActor, &HistoryStat::assetDirector, &HistoryStat::assetRegion, &HistoryStat::assetPinyin, &HistoryStat::iconUrl };
constexpr HistoryColumns::Text kHistoryTextsAfterImage[] = { &HistoryStat::photoUrl, &HistoryStat::lastDatetime, &HistoryStat::descriptionText,
    &HistoryStat::assetType, &HistoryStat::clickTotal, &HistoryStat::categoryName, &HistoryStat::assetVote, &HistoryStat::assetHD, &HistoryStat::assetYear };
// Traced for replace: assetKey is ?1, assetName through iconUrl are ?2 to ?10, the PNG of
// iconImage is ?11, and photoUrl through assetYear are ?12 to ?20. This matches the twenty columns
// of kReplaceText; descriptionText fills the column "description".
constexpr HistoryColumns kHistoryColumns { &HistoryStat::assetKey, kHistoryTextsBeforeImage, &HistoryStat::iconImage, kHistoryTextsAfterImage };

} // namespace

// createdate is the only column without a placeholder in kReplaceText, so its default stamps each
// insert with local time to the second. Rows stamped within the same second come back in no order
// the select fixes.
const char* const DBPlayerObjectHistoryStat::kCreateText
    = "create table playerobjecthistorystat (assetkey varchar(128) primary key,"
      "\t\t\t assetname varchar(256),assetid varchar(256),assetidx varchar(256),"
      "             assetidt varchar(256),assetactor varchar(256),assetdirector varchar(256),"
      "             assetregion varchar(256),assetpinyin varchar(256),iconurl varchar(256),"
      "             iconimage blob,photourl varchar(256),lastdatetime varchar(256),"
      "\t\t\t description varchar(128),assettype varchar(128),clicktotal varchar(128),"
      "\t\t\t categoryname varchar(128),assetvote varchar(128),assethd varchar(128),"
      "             assetyear varchar(128),createdate timestamp default(datetime('now', 'localtime')));";
// A replace deletes the row holding the same assetkey and inserts a new one, so a replayed video
// gets a fresh createdate and leaves its old place.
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
    : DBStatStore(kTableName, { kCreateText, kSelectText, kHistoryCountText, kHistoryDeleteText, kHistoryDropText })
{
}

// The lambda builds the store when SharedInstance calls it; DBStatStore's constructor then opens
// the file.
DBPlayerObjectHistoryStat& DBPlayerObjectHistoryStat::instance()
{
    return ns::SharedInstance<DBPlayerObjectHistoryStat>::get(
        [] { return ns::Ref<DBPlayerObjectHistoryStat>(new DBPlayerObjectHistoryStat()); });
}

void DBPlayerObjectHistoryStat::addStat(const ns::Ref<PlayerObjectHistoryStat>& stat)
{
    // A null record writes nothing, and no error reaches the caller either way.
    if (stat)
        write(replaceQuery(kReplaceText, *stat, kHistoryColumns));
}

void DBPlayerObjectHistoryStat::setStat(const ns::Ref<PlayerObjectHistoryStat>& stat)
{
    if (stat)
        write(updateQuery(kHistoryUpdateText, *stat, kHistoryColumns));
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
    // The VACUUM that follows runs even when no row had the key.
    deleteAndVacuum(keyQuery(kDeleteByKeyText, key));
}
