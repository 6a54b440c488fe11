#pragma once
// The download engine against the local services' download files, in process, under the manual clock: a
// fresh container with the seed download database open, the network on Wi-Fi, the engine made and loaded but
// not registered with the scheduler, so that the test ticks it itself (commands then run on the main loop).

#include "support/MainLoopFixture.h"

#include "models/AppUpdateInfo.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class DownloadManager;

namespace localservices {
class LocalServices;
}

namespace downloads_tests {

class DownloadEngineFixture : public testing_support::MainLoopFixture {
protected:
    // rate: the services' pace of the download bodies, bytes a second per connection (0 unpaced).
    explicit DownloadEngineFixture(std::uint64_t rate = 0);
    ~DownloadEngineFixture() override;

    DownloadManager& engine();
    localservices::LocalServices& services() { return *m_services; }

    // "http://127.0.0.1:PORT/downloads/<fault>/<bytes>/<name>"
    std::string address(const std::string& fault, std::uint64_t bytes, const std::string& name) const;
    // A cached-video item of that id and address, version "1.0", as the detail page makes it.
    static ns::Ref<AppUpdateInfo> video(std::uint64_t appId, const std::string& url);

    // Posts the start and waits until the engine has queued the item.
    void startDownload(const ns::Ref<AppUpdateInfo>& item);
    // One scheduler tick with a network, and the main loop's part of it.
    void tick();
    // Ticks (moving the clock past the retry delays) until the item has left the queue list or is paused;
    // false when it did not within the ticks.
    bool tickUntilSettled(const ns::Ref<AppUpdateInfo>& item, int ticks = 12);
    // Whether the list (an engine's copy) holds the item.
    static bool holds(const std::vector<ns::Ref<AppUpdateInfo>>& list, const ns::Ref<AppUpdateInfo>& item);
    // Whether the item is in the engine's installing list.
    bool isInstalling(const ns::Ref<AppUpdateInfo>& item);
    // Puts the item into the local list the way its install step does.
    void putLocal(const ns::Ref<AppUpdateInfo>& item);
    // Takes the item out of the engine with its file and row, wherever it is listed.
    void dropItem(const ns::Ref<AppUpdateInfo>& item);
    bool hasTask(const ns::Ref<AppUpdateInfo>& item);

    // The item's file path and its digest (empty when unreadable).
    static std::string filePath(const ns::Ref<AppUpdateInfo>& item);
    static std::string fileDigest(const ns::Ref<AppUpdateInfo>& item);
    // Writes the first `bytes` bytes of download file `name` (or other bytes, when `wrong`) as the item's file.
    static void writePartialFile(const ns::Ref<AppUpdateInfo>& item, const std::string& name, std::uint64_t bytes, bool wrong = false);
    // Stores a row the way an earlier run left it: (AppID, Version "1.0", address, state, DownloadSize,
    // TotleSize, CategoryID).
    static void storeRow(std::uint64_t appId, const std::string& url, int state, std::uint64_t downloadSize,
        std::uint64_t totalSize, int categoryID = 10);
    // The stored rows' (AppID, UpdateState, DownloadSize) in AppID order; waits for queued statements first.
    struct Row {
        std::uint64_t appId;
        int state;
        std::uint64_t downloadSize;
    };
    static std::vector<Row> rows();
    // The Range texts the services saw for the file name, in order ("" for none).
    std::vector<std::string> rangesAskedFor(const std::string& name) const;

private:
    std::unique_ptr<localservices::LocalServices> m_services;
};

} // namespace downloads_tests
