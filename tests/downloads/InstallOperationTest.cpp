// The install step: the digest check, and what the step does with an item that its transfer brought to the
// engine's installing list (a cached video ends unverified, a matching package ends as a local package), with
// the wait on the clock, the background task, and the cases that must leave the item alone.

#include "InstallTestSupport.h"

#include "core/AppFilePathHelper.h"
#include "device/Settings.h"
#include "downloads/DownloadManager.h"
#include "downloads/InstallOperation.h"
#include "downloads/InstallationManager.h"
#include "foundation/Bundle.h"
#include "foundation/FileManager.h"
#include "foundation/NoticeName.h"
#include "foundation/NotificationCenter.h"
#include "foundation/OperationQueue.h"
#include "foundation/SharedInstance.h"
#include "models/AppUpdateInfo.h"
#include "models/DownloadItemState.h"
#include "models/Notices.h"
#include "uikit/Application.h"

#include <gtest/gtest.h>

namespace install_tests {

// The SHA-1 of "abc".
constexpr const char* kAbcDigest = "a9993e364706816aba3e25717850c26c9cd0d89d";

// Adds nothing to InstallFixture. The tests use its helpers for items, files, lists and the test
// clock.
class InstallOperationTest : public InstallFixture {
};

TEST_F(InstallOperationTest, TheDigestMatchesOnlyWhenLongEnoughAndEqualAfterTrimming)
{
    // Each case pairs a digest text with whether checkIPA should accept it for a file holding
    // "abc".
    struct Case {
        const char* what;
        std::string digest;
        bool matches;
    } cases[] = {
        { "the file's digest", kAbcDigest, true },
        { "surrounded by spaces and line ends", std::string(" \t") + kAbcDigest + "\r\n", true },
        { "in capitals", "A9993E364706816ABA3E25717850C26C9CD0D89D", false },
        { "one digit different", "a9993e364706816aba3e25717850c26c9cd0d89e", false },
        { "10 characters", "a9993e3647", false },
        { "11 characters", "a9993e36470", false },
        { "empty", "", false },
    };
    // The item's download file holds "abc", so kAbcDigest is its digest. Each case changes only
    // ipaSha.
    auto item = app(7001, "com.example.digest", "1.0");
    writeDownloadFile(*item, "abc");
    // Surrounding whitespace is trimmed, but letter case counts. Ten- and eleven-character
    // prefixes of the digest are refused too.
    for (const Case& c : cases) {
        item->ipaSha = c.digest;
        EXPECT_EQ(InstallOperation::checkIPA(item), c.matches) << c.what;
    }
}

TEST_F(InstallOperationTest, ADownloadFileThatCannotBeReadNeverMatches)
{
    auto missing = app(7002, "com.example.missing", "1.0");
    missing->ipaSha = kAbcDigest;
    // No download file was written for this item, so the check fails even with a correct digest.
    EXPECT_FALSE(InstallOperation::checkIPA(missing));

    // A folder where the file should be cannot be read as a file.
    auto folder = app(7003, "com.example.folder", "1.0");
    folder->ipaSha = "da39a3ee5e6b4b0d3255bfef95601890afd80709"; // the digest of no bytes
    // A directory now stands at the download file's path. It counts as unreadable even against the
    // digest of no bytes.
    ASSERT_TRUE(ns::FileManager::defaultManager().createDirectoryAtPath(downloadFilePath(*folder), false));
    EXPECT_FALSE(InstallOperation::checkIPA(folder));

    // A null item is refused rather than dereferenced.
    EXPECT_FALSE(InstallOperation::checkIPA(nullptr));
}

TEST_F(InstallOperationTest, ACachedVideoEndsUnverifiedInTheLocalListAfterTheWait)
{
    // These two device values go into the error text: "iPhone5,2" and "6.1.3" appear there as
    // "iPhone-6.1.3".
    device::Settings::shared().setValue("SystemVersion", "6.1.3");
    device::Settings::shared().setValue("DeviceModelIdentifier", "iPhone5,2");
    NoticeRecorder notices({ notice::kAppInstalledError });
    // No digest is set, so the check after the wait fails and the video ends unverified.
    auto video = storedVideo(41);
    writeDownloadFile(*video, "frames");
    putInstalling(video);

    // queueStep puts the step on the install queue. The step then waits on the test clock before
    // checking.
    auto step = queueStep(video);
    ASSERT_TRUE(spinUntil([&] { return step->isWaitingForCheck(); }, "the step waiting"));
    // Not before its time: a second short of the wait, the item is still installing.
    advance(InstallOperation::kDefaultCheckDelaySeconds - 1);
    EXPECT_TRUE(step->isWaitingForCheck());
    EXPECT_TRUE(isInstalling(video));
    // The final second completes the wait, and the step runs its check and finishes.
    advance(1);
    ASSERT_TRUE(spinUntil([&] { return step->isFinished(); }, "the step's end"));

    EXPECT_TRUE(isLocal(video));
    EXPECT_FALSE(isInstalling(video));
    // The state is Unverified both on the item and in the stored row.
    EXPECT_EQ(video->state(), DownloadItemStateUnverified);
    EXPECT_EQ(storedState(*video), DownloadItemStateUnverified);
    const auto errors = notices.named(notice::kAppInstalledError);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].object.asObject<AppUpdateInfo>(), video);
    const std::string bundleVersion = ns::Bundle::mainBundle().objectForInfoDictionaryKey("CFBundleVersion").stringValue();
    // The text is "<type code>-SHA1 Check error-<device>-<system>-<app build>". Here that gives
    // "10-SHA1 Check error-iPhone-6.1.3-" followed by the bundle version.
    EXPECT_EQ(errors[0].userInfo[notice::kInstalledErrorKey].asText(), "10-SHA1 Check error-iPhone-6.1.3-" + bundleVersion);
    // A failed check leaves no install copy behind.
    EXPECT_FALSE(ns::FileManager::defaultManager().fileExistsAtPath(installCopyPath(*video)));
}

