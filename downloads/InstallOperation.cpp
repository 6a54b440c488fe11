/*
 * Runs the install step of one item: main() holds the cancelled lock and brackets the work with an
 * application background task, and installIpaApp waits on the worker's run loop, checks the
 * engine's installing list, verifies the digest and moves the item. The wait shares m_waitLoop and
 * three atomic flags with stopWaiting and checkNow, which may be called from any thread, while
 * m_lock guards the loop reference and the item. Background-task identifiers are read and written
 * only inside blocks posted to the main thread, so begin, expiry and end never race on them.
 */
#include "downloads/InstallOperation.h"

#include "SDK/SQLiteHelper/DownloadInfoTable.h"
#include "core/AppFilePathHelper.h"
#include "core/FileSHA1Hash.h"
#include "device/Settings.h"
#include "downloads/InstallingItems.h"
#include "foundation/Bundle.h"
#include "foundation/Format.h"
#include "foundation/NoticeName.h"
#include "foundation/Text.h"
#include "foundation/Thread.h"
#include "foundation/Timer.h"
#include "models/AppUpdateInfo.h"
#include "models/DownloadItemState.h"
#include "models/Notices.h"
#include "uikit/Device.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <utility>

namespace {

// A digest of this many characters or fewer counts as missing.
constexpr std::size_t kShortDigestLength = 10;

} // namespace

double InstallOperation::checkDelaySeconds()
{
    const ns::Value setting = device::Settings::shared().value(kCheckDelaySettingKey);
    // A setting that is missing, not a number or negative gives 5; for example -1 or a text value
    // gives 5, while 0 is kept as 0.
    return setting.isNumber() && setting.doubleValue() >= 0 ? setting.doubleValue() : kDefaultCheckDelaySeconds;
}

ns::Ref<InstallOperation> InstallOperation::initCustom()
{
    m_shouldContinueWhenAppEntersBackground = true;
    return self<InstallOperation>();
}

ns::Ref<AppUpdateInfo> InstallOperation::appInfo() const
{
    std::lock_guard guard(m_lock);
    return m_appInfo;
}

void InstallOperation::setAppInfo(ns::Ref<AppUpdateInfo> item)
{
    std::lock_guard guard(m_lock);
    m_appInfo = std::move(item);
}

void InstallOperation::main()
{
    // Held through the whole run, so another thread that takes cancelledLock() waits until the
    // step has ended.
    std::lock_guard guard(m_cancelledLock);
    // Read once, so the begin and the end stay paired even if the setting changes during the run.
    const bool background = shouldContinueWhenAppEntersBackground();
    if (background)
        beginBackgroundTask();
    // A step with no item set does nothing between the begin and the end of its background task.
    if (const ns::Ref<AppUpdateInfo> item = appInfo())
        installIpaApp(item);
    if (background)
        endBackgroundTask();
}

void InstallOperation::beginBackgroundTask()
{
    ns::performOnMainThread(
        [me = self<InstallOperation>()] {
            auto& application = ui::Application::sharedApplication();
            // The expiry handler holds the step only weakly, so it keeps no finished step alive;
            // it clears the identifier after ending the task, so the later endBackgroundTask finds
            // it invalid and does not end it twice.
            me->m_backgroundTask = application.beginBackgroundTaskWithExpirationHandler(
                [weak = ns::Weak<InstallOperation>(me)] {
                    const auto step = weak.lock();
                    if (!step || step->m_backgroundTask == ui::kBackgroundTaskInvalid)
                        return;
                    ui::Application::sharedApplication().endBackgroundTask(step->m_backgroundTask);
                    step->m_backgroundTask = ui::kBackgroundTaskInvalid;
                    step->cancel();
                });
        },
        ns::Wait::No);
}

void InstallOperation::endBackgroundTask()
{
    ns::performOnMainThread(
        [me = self<InstallOperation>()] {
            // Skipped when the expiry handler has already ended the task.
            if (me->m_backgroundTask == ui::kBackgroundTaskInvalid)
                return;
            ui::Application::sharedApplication().endBackgroundTask(me->m_backgroundTask);
            me->m_backgroundTask = ui::kBackgroundTaskInvalid;
        },
        ns::Wait::No);
}

