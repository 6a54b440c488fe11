// The update check: the scan of the phone's applications, the store requests and their replies.

#include "downloads/InstallationManager.h"

#include "SDK/SQLiteHelper/SQLiteHelper.h"
#include "device/InstalledApplications.h"
#include "downloads/DownloadManager.h"
#include "foundation/Bundle.h"
#include "foundation/Log.h"
#include "foundation/OperationQueue.h"
#include "foundation/Text.h"
#include "foundation/Thread.h"
#include "models/AppUpdateInfo.h"
#include "models/DownloadItemState.h"
#include "models/TracCategory.h"
#include "store/ItunesIDRequestHandler.h"
#include "store/StoreServiceURLs.h"
#include "store/UpdateInfoRequestHandler.h"

#include <algorithm>
#include <utility>

namespace {

constexpr const char* kDeleteInstalledSQL = "delete from InstalledInfo";
// writeInstalledRows completes the values clause with one placeholder group per row.
constexpr const char* kInsertInstalledRowsSQL = "insert into InstalledInfo (Indentifier,AppID,AppName,Version,CmpVersion) values ";
constexpr const char* kInstalledRowPlaceholders = "(?,?,?,?,?)";
constexpr const char* kUpdateAppIdSQL = "update InstalledInfo set AppID = ? where Indentifier=?";
// Rows written back by one statement (5 arguments each, well below the database's limit on arguments).
constexpr std::size_t kInstalledRowsPerStatement = 200;
// The only type of applications the phone lists.
constexpr const char* kUserApplications = "User";

} // namespace

// Clearing the flag first lets checkAppStateWithBID answer Unknown again while the stored list is
// empty, until the check ends.
void InstallationManager::onStartScannAppVersion()
{
    {
        std::lock_guard guard(m_lock);
        m_updateFinished = false;
    }
    startScannAppVersion();
}

// On a failed read the update list is emptied, with a count notice only if it held entries, and
// the check ends. Otherwise the table is cleared, the phone's list is merged and every known
// application is written back. Applications still without an ID are looked up first, and that
// reply leads to the update request. When all IDs are known, the update request goes straight out;
// with nothing installed, the check ends. Both requests are started on the main thread without
// waiting.
void InstallationManager::startScannAppVersion()
{
    const std::optional<AppDictionary> device = browse(kUserApplications);
    if (!device) {
        ns::log("read user application info error!!");
        bool emptied = false;
        {
            std::lock_guard guard(m_lock);
            emptied = !m_toUpdateApps.empty();
            m_toUpdateApps.clear();
        }
        if (emptied)
            postUpdateCountChange();
        finishUpdateCheck();
        return;
    }

    SQLiteHelper::getInstance().asynExecuteUpdate(kDeleteInstalledSQL);
    std::vector<ns::Array> rows;
    std::vector<std::string> withoutId;
    std::string allIds;
    {
        std::lock_guard guard(m_lock);
        mergeDeviceAppsLocked(*device);
        for (const auto& [identifier, app] : m_installApps) {
            // An empty name is stored as kNoName; IDs still 0 are written as 0 and collected for
            // the ID lookup.
            rows.push_back(ns::Array { identifier, static_cast<std::int64_t>(app->appId), app->appName.empty() ? kNoName : app->appName,
                app->version, app->cmpVersion });
            if (app->appId == 0)
                withoutId.push_back(identifier);
        }
        // Joined under the same holding of the lock as the rows, so both reflect the merged state.
        allIds = joinedAppIdsLocked();
    }
    writeInstalledRows(rows);

    const auto me = self<InstallationManager>();
    if (!withoutId.empty()) {
        const std::string identifiers = ns::join(withoutId, ",");
        ns::performOnMainThread(
            ns::weakTask(me, [identifiers](InstallationManager& manager) { manager.requestItunesIDs(identifiers); }),
            ns::Wait::No);
    } else if (!rows.empty()) {
        ns::performOnMainThread(
            ns::weakTask(me, [allIds](InstallationManager& manager) { manager.requestUpdateInfo(allIds, false); }),
            ns::Wait::No);
    } else {
        finishUpdateCheck();
    }
}

// Any type other than "User" gives an empty dictionary; nullopt comes only when the phone's list
// cannot be read. A non-positive ID becomes 0, the mark of an application without an ID.
// cmpVersion starts as the phone's version.
std::optional<InstallationManager::AppDictionary> InstallationManager::browse(const std::string& type) const
{
    if (type != kUserApplications)
        return AppDictionary {};
    const std::optional<ns::Dictionary> list = device::InstalledApplications::read();
    if (!list)
        return std::nullopt;
    AppDictionary apps;
    for (const auto& [identifier, entry] : *list) {
        auto app = ns::alloc<AppUpdateInfo>()->init();
        app->identifier = identifier;
        app->appName = entry[device::InstalledApplications::kNameKey].stringValue();
        app->version = entry[device::InstalledApplications::kVersionKey].stringValue();
        app->cmpVersion = app->version;
        app->installedPath = entry[device::InstalledApplications::kPathKey].stringValue();
        const std::int64_t appId = entry[device::InstalledApplications::kAppIDKey].integerValue();
        app->appId = appId > 0 ? static_cast<std::uint64_t>(appId) : 0;
        apps[identifier] = app;
    }
    return apps;
}

