#pragma once
// What the install-step and installation-manager tests share: a fixture with a fresh container, the seed
// download database open, the local services answering the app-store calls, and helpers to make items, run a
// step through its wait on the manual clock, read the tables back, set the phone's installed applications
// and record notices (from any thread).

#include "support/MainLoopFixture.h"

#include "foundation/NotificationCenter.h"
#include "foundation/Value.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class AppUpdateInfo;
class InstallationManager;
class InstallOperation;

namespace localservices {
class LocalServices;
}

namespace install_tests {

// Records the notices of the given names, with their object and user info, from whatever thread posts them.
class NoticeRecorder {
public:
    struct Notice {
        std::string name;
        ns::Value object;
        ns::Value userInfo;
    };

    explicit NoticeRecorder(const std::vector<std::string>& names);

    std::vector<Notice> notices() const;
    // The notices of one name, in order.
    std::vector<Notice> named(const std::string& name) const;
    std::size_t count(const std::string& name) const { return named(name).size(); }
    void clear();

private:
    mutable std::mutex m_mutex;
    std::vector<Notice> m_notices; // guarded by m_mutex
    std::vector<ns::NotificationCenter::Observation> m_observations;
};

// One row of "InstalledInfo".
struct InstalledRow {
    std::string identifier;
    std::int64_t appId = 0;
    std::string appName;
    std::string version;
    std::string cmpVersion;
    bool operator==(const InstalledRow&) const = default;
};

class InstallFixture : public testing_support::MainLoopFixture {
protected:
    // A fixture whose tests move gigabytes gives its own watchdog limit.
    explicit InstallFixture(double watchdogSeconds = kWatchdogSeconds);
    ~InstallFixture() override;

    localservices::LocalServices& services() { return *m_services; }

    // The manager, once its creation work and first scan have run on its thread.
    static InstallationManager& manager();
    // Waits until the manager's thread and the database thread have done what was handed to them.
    static void settle();

    // An application record (version and cmpVersion alike).
    static ns::Ref<AppUpdateInfo> app(std::uint64_t appId, const std::string& identifier, const std::string& version);
    // A cached video as the detail page makes it: no digest, type 10, version "1.0", its row stored (state 9).
    static ns::Ref<AppUpdateInfo> storedVideo(std::uint64_t appId);
    // Writes the item's download file.
    static void writeDownloadFile(const AppUpdateInfo& item, const std::string& contents);
    static std::string downloadFilePath(const AppUpdateInfo& item);
    static std::string installCopyPath(const AppUpdateInfo& item);
    // The stored UpdateState of the item's row; -1 without a row.
    static int storedState(const AppUpdateInfo& item);

    // Puts the item into the engine's installing list.
    static void putInstalling(const ns::Ref<AppUpdateInfo>& item);
    // Starts the item's download through the bus and waits until it stands in the queue list.
    void putQueued(const ns::Ref<AppUpdateInfo>& item);
    static bool isInstalling(const ns::Ref<AppUpdateInfo>& item);
    static bool isLocal(const ns::Ref<AppUpdateInfo>& item);

    // Queues a step for the item on the install queue; answers the step.
    static ns::Ref<InstallOperation> queueStep(const ns::Ref<AppUpdateInfo>& item);
    // Waits until the step waits for its check, moves the clock past the wait and waits for the step's end.
    void runThroughWait(const ns::Ref<InstallOperation>& step);

    // The rows of "InstalledInfo" in identifier order; seeds rows.
    static std::vector<InstalledRow> installedRows();
    static void storeInstalledRow(const InstalledRow& row);
    // Sets the phone's installed applications (bundle identifier -> {"Name", "Version", "Path", "AppID"}).
    static void setPhoneApplications(const ns::Dictionary& applications);

private:
    std::unique_ptr<localservices::LocalServices> m_services;
};

} // namespace install_tests