TEST_F(InstallOperationTest, EachVideoTypeAndEachWrongDigestEndsUnverifiedWithItsTypeCode)
{
    // A delay of 0 lets each step check at once, without advancing the clock.
    device::Settings::shared().setValue(InstallOperation::kCheckDelaySettingKey, 0);
    NoticeRecorder notices({ notice::kAppInstalledError });
    struct Case {
        int type;
        const char* digest;
    } cases[] = { { 10, "" }, { 11, "short" }, { 12, "A9993E364706816ABA3E25717850C26C9CD0D89D" },
        { 13, "0000000000000000000000000000000000000000" } };
    // The ids 51 to 54 give every case its own item and file.
    std::uint64_t id = 50;
    for (const Case& c : cases) {
        // Cleared, so each case counts only its own error notice.
        notices.clear();
        auto item = storedVideo(++id);
        item->categoryID = c.type;
        item->ipaSha = c.digest;
        writeDownloadFile(*item, "abc");
        putInstalling(item);
        auto step = queueStep(item);
        ASSERT_TRUE(spinUntil([&] { return step->isFinished(); }, "the step's end"));
        EXPECT_TRUE(isLocal(item)) << c.type;
        EXPECT_EQ(storedState(*item), DownloadItemStateUnverified) << c.type;
        const auto errors = notices.named(notice::kAppInstalledError);
        ASSERT_EQ(errors.size(), 1u) << c.type;
        EXPECT_TRUE(errors[0].userInfo[notice::kInstalledErrorKey].asText().starts_with(std::to_string(c.type) + "-SHA1 Check error-"))
            << errors[0].userInfo.description();
    }
}

TEST_F(InstallOperationTest, AMatchingPackageIsCopiedForInstallingAndEndsAsALocalPackage)
{
    device::Settings::shared().setValue(InstallOperation::kCheckDelaySettingKey, 0);
    NoticeRecorder notices({ notice::kAppInstalledError });
    // Long enough to be a package (the install copy is repaired as one).
    const std::string contents = "package bytes";
    auto package = storedVideo(61);
    package->ipaSha = AppFilePathHelper::sha1(contents);
    writeDownloadFile(*package, contents);
    putInstalling(package);

    auto step = queueStep(package);
    ASSERT_TRUE(spinUntil([&] { return step->isFinished(); }, "the step's end"));
    EXPECT_TRUE(isLocal(package));
    EXPECT_FALSE(isInstalling(package));
    EXPECT_EQ(package->state(), DownloadItemStateLocalPackage);
    EXPECT_EQ(storedState(*package), DownloadItemStateLocalPackage);
    EXPECT_EQ(notices.count(notice::kAppInstalledError), 0u);
    // The install copy holds exactly the download file's bytes.
    const auto copy = ns::FileManager::defaultManager().contentsAtPath(installCopyPath(*package));
    ASSERT_TRUE(copy.has_value()) << installCopyPath(*package);
    EXPECT_EQ(std::string(copy->begin(), copy->end()), contents);
}

TEST_F(InstallOperationTest, AnItemThatLeftTheInstallingListIsLeftAlone)
{
    NoticeRecorder notices({ notice::kAppInstalledError });
    auto moved = storedVideo(71);
    putInstalling(moved);
    auto step = queueStep(moved);
    ASSERT_TRUE(spinUntil([&] { return step->isWaitingForCheck(); }, "the step waiting"));
    // Moved on by an earlier step of the same item while this one waits: this one, whose file check would
    // fail, must not mark it unverified.
    ASSERT_TRUE(DownloadManager::getInstance().moveToLocalList(moved, true));
    // The full wait runs out. The step finds its item gone from the installing list and changes
    // nothing.
    advance(InstallOperation::kDefaultCheckDelaySeconds);
    ASSERT_TRUE(spinUntil([&] { return step->isFinished(); }, "the step's end"));
    EXPECT_TRUE(isLocal(moved));
    EXPECT_EQ(storedState(*moved), DownloadItemStateLocalPackage);

    // Another record of the same id and version is not the item either.
    auto other = storedVideo(72);
    // A separate object with the same id and version as other. Only other is on the installing
    // list.
    auto twin = storedVideo(72);
    putInstalling(other);
    // The step for twin leaves it downloading and leaves other installing. The step looks for the
    // item object itself, not for its id and version.
    runThroughWait(queueStep(twin));

    EXPECT_FALSE(isLocal(twin));
    EXPECT_EQ(twin->state(), DownloadItemStateDownloading);
    EXPECT_EQ(storedState(*twin), DownloadItemStateDownloading);
    EXPECT_TRUE(isInstalling(other));
    EXPECT_EQ(notices.count(notice::kAppInstalledError), 0u);
}