bool InstallOperation::waitForCheck(double seconds)
{
    const ns::Ref<ns::RunLoop> loop = ns::RunLoop::current();
    // The flag is shared, so the timer's block holds it apart from this frame.
    auto due = std::make_shared<std::atomic<bool>>(false);
    const ns::Ref<ns::Timer> timer = loop->postAfter(seconds, [due] { *due = true; });
    // Without a timer there is no wait at all; the result counts as broken off, and the step ends
    // without effect.
    if (!timer)
        return false;
    {
        std::lock_guard guard(m_lock);
        // Published so that endWait can wake this loop; a flag set before this point is still seen
        // by the loop condition below.
        m_waitLoop = loop;
    }
    m_waiting = true;
    // Each runOnce handles one turn of the loop; the empty block that endWait posts makes sure a
    // turn follows once a flag is set.
    while (!*due && !m_stopWaiting && !m_checkNow)
        loop->runOnce();
    m_waiting = false;
    // Stops a timer that has not yet fired when the wait was cut short.
    timer->invalidate();
    std::lock_guard guard(m_lock);
    m_waitLoop.reset();
    // checkNow alone gives true; when stopWaiting and checkNow are both set, stopWaiting wins.
    return !m_stopWaiting;
}

void InstallOperation::stopWaiting()
{
    endWait(m_stopWaiting);
}

void InstallOperation::checkNow()
{
    endWait(m_checkNow);
}

void InstallOperation::endWait(std::atomic<bool>& flag)
{
    // The flag is set first, so the woken loop sees it; when no loop is waiting yet, waitForCheck
    // sees the flag at its first test.
    flag = true;
    std::lock_guard guard(m_lock);
    if (m_waitLoop)
        m_waitLoop->post([] {});
}

void InstallOperation::installIpaApp(const ns::Ref<AppUpdateInfo>& item)
{
    if (!waitForCheck(checkDelaySeconds()))
        return;
    InstallingItems& engine = InstallingItems::engine();
    if (!engine.isInstallingAppExist(item))
        return;
    const bool verified = checkIPA(item);
    // The returned path is not used; the call is made only for the install copy it produces.
    if (verified)
        (void)AppFilePathHelper::getInstance().getInstallIpaPathWith(item->appId, item->version);
    // moved is false when the item has left the installing list in the meantime; then neither
    // state 8 nor the notice follows.
    const bool moved = engine.moveToLocalList(item, verified);
    // The notice goes out after the engine's lock: its observers may wait for the main thread, which may
    // wait for the lock.
    if (moved && !verified)
        downloadAppEror(item);
}

bool InstallOperation::checkIPA(const ns::Ref<AppUpdateInfo>& item)
{
    // codePointCount counts characters, not bytes, so a digest of 11 characters is the shortest
    // one that is compared.
    if (!item || ns::codePointCount(item->ipaSha) <= kShortDigestLength)
        return false;
    const std::optional<std::string> path = AppFilePathHelper::getInstance().getIpaFilePathWith(item->appId, item->version);
    // A version that cannot name a file gives no path and counts as unverified.
    if (!path)
        return false;
    const std::optional<std::string> digest = FileSHA1HashCreateWithPath(*path);
    return digest && ns::trim(*digest) == ns::trim(item->ipaSha);
}

void InstallOperation::downloadAppEror(const ns::Ref<AppUpdateInfo>& item)
{
    // The state in memory and the queued row are both set to 8 before the notice, so its observers
    // read the new state.
    item->setState(DownloadItemStateUnverified);
    DownloadInfoTable::setState(item->appId, item->version, DownloadItemStateUnverified);
    const ui::Device& device = ui::Device::currentDevice();
    // %ld takes the category id; each %@ takes, in order, the model, the system version and the
    // bundle version.
    const std::string error = ns::format("%ld-SHA1 Check error-%@-%@-%@", item->categoryID, device.model(),
        device.systemVersion(), ns::Bundle::mainBundle().objectForInfoDictionaryKey("CFBundleVersion"));
    ns::postNotice(notice::kAppInstalledError, item, ns::Dictionary { { notice::kInstalledErrorKey, error } });
}
