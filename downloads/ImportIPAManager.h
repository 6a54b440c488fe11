#pragma once
// Brings application packages into the download engine that did not come through its downloads: packages the
// user put into Documents (directly, or anywhere below Documents/Inbox) and the archives the installed-apps
// list makes of installed applications.
//
// An import (checkImprtIPA, then importIPA) repairs each package where it lies, reads its bundle identifier,
// name and version (PackageInfoReader) and keeps it in the import list; the app-store service is asked for the
// store ids of the listed bundle identifiers; each package the service knows is then copied under its store id
// into the download folder, the source leaves Documents, its row is recorded (state 6, unless the engine
// already has it locally) and it is handed to the engine's installing list for its install step, with
// "App_ReInstalled_Start". A package the service does not know waits in the import list, with its source left
// where it is, and is asked for again at the next importIPA; a scan never lists a waiting package twice. Only
// an import that hands a package over says so to its caller (importIPA's callback): one whose packages all
// wait has nothing to show.
//
// Every package file is named by the one path builder (AppFilePathHelper::getIpaFilePathWith) from the store
// id and the version, so no version or id from a package or the service reaches outside Caches/IPA: a package
// whose version cannot name a file is refused with a log line and leaves nothing behind. A package whose copy
// fails gets no row and no list entry (its source stays, so a later import tries again); a copy appears
// whole or not at all.
//
// Threads: checkImprtIPA, importIPA, installApp, the id update and the observation on the main thread
// (checked in debug builds); moveIpaToCache on any thread (the backup jobs run it on their own).

#include "device/ArchiveResult.h"
#include "foundation/KeyValueObserver.h"
#include "foundation/Object.h"
#include "foundation/Value.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class AppUpdateInfo;
class ItunesIDRequestHandler;

class ImportIPAManager : public ns::Object, public ns::KeyValueObserver {
public:
    // The context text of the id lookup's observation.
    static constexpr const char* kObservationContext = "ImportIPAManager";
    // The address text of a package that came from no download.
    static constexpr const char* kUnknownDownloadUrl = "未知";

    // The manager, made on the first call. A shared instance: a reset for tests detaches it from its lookup.
    static ImportIPAManager& getInstance();

    // Scans Documents for packages, repairs each where it lies and reads it into the import list; YES when the
    // import list then holds items, new ones or ones still waiting for their store id (importIPA then has work,
    // which need not hand anything over). NO, with nothing repaired, when Documents holds no package.
    bool checkImprtIPA();
    // Reads the package at the path into the import list, with its bundle identifier in the lookup list: 0, or
    // -1 (with a log line) when it is not a readable package or its version cannot name a file.
    int unzipPackage(const std::string& packagePath);
    // Called on the main thread once an import has handed at least one package over to the engine.
    using HandedOver = std::function<void()>;
    // Asks the store for the ids of the lookup list, or hands the import list over at once when that is empty.
    // `handedOver` runs when this import hands a package over: at once, or when the store's answer does; not
    // when nothing is handed over (the packages the store does not know only wait), and not once a later
    // importIPA has taken its place. Always YES.
    bool importIPA(HandedOver handedOver = {});
    // The store's answer (bundle identifier -> store id): re-ids, places and records the packages it names,
    // then runs installApp and tells the waiting import when that handed a package over. An empty or failed
    // answer changes nothing and installs nothing (and ends the waiting import).
    void onItunesIDUpdate(const ns::Value& ids);
    // Hands each placed package of the import list to the engine's installing list ("App_ReInstalled_Start"
    // for each the engine took) and takes it off the import list; answers how many the engine took.
    std::size_t installApp();

    // Stores the archived package under the item's id and its old version (else its version), both version
    // fields set to that version, in state 6 (not stored by itself), without digest, with the folder size as
    // its size when it has none and kUnknownDownloadUrl as its address when it has none; records its row
    // again, adds it to the engine's local list unless the engine has it locally already (through the
    // engine's command, under the engine's lock), and posts "App_Archive_Finished" with the item on the calling
    // thread.
    // The copy is made under a temporary name beside its file and renamed over it once whole, so an earlier
    // package of that name (a backup made before) stays, with its row, until the new one is in place.
    // `shouldStop` (none: never) is asked before each piece of the copy. On failure nothing of the copy is
    // left and nothing is recorded: Unavailable when the version cannot name a file, NoRoom, CannotWrite, or
    // Stopped.
    device::ArchiveResult moveIpaToCache(
        const std::string& packagePath, const ns::Ref<AppUpdateInfo>& item, const device::ShouldStop& shouldStop = {});

    void observeValueForKeyPath(const std::string& keyPath, const ns::Ref<ns::Object>& object, const ns::Value& change,
        const std::string& context) override;

    // Whether a store-id lookup is on its way (its answer, or its failure, has not come yet).
    bool lookupInFlight() const { return m_IDhandler != nullptr; }
    // The packages waiting in the import list and the bundle identifiers waiting for a store id (copies).
    std::vector<ns::Ref<AppUpdateInfo>> importArray() const;
    std::vector<std::string> noItunesArray() const { return m_noItunesArray; }

private:
    // One package of the import list: the item and the package it came from (in Documents until placed).
    struct ImportEntry {
        ns::Ref<AppUpdateInfo> item;
        std::string packagePath;
        bool placed = false;
    };

    // Copies the package to the item's file in the download folder (an older file of that name goes first).
    static bool placePackage(const std::string& packagePath, const AppUpdateInfo& item);
    // Queues the item's row (an earlier row of the same id and version goes first) with state 6.
    static void recordRow(const ns::Ref<AppUpdateInfo>& item);
    // Re-ids one waiting package and places it; NO (and off the import list) when the copy fails.
    bool placeImport(ImportEntry& entry, std::uint64_t appId);
    // Stops observing the lookup and clears its waiting object.
    void detachLookup();
    // The tear-down of a reset for tests (main thread).
    void shutdown();

    std::vector<ImportEntry> m_importArray; // main thread only
    std::vector<std::string> m_noItunesArray; // main thread only
    ns::Ref<ItunesIDRequestHandler> m_IDhandler; // main thread only
    HandedOver m_handedOver; // the import waiting for the store's answer; main thread only
};
