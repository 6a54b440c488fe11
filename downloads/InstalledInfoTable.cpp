/*
 * Reads and writes the InstalledInfo table through SQLiteHelper. load turns every row into a
 * record keyed by identifier. replaceAll deletes all rows and inserts the given ones in batches.
 * setAppId, update and insert change single rows.
 */
#include "downloads/InstalledInfoTable.h"

#include "SDK/SQLiteHelper/DBResultSet.h"
#include "SDK/SQLiteHelper/SQLiteHelper.h"
#include "foundation/Log.h"
#include "foundation/Value.h"
#include "models/AppUpdateInfo.h"

#include <algorithm>

namespace {

constexpr const char* kSelectInstalledSQL = "select AppID,AppName,Version,CmpVersion,Indentifier,UpdateDate from InstalledInfo";
constexpr const char* kDeleteInstalledSQL = "delete from InstalledInfo";
constexpr const char* kInsertInstalledRowsSQL = "insert into InstalledInfo (Indentifier,AppID,AppName,Version,CmpVersion) values ";
constexpr const char* kInstalledRowPlaceholders = "(?,?,?,?,?)";
constexpr const char* kUpdateAppIdSQL = "update InstalledInfo set AppID = ? where Indentifier=?";
constexpr const char* kUpdateInstalledSQL
    = "update InstalledInfo set AppName = ?,Version = ?,CmpVersion = ?,UpdateDate = ? where Indentifier = ?";
constexpr const char* kInsertInstalledSQL
    = "insert into InstalledInfo (Indentifier,AppID,AppName,Version,CmpVersion,UpdateDate) values(?,?,?,?,?,?)";
// Rows written back by one statement (5 arguments each, well below the database's limit on arguments).
constexpr std::size_t kInstalledRowsPerStatement = 200;

// The unsigned id is stored as a signed 64-bit value with the same bits; load casts it back, so
// the value round-trips.
std::int64_t storedId(std::uint64_t appId)
{
    return static_cast<std::int64_t>(appId);
}

} // namespace

std::map<std::string, ns::Ref<AppUpdateInfo>> InstalledInfoTable::load()
{
    std::map<std::string, ns::Ref<AppUpdateInfo>> stored;
    const ns::Ref<DBResultSet> rows = SQLiteHelper::getInstance().syncExecuteQuery(kSelectInstalledSQL);
    // A missing result set gives an empty map, the same as an empty table.
    if (!rows)
        return stored;
    while (rows->next()) {
        auto item = ns::alloc<AppUpdateInfo>()->init();
        item->appId = static_cast<std::uint64_t>(rows->longLongIntForColumn("AppID"));
        item->appName = rows->stringForColumn("AppName");
        item->version = rows->stringForColumn("Version");
        item->cmpVersion = rows->stringForColumn("CmpVersion");
        item->identifier = rows->stringForColumn("Indentifier");
        item->updateDate = rows->stringForColumn("UpdateDate");
        // If two rows share an identifier, the later one wins.
        stored[item->identifier] = item;
    }
    rows->close();
    return stored;
}

void InstalledInfoTable::replaceAll(const std::vector<InstalledInfoRow>& rows)
{
    SQLiteHelper& database = SQLiteHelper::getInstance();
    database.asynExecuteUpdate(kDeleteInstalledSQL);
    // Rows are inserted in batches of kInstalledRowsPerStatement: 450 rows give statements of 200,
    // 200 and 50 rows.
    for (std::size_t first = 0; first < rows.size(); first += kInstalledRowsPerStatement) {
        const std::size_t end = std::min(rows.size(), first + kInstalledRowsPerStatement);
        std::string sql = kInsertInstalledRowsSQL;
        ns::Array arguments;
        for (std::size_t index = first; index < end; ++index) {
            const InstalledInfoRow& row = rows[index];
            // Groups are separated by commas: three rows give "values
            // (?,?,?,?,?),(?,?,?,?,?),(?,?,?,?,?)" with 15 arguments in the same order.
            sql += index == first ? "" : ",";
            sql += kInstalledRowPlaceholders;
            // An empty name is written as kNoName; UpdateDate is not written by this path.
            arguments.insert(arguments.end(), { row.identifier, storedId(row.appId), row.appName.empty() ? kNoName : row.appName,
                                                  row.version, row.cmpVersion });
        }
        // A failed batch is only logged, and the later batches are still tried.
        if (!database.syncExecuteUpdate(sql, arguments))
            ns::log("the installed applications could not be written back");
    }
}

void InstalledInfoTable::setAppId(const std::string& identifier, std::uint64_t appId)
{
    // Only AppID changes; the row is matched by identifier.
    SQLiteHelper::getInstance().asynExecuteUpdate(kUpdateAppIdSQL, ns::Array { storedId(appId), identifier });
}

void InstalledInfoTable::update(const InstalledInfoRow& row)
{
    (void)SQLiteHelper::getInstance().syncExecuteUpdate(
        kUpdateInstalledSQL, ns::Array { row.appName, row.version, row.cmpVersion, row.updateDate, row.identifier });
}

void InstalledInfoTable::insert(const InstalledInfoRow& row)
{
    // Unlike replaceAll, this writes the full row, including UpdateDate.
    SQLiteHelper::getInstance().asynExecuteUpdate(kInsertInstalledSQL,
        ns::Array { row.identifier, storedId(row.appId), row.appName, row.version, row.cmpVersion, row.updateDate });
}
