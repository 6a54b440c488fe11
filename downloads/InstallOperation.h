#pragma once
// The install step of one download item. The download engine queues one behind every download request
// (the step depends on the request, so it runs once the request has ended: finished, failed or cancelled),
// and the installation manager queues one for a re-install; the install queue runs one step at a time on
// its worker thread. A step cancelled before it starts never runs.
//
// The step:
// 1. holds cancelledLock() for its whole run, and keeps a background task of the application open while
//    it runs (begun and ended on the main thread); should the background time run out first, the task's
//    expiry handler ends it and cancels the step, which still completes its run;
// 2. waits "InstallCheckDelaySeconds" of clock time (the setting, default 5 s), so that the engine's finish
//    callback has moved the item to the installing list. The wait runs the worker's run loop until a timer
//    on the clock falls due, so a manual clock drives it (isWaitingForCheck tells a test when to advance).
//    The installation manager's reset for tests breaks it off (stopWaiting), which ends the step without
//    effect; the end of the process cuts it short (checkNow), so that the step checks at once and the item's
//    end is stored before the process ends;
// 3. ends without effect when the item (this very record) is not, or no longer, in the engine's installing
//    list;
// 4. checks the download file against the item's digest (checkIPA). Matching: makes the repaired install
//    copy in Documents/IPA, moves the item to the engine's local list and stores state 6. Missing, short or
//    different (every cached video): moves the item to the local list and ends it unverified
//    (downloadAppEror: state 8 and "App_Installed_Error"). Either move happens only while the item is still
//    in the installing list; otherwise the step ends without effect.
//
// Threads: setAppInfo before queueing; appInfo() and cancel() from any thread; main() on the install
// queue's worker.

#include "foundation/Operation.h"
#include "foundation/RunLoop.h"
#include "uikit/Application.h"

#include <atomic>
#include <mutex>

class AppUpdateInfo;

class InstallOperation : public ns::Operation {
public:
    static constexpr const char* kCheckDelaySettingKey = "InstallCheckDelaySeconds";
    static constexpr double kDefaultCheckDelaySeconds = 5;
    // Clock seconds the step waits before it checks: the setting when it is a number of 0 or more, else 5.
    static double checkDelaySeconds();

    InstallOperation() = default;

    // A new step: continuation in the background on.
    ns::Ref<InstallOperation> initCustom();

    ns::Ref<AppUpdateInfo> appInfo() const;
    void setAppInfo(ns::Ref<AppUpdateInfo> item);

    bool shouldContinueWhenAppEntersBackground() const { return m_shouldContinueWhenAppEntersBackground; }
    void setShouldContinueWhenAppEntersBackground(bool value) { m_shouldContinueWhenAppEntersBackground = value; }
    // Held by the step for its whole run.
    std::recursive_mutex& cancelledLock() { return m_cancelledLock; }

    void main() override;

    // Whether the step is in its wait, its timer set on the clock.
    bool isWaitingForCheck() const { return m_waiting; }
    // Breaks off the wait (now, or as soon as it begins); the step then ends without effect. Any thread.
    void stopWaiting();
    // Cuts the wait short (now, or as soon as it begins); the step then goes on to its check. Any thread.
    void checkNow();

    // The wait, the installing-list check and the digest check with its outcome (steps 2 to 4 above).
    void installIpaApp(const ns::Ref<AppUpdateInfo>& item);
    // YES only when the item's digest is longer than 10 characters and equals the SHA-1 of its download file
    // (lowercase hexadecimal), both trimmed of white space and line ends; letter case counts. A download
    // file that is missing or cannot be read gives no digest, which never matches.
    static bool checkIPA(const ns::Ref<AppUpdateInfo>& item);
    // Ends the item unverified: state 8 in memory, the queued "UpdateState=8" statement, and
    // "App_Installed_Error" with the item and {"Error": "<categoryID>-SHA1 Check error-<model>-<system
    // version>-<CFBundleVersion>"}, posted on the calling thread.
    static void downloadAppEror(const ns::Ref<AppUpdateInfo>& item);

private:
    // Carried to the main thread without waiting, in this order.
    void beginBackgroundTask();
    void endBackgroundTask();
    // Runs this thread's loop until the seconds have passed on the clock or the wait is cut short; false
    // when broken off.
    bool waitForCheck(double seconds);
    // Sets the flag and wakes the waiting loop, so that the wait sees it.
    void endWait(std::atomic<bool>& flag);

    mutable std::mutex m_lock; // guards m_appInfo and m_waitLoop
    ns::Ref<AppUpdateInfo> m_appInfo;
    ns::Ref<ns::RunLoop> m_waitLoop; // the worker's loop while the step waits
    std::atomic<bool> m_waiting { false };
    std::atomic<bool> m_stopWaiting { false };
    std::atomic<bool> m_checkNow { false };
    std::atomic<bool> m_shouldContinueWhenAppEntersBackground { true };
    std::recursive_mutex m_cancelledLock;
    ui::BackgroundTaskIdentifier m_backgroundTask = ui::kBackgroundTaskInvalid; // main thread only
};