// The caller holds the lock. Identifiers the phone no longer lists leave both dictionaries, and
// new ones enter as the phone's objects. For known ones, each field is overwritten only when the
// phone's value is non-empty, and the ID only while the stored one is 0, so an ID learned from the
// store is kept.
void InstallationManager::mergeDeviceAppsLocked(const AppDictionary& device)
{
    std::erase_if(m_installApps, [&](const auto& entry) { return !device.contains(entry.first); });
    std::erase_if(m_installedApps, [&](const auto& entry) { return !device.contains(entry.first); });
    for (const auto& [identifier, found] : device) {
        const auto known = m_installApps.find(identifier);
        if (known == m_installApps.end()) {
            m_installApps.emplace(identifier, found);
            continue;
        }
        // The phone knows what is installed now: its version, name and folder win over the stored row's.
        AppUpdateInfo& app = *known->second;
        if (!found->version.empty()) {
            app.version = found->version;
            app.cmpVersion = found->cmpVersion;
        }
        if (!found->appName.empty())
            app.appName = found->appName;
        if (!found->installedPath.empty())
            app.installedPath = found->installedPath;
        if (app.appId == 0)
            app.appId = found->appId;
    }
}

// In map order; entries without an ID appear as "0". The caller holds the lock.
std::string InstallationManager::joinedAppIdsLocked() const
{
    std::vector<std::string> ids;
    ids.reserve(m_installApps.size());
    for (const auto& entry : m_installApps)
        ids.push_back(std::to_string(entry.second->appId));
    return ns::join(ids, ",");
}

// Splits the rows into statements of at most 200: 450 rows give three inserts of 200, 200 and 50.
// Each insert joins its placeholder groups with commas and flattens the 5 arguments of each row in
// row order. A failed statement is logged and the next one still runs.
void InstallationManager::writeInstalledRows(const std::vector<ns::Array>& rows)
{
    for (std::size_t first = 0; first < rows.size(); first += kInstalledRowsPerStatement) {
        const std::size_t end = std::min(rows.size(), first + kInstalledRowsPerStatement);
        std::string sql = kInsertInstalledRowsSQL;
        ns::Array arguments;
        for (std::size_t index = first; index < end; ++index) {
            sql += index == first ? "" : ",";
            sql += kInstalledRowPlaceholders;
            arguments.insert(arguments.end(), rows[index].begin(), rows[index].end());
        }
        if (!SQLiteHelper::getInstance().syncExecuteUpdate(sql, arguments))
            ns::log("the installed applications could not be written back");
    }
}

// The new request replaces the stored one under the lock; the old one is detached afterwards,
// outside the lock, so it stops reporting to this manager. A null request leaves everything as it
// was.
void InstallationManager::requestItunesIDs(const std::string& identifiers)
{
    const auto request = ns::alloc<ItunesIDRequestHandler>()->initWithURL(itunesIDServiceURL());
    if (!request)
        return;
    ns::Ref<ContentServiceRequest> previous;
    {
        std::lock_guard guard(m_lock);
        previous = std::exchange(m_IDhandler, request);
    }
    startStoreRequest(request, previous, ItunesIDRequestHandler::kResultKey, identifiers);
}

void InstallationManager::requestUpdateInfo(const std::string& appIds, bool firstVersionOnly)
{
    const auto request = ns::alloc<UpdateInfoRequestHandler>()->initWithURL(updateInfoServiceURL());
    if (!request)
        return;
    // The flag is true when the request follows an ID lookup and false when it comes straight from
    // the scan.
    request->setParserMutID(firstVersionOnly);
    ns::Ref<ContentServiceRequest> previous;
    {
        std::lock_guard guard(m_lock);
        previous = std::exchange(m_updateHandler, request);
    }
    startStoreRequest(request, previous, UpdateInfoRequestHandler::kResultKey, appIds);
}

// The delegate and the observer are attached before the body is set and the request starts.
void InstallationManager::startStoreRequest(const ns::Ref<ContentServiceRequest>& request,
    const ns::Ref<ContentServiceRequest>& previous, const char* keyPath, const std::string& postData)
{
    detachRequest(previous, keyPath);
    const auto me = self<InstallationManager>();
    request->setOriginalDelegate(me);
    request->addObserver(me, keyPath, ns::KeyValueObservingOptions::New, kObservationContext);
    request->setPostData(postData);
    request->startContentRequest();
}

void InstallationManager::detachRequest(const ns::Ref<ns::Object>& object, const char* keyPath)
{
    // Null and objects that are not store requests are ignored.
    const auto request = std::dynamic_pointer_cast<ContentServiceRequest>(object);
    if (!request)
        return;
    request->removeObserver(this, keyPath);
    request->setOriginalDelegate(nullptr);
}

