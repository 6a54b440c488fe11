#pragma once
// The update check of the installation manager: the scan of the phone's applications against the stored
// rows, and the app-store requests with their replies.
//
// The scan (onStartScannAppVersion, on the manager's thread): reads the phone's list (browse); the lists drop
// the applications the phone no longer lists, add the ones it lists for the first time and take their
// installed version, name and folder from it; the rows of "InstalledInfo" are written back; then the store
// is asked for the ids of the applications without one, and for the newest versions. The replies rebuild
// the update and installed lists, then a folder-size pass is scheduled. A phone that gives no list keeps the
// rows, empties the update list and ends the check at once; one with no applications ends it after writing.
//
// Notices: "App_UpdateCount_Change" when a check empties the update list, or rebuilds it with any entry or
// with another length (posted on the calling thread); "AI_UpdateAppList_Finished" when a check ends; "AI_InstalledAppList_Finished"
// with 0 after the first reply of the process (both on the main thread).
//
// Threads:
// - onStartScannAppVersion and startScannAppVersion on the manager's thread (the thread given to init),
//   so that two scans never write the rows at once; checked in debug builds;
// - the requests, their replies (observeValueForKeyPath, onItunesIDUpdate, onAppLatestInfo) and shutdown on
//   the main thread, which alone touches the running requests; checked in debug builds;
// - browse on any thread.

#include "downloads/InstalledAppLists.h"
#include "foundation/KeyValueObserver.h"
#include "foundation/Object.h"
#include "foundation/Value.h"

#include <optional>
#include <string>

namespace ns {
class Thread;
}

class ContentServiceRequest;
class InstalledFolderSizes;
class ItunesIDRequestHandler;
class UpdateInfoRequestHandler;

class InstalledAppScan : public ns::Object, public ns::KeyValueObserver {
public:
    // The context text of the observations of the store requests: the manager's name, for whom the scan
    // observes them.
    static constexpr const char* kObservationContext = "InstallationManager";

    InstalledAppScan() = default;

    // A scan of the lists that runs on the thread (held weakly) and schedules a pass of the folder sizes
    // after each reply.
    ns::Ref<InstalledAppScan> initWithLists(
        ns::Ref<InstalledAppLists> lists, ns::Ref<InstalledFolderSizes> folderSizes, const ns::Ref<ns::Thread>& thread);

    // Marks the check unfinished and runs the scan.
    void onStartScannAppVersion();
    // The scan itself.
    void startScannAppVersion();
    // The phone's applications of the type ("User": the only type the phone lists; others answer an empty
    // dictionary) as records: identifier, appName, version and cmpVersion, installedPath, and appId when the
    // phone knows it. Nothing when the phone gives no list.
    static std::optional<InstalledAppLists::AppDictionary> browse(const std::string& type);

    // The store replies: the ids found for bundle identifiers (a dictionary of positive integers), and the
    // newest records (an array of AppUpdateInfo objects; null counts as empty).
    void onItunesIDUpdate(const ns::Value& ids);
    void onAppLatestInfo(const ns::Value& records);
    // The store requests report here.
    void observeValueForKeyPath(const std::string& keyPath, const ns::Ref<ns::Object>& object, const ns::Value& change,
        const std::string& context) override;

    // Stops observing the running requests and clears their waiting object; a request the scan asks for later
    // (its thread's last pass handing one to the main thread) is not started.
    void shutdown();

private:
    // Make, observe and start the store requests (a running one of the same kind is detached).
    void requestItunesIDs(const std::string& identifiers);
    void requestUpdateInfo(const std::string& appIds, bool firstVersionOnly);
    void startStoreRequest(const ns::Ref<ContentServiceRequest>& request, const ns::Ref<ContentServiceRequest>& previous,
        const char* keyPath, const std::string& postData);
    // Stops observing the request and clears its waiting object.
    void detachRequest(const ns::Ref<ns::Object>& request, const char* keyPath);
    // Marks the check ended and posts "AI_UpdateAppList_Finished".
    void finishUpdateCheck();

    ns::Ref<InstalledAppLists> m_lists; // set by init
    ns::Ref<InstalledFolderSizes> m_folderSizes; // set by init
    ns::Weak<ns::Thread> m_thread; // set by init: the manager's thread
    ns::Ref<ItunesIDRequestHandler> m_IDhandler; // main thread only
    ns::Ref<UpdateInfoRequestHandler> m_updateHandler; // main thread only
    bool m_shutDown = false; // main thread only
};