TEST_F(InstallOperationTest, AStepCancelledBeforeItRunsNeverRuns)
{
    device::Settings::shared().setValue(InstallOperation::kCheckDelaySettingKey, 0);
    auto video = storedVideo(81);
    putInstalling(video);
    // The request the step depends on is still running.
    auto request = ns::Operation::blockOperationWithBlock([] {});
    auto step = ns::alloc<InstallOperation>()->initCustom();
    step->setAppInfo(video);
    step->addDependency(request);
    InstallationManager::getInstance().installTaskQueue()->addOperation(step);
    // Cancelled while still queued behind its dependency.
    step->cancel();
    // The cancelled step finishes without running its body.
    ASSERT_TRUE(spinUntil([&] { return step->isFinished(); }, "the cancelled step's end"));
    // Started only after the step has finished, so this completion cannot start the step.
    request->start();

    EXPECT_TRUE(isInstalling(video));
    EXPECT_EQ(video->state(), DownloadItemStateDownloading);
    // The step never ran, so it never began a background task.
    EXPECT_EQ(ui::Application::sharedApplication().backgroundTaskCount(), 0u);
}

TEST_F(InstallOperationTest, TheStepKeepsABackgroundTaskWhileItRunsAndCompletesWhenTheTimeRunsOut)
{
    auto& application = ui::Application::sharedApplication();
    // A wait longer than the background time, so that the time runs out while the step waits.
    const double wait = ui::Application::kBackgroundTaskSeconds + 100;
    device::Settings::shared().setValue(InstallOperation::kCheckDelaySettingKey, wait);
    auto video = storedVideo(91);
    putInstalling(video);
    auto step = queueStep(video);
    // The step holds one background task for as long as it runs.
    ASSERT_TRUE(spinUntil([&] { return step->isWaitingForCheck() && application.backgroundTaskCount() == 1; },
        "the step waiting with its background task"));

    application.enterBackground();
    // Once the background time runs out, the step is cancelled and its task is ended.
    advance(ui::Application::kBackgroundTaskSeconds);
    EXPECT_TRUE(step->isCancelled());
    EXPECT_EQ(application.backgroundTaskCount(), 0u);
    // Cancelled while it runs, the step still completes its run.
    advance(wait - ui::Application::kBackgroundTaskSeconds);
    ASSERT_TRUE(spinUntil([&] { return step->isFinished(); }, "the step's end"));
    EXPECT_TRUE(isLocal(video));
    EXPECT_EQ(video->state(), DownloadItemStateUnverified);

    // A step that ends in time ends its background task.
    device::Settings::shared().setValue(InstallOperation::kCheckDelaySettingKey, 0);
    // Back in the foreground with a delay of 0, a fresh step must finish quickly and end its own
    // task.
    application.enterForeground();
    auto next = storedVideo(92);
    putInstalling(next);
    auto second = queueStep(next);
    ASSERT_TRUE(spinUntil([&] { return second->isFinished(); }, "the second step's end"));
    EXPECT_TRUE(spinUntil([&] { return application.backgroundTaskCount() == 0; }, "the background task ended"));
}

TEST_F(InstallOperationTest, AStartedInstallNoticeQueuesAStepForTheItem)
{
    device::Settings::shared().setValue(InstallOperation::kCheckDelaySettingKey, 0);
    // The manager is reached before the notice is posted, so it exists to receive it.
    manager();
    auto video = storedVideo(95);
    putInstalling(video);
    // The started-install notice carrying the item queues a step. With the delay at 0, that step
    // soon moves the item to the local list.
    ns::postNotice(notice::kAppInstalledStart, video);
    // Other objects are ignored.
    ns::NotificationCenter::defaultCenter().postNotificationName(notice::kAppInstalledStart, ns::Value("text"));
    EXPECT_TRUE(spinUntil([&] { return isLocal(video); }, "the item installed"));
    // The queue empties once the step for the item has finished.
    EXPECT_TRUE(spinUntil([&] { return InstallationManager::getInstance().installTaskQueue()->operationCount() == 0; },
        "the queue empty"));
}

TEST_F(InstallOperationTest, AResetBreaksOffAWaitingStep)
{
    auto video = storedVideo(97);
    putInstalling(video);
    auto step = queueStep(video);
    ASSERT_TRUE(spinUntil([&] { return step->isWaitingForCheck(); }, "the step waiting"));
    // Resetting the shared instances finishes the waiting step at once. The item is left
    // downloading and never checked.
    ns::resetSharedInstancesForTesting();
    EXPECT_TRUE(step->isFinished());
    EXPECT_EQ(video->state(), DownloadItemStateDownloading);
}

} // namespace install_tests