// Only this manager's context is handled. The sender is detached, and the stored handler is
// cleared only when it is the sender, so a newer request that replaced it stays in place. Then the
// new value is processed.
void InstallationManager::observeValueForKeyPath(
    const std::string& keyPath, const ns::Ref<ns::Object>& object, const ns::Value& change, const std::string& context)
{
    if (context != kObservationContext)
        return;
    const ns::Value value = change[ns::kKeyValueChangeNewKey];
    const auto forget = [&](auto& handler) {
        std::lock_guard guard(m_lock);
        if (handler && static_cast<const ns::Object*>(handler.get()) == object.get())
            handler.reset();
    };
    if (keyPath == UpdateInfoRequestHandler::kResultKey) {
        detachRequest(object, UpdateInfoRequestHandler::kResultKey);
        forget(m_updateHandler);
        onAppLatestInfo(value);
    } else if (keyPath == ItunesIDRequestHandler::kResultKey) {
        detachRequest(object, ItunesIDRequestHandler::kResultKey);
        forget(m_IDhandler);
        onItunesIDUpdate(value);
    }
}

// Accepts numbers and texts with a positive value. Each such ID is written to its row
// asynchronously and set on the known entry. Whatever the reply, the update request follows for
// every known ID, 0 included, unless nothing is installed, in which case the check ends.
void InstallationManager::onItunesIDUpdate(const ns::Value& ids)
{
    std::string allIds;
    bool empty = true;
    {
        std::lock_guard guard(m_lock);
        if (ids.isDictionary()) {
            for (const auto& [identifier, value] : ids.asDictionary()) {
                const std::int64_t appId = value.isNumber() || value.isText() ? value.integerValue() : 0;
                if (appId <= 0)
                    continue;
                SQLiteHelper::getInstance().asynExecuteUpdate(kUpdateAppIdSQL, ns::Array { appId, identifier });
                if (const auto known = m_installApps.find(identifier); known != m_installApps.end())
                    known->second->appId = static_cast<std::uint64_t>(appId);
            }
        }
        empty = m_installApps.empty();
        allIds = joinedAppIdsLocked();
    }
    if (empty)
        finishUpdateCheck();
    else
        requestUpdateInfo(allIds, true);
}

// Rebuilds the update list and the installed array from the reply. The installed dictionary is
// updated in place, so entries absent from the reply stay in it. Records for identifiers not
// installed are skipped. A newer record that passes the download-queue test becomes an update,
// marked downloading, with the old version and the update-list category. Any other record takes
// the installed path and name and becomes the installed entry. The own application is never
// listed.
void InstallationManager::onAppLatestInfo(const ns::Value& value)
{
    const std::vector<ns::Ref<AppUpdateInfo>> records = UpdateInfoRequestHandler::records(value);
    // Asked before the manager's lock is taken, so that the two locks are never held together.
    std::vector<bool> queued;
    queued.reserve(records.size());
    for (const auto& record : records)
        queued.push_back(!DownloadManager::getInstance().checkInDownloadQueue(record->appId, record->version));
    const std::string ownIdentifier = ns::Bundle::mainBundle().bundleIdentifier();

    bool countChanged = false;
    bool firstRun = false;
    {
        std::lock_guard guard(m_lock);
        const std::size_t before = m_toUpdateApps.size();
        m_toUpdateApps.clear();
        m_installedArray.clear();
        for (std::size_t index = 0; index < records.size(); ++index) {
            const ns::Ref<AppUpdateInfo>& record = records[index];
            const auto found = m_installApps.find(record->identifier);
            if (found == m_installApps.end())
                continue;
            const AppUpdateInfo& installed = *found->second;
            if (compareVersions(record->cmpVersion, installed.cmpVersion) == 1 && !queued[index]) {
                record->setState(DownloadItemStateDownloading);
                record->oldVersion = installed.version;
                record->categoryID = TracCategoryUpdateList;
                m_toUpdateApps.push_back(record);
                m_installedApps.erase(record->identifier);
                countChanged = true;
            } else {
                record->installedPath = installed.installedPath;
                record->appName = installed.appName;
                m_installedApps[record->identifier] = record;
            }
        }
        // An added update sets the flag, and a changed length catches lists that only shrank: 2
        // entries before and none after posts too.
        countChanged = countChanged || before != m_toUpdateApps.size();
        m_installedApps.erase(ownIdentifier);
        for (const auto& entry : m_installedApps)
            m_installedArray.push_back(entry.second);
        m_updateFinished = true;
        // Reads and clears the flag together, so the notice with 0 goes out only for the first
        // reply.
        firstRun = std::exchange(m_isFistRun, false);
    }
    if (countChanged)
        postUpdateCountChange();
    post2MainThread({});
    if (firstRun)
        postToMainThread(0);
    // The folder pass runs on its own queue, after the notices have been posted.
    m_folderSizeQueue->addOperationWithBlock(
        ns::weakTask(self<InstallationManager>(), [](InstallationManager& manager) { manager.setAppInfoFolderSize(); }));
}

// Ends a check that gets no store reply: no lists are rebuilt and no folder pass runs.
void InstallationManager::finishUpdateCheck()
{
    {
        std::lock_guard guard(m_lock);
        m_updateFinished = true;
    }
    post2MainThread({});
}
