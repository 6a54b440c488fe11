#pragma once
// The table "InstalledInfo" of the download database: the applications known to be installed on the phone,
// one row per bundle identifier (columns Indentifier, AppID, AppName, Version, CmpVersion, UpdateDate). The
// installation manager and its scan reach the table only through these statements.
//
// Threads: any thread but the database's own. The waited statements block until the database thread has
// run them; the queued ones return at once and run in order with everything else queued there.

#include "foundation/Object.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class AppUpdateInfo;

// One row, copied out of an installed application's record.
struct InstalledInfoRow {
    std::string identifier;
    std::uint64_t appId = 0;
    std::string appName;
    std::string version;
    std::string cmpVersion;
    std::string updateDate;
};

class InstalledInfoTable {
public:
    // The name written back for an installed application that has none.
    static constexpr const char* kNoName = "NOName";

    // Every row as a record (appId, appName, version, cmpVersion, identifier, updateDate), by bundle
    // identifier. Waited.
    static std::map<std::string, ns::Ref<AppUpdateInfo>> load();
    // Replaces the table's rows with these (identifier, appId, appName or kNoName when empty, version,
    // cmpVersion; no date): the delete is queued, the rows are written by waited statements after it.
    static void replaceAll(const std::vector<InstalledInfoRow>& rows);
    // The store id of the identifier's row. Queued.
    static void setAppId(const std::string& identifier, std::uint64_t appId);
    // The name, version, cmpVersion and date of the row of the identifier. Waited.
    static void update(const InstalledInfoRow& row);
    // A new row with every column. Queued.
    static void insert(const InstalledInfoRow& row);
};
