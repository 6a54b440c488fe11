#pragma once
// What the install step and the installation manager ask of the download engine's lists. The engine queues
// the install steps behind its transfers, so the installer side knows the engine only through this interface,
// never through the engine's header. The download engine (DownloadManager) implements it.
//
// Threads: any thread.

#include "foundation/Object.h"

#include <cstdint>
#include <string>

class AppUpdateInfo;

class InstallingItems {
public:
    // The download engine, made on the first call.
    static InstallingItems& engine();

    // An installing item with the same appId and version.
    virtual bool isInstallingAppExist(const ns::Ref<AppUpdateInfo>& item) = 0;
    // When the item (this very record) is still installing, moves it to the end of the local list with its
    // final state (6, or 8 when unverified) and answers YES; NO when it has left the installing list.
    virtual bool moveToLocalList(const ns::Ref<AppUpdateInfo>& item, bool verified) = 0;
    // NO when a queued item has the id (the version is not consulted), YES otherwise.
    virtual bool checkInDownloadQueue(std::uint64_t appId, const std::string& version) = 0;
    // YES when an installing item, or else a queued item, has the bundle identifier (both trimmed).
    virtual bool checkDownloadingState(const std::string& identifier) = 0;

protected:
    ~InstallingItems() = default;
};
