// The backups' queue at the moment a backup ends: a request that comes while the backup's end is on its way
// to the main thread is not swallowed by it.

#include "InstallTestSupport.h"

#include "downloads/DownloadManager.h"
#include "downloads/ImportIPAManager.h"
#include "downloads/screens/InstalledAppBackups.h"
#include "foundation/NotificationCenter.h"
#include "models/AppUpdateInfo.h"
#include "models/Notices.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>

namespace installed_app_backups_tests {

using install_tests::InstallFixture;
using install_tests::NoticeRecorder;

constexpr const char* kIdentifier = "com.example.reader";

// Holds the thread that posts the first "App_Archive_Finished" (the backup's own) until the test lets it go:
// the package is in the local list then, and the backup's end has not reached the main thread.
class FirstArchiveHold {
public:
    FirstArchiveHold()
        : m_observation(ns::NotificationCenter::defaultCenter().addObserverForName(
              notice::kAppArchiveFinished, {}, [this](const ns::Notification&) { hold(); }))
    {
    }
    ~FirstArchiveHold() { release(); }

    bool isHolding()
    {
        std::lock_guard lock(m_mutex);
        return m_holding;
    }
    void release()
    {
        std::lock_guard lock(m_mutex);
        m_released = true;
        m_changed.notify_all();
    }

private:
    void hold()
    {
        std::unique_lock lock(m_mutex);
        if (m_held)
            return;
        m_held = m_holding = true;
        m_changed.wait(lock, [this] { return m_released; });
        m_holding = false;
    }

    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_held = false;
    bool m_holding = false;
    bool m_released = false;
    ns::NotificationCenter::Observation m_observation;
};

class InstalledAppBackupsTest : public InstallFixture {
protected:
    InstalledAppBackupsTest()
    {
        ImportIPAManager::getInstance();
        DownloadManager::getInstance();
        setPhoneApplications({ { kIdentifier, ns::Dictionary { { "Name", "Reader" }, { "Version", "1.0" } } } });
    }
};

// "覆盖" just after a backup: the old package leaves the local list and the application is backed up again,
// even while the first backup's end has not reached the main thread yet.
TEST_F(InstalledAppBackupsTest, ABackupRequestedAgainAsTheLastOneEndsRunsAgain)
{
    NoticeRecorder notices({ notice::kAppArchiveFinished });
    const auto backups = ns::alloc<InstalledAppBackups>()->init();
    const auto entry = app(581004, kIdentifier, "1.0");
    FirstArchiveHold hold;

    backups->requestBackup(entry);
    ASSERT_TRUE(spinUntil([&] { return hold.isHolding(); }, "the first backup's package"));
    ASSERT_TRUE(DownloadManager::getInstance().removeLocalItem(entry));
    backups->requestBackup(entry);
    hold.release();

    ASSERT_TRUE(spinUntil([&] { return !backups->isArchiving() && backups->archiveArray().empty(); }, "the backups"));
    EXPECT_EQ(notices.count(notice::kAppArchiveFinished), 2u) << "the second request ran";
    EXPECT_TRUE(DownloadManager::getInstance().localAppWithIdentifierAndVersion(entry));
}

} // namespace installed_app_backups_tests
