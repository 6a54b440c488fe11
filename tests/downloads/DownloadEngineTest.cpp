// The engine's rules: the start-up load with its back-off, promotion in list order, duplicates, pause and
// resume (also one right after the other), the retry limit and what counts against it, the turn of a failed
// attempt, the stall clock, the stored byte count, the network change and the share marks.

#include "DownloadEngineFixture.h"

#include "SDK/SQLiteHelper/DBResultSet.h"
#include "SDK/SQLiteHelper/SQLiteHelper.h"
#include "downloads/DownloadManager.h"
#include "downloads/DownloadTask.h"
#include "downloads/InstallOperation.h"
#include "downloads/InstallationManager.h"
#include "http/Request.h"
#include "foundation/FileManager.h"
#include "foundation/NoticeName.h"
#include "foundation/NotificationCenter.h"
#include "foundation/OperationQueue.h"
#include "foundation/RunLoop.h"
#include "foundation/Thread.h"
#include "localservices/DownloadContent.h"
#include "localservices/DownloadFileService.h"
#include "localservices/LocalServices.h"
#include "localservices/StoreService.h"
#include "models/DownloadItemState.h"
#include "models/Notices.h"
#include "core/DeviceMoniter.h"
#include "device/Network.h"
#include "sdk/StatusBarOverlay.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using downloads_tests::DownloadEngineFixture;

class DownloadEngineTest : public DownloadEngineFixture {
protected:
    static std::vector<int> states(const std::vector<ns::Ref<AppUpdateInfo>>& items)
    {
        std::vector<int> found;
        for (const auto& item : items)
            found.push_back(item->state());
        return found;
    }

    // Whether the item's running transfer has written bytes past the offset it resumed from.
    bool broughtBytes(const ns::Ref<AppUpdateInfo>& item)
    {
        for (const auto& task : engine().downloadTaskArray()) {
            if (task->appInfo() == item)
                return task->request() && task->currentFileSize() > task->request()->resumeOffset();
        }
        return false;
    }

};

TEST_F(DownloadEngineTest, TheStartUpLoadBacksOffAndFilesRowsByState)
{
    struct RowCase {
        int state;
        std::uint64_t storedSize;
        std::uint64_t heldBytes;
        int categoryID;
        // Where the row goes, and the Range its first request asks ("-" for no request).
        const char* list;
        const char* range;
    };
    const std::vector<RowCase> cases = {
        { DownloadItemStateDownloading, 20480, 20480, 10, "queue", "" },
        { DownloadItemStateDownloading, 20481, 20481, 11, "queue", "bytes=1-" },
        { DownloadItemStateDownloading, 90000, 1000, 10, "queue", "bytes=1000-" }, // the file holds less: no hole
        { DownloadItemStateWaiting, 30000, 30000, 0, "queue", "-" },
        { DownloadItemStatePaused, 30000, 30000, 10, "queue", "-" },
        { DownloadItemStateUnverified, 300000, 300000, 12, "local", "-" },
        { DownloadItemStateLocalPackage, 300000, 300000, 0, "local", "-" },
        { DownloadItemStateRecorded, 0, 0, 10, "none", "-" },
        { DownloadItemStateNew, 0, 0, 10, "none", "-" },
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const std::string name = "load-" + std::to_string(i) + ".mp4";
        const auto& c = cases[i];
        auto row = video(i + 1, address("ok", 300000, name));
        writePartialFile(row, name, c.heldBytes);
        storeRow(i + 1, row->downloadUrl, c.state, c.storedSize, 300000, c.categoryID);
    }
    engine().initDownloadFromDB();
    engine().networkFlag = true;
    // The queue is released by the first tick; only the stored downloads have requests.
    tick();
    spinUntil([&] { return engine().downloadTaskArray().empty() && !engine().installingItems().empty(); }, "the transfers");
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const auto& c = cases[i];
        const std::string name = "load-" + std::to_string(i) + ".mp4";
        SCOPED_TRACE(name);
        auto in = [&](const DownloadManager::ItemList& list) {
            return std::any_of(list.begin(), list.end(), [&](const auto& item) { return item->appId == i + 1; });
        };
        const bool queued = in(engine().downloadingItems()) || in(engine().installingItems());
        EXPECT_EQ(queued, std::string(c.list) == "queue");
        EXPECT_EQ(in(engine().localItems()), std::string(c.list) == "local");
        const auto ranges = rangesAskedFor(name);
        if (std::string(c.range) == "-") {
            // The waiting item stays waiting: three stored downloads hold more than the two places.
            EXPECT_TRUE(ranges.empty());
        } else {
            EXPECT_EQ(ranges, std::vector<std::string> { c.range });
        }
    }
    for (const auto& item : engine().localItems())
        EXPECT_EQ(item->categoryID, item->appId == 7 ? 5008 : 12);
}

// A stored download whose file and count hold all its bytes (an install step that the end of the last run cut
// off) is not cut back: it goes on to its install step and is finished, with no network; a partial one is backed
// off as ever.
TEST_F(DownloadEngineTest, AStoredDownloadWhoseFileIsWholeGoesOnToItsInstallStepEvenOffline)
{
    struct RowCase {
        const char* what;
        int state;
        std::uint64_t storedSize;
        std::uint64_t heldBytes;
        std::uint64_t totalSize;
        // The whole ones end in state 8; the others stay queued with this byte count.
        bool whole;
        std::uint64_t resumesFrom;
    };
    const std::vector<RowCase> cases = {
        { "downloading, whole", DownloadItemStateDownloading, 88559, 88559, 88559, true, 0 },
        { "waiting, whole", DownloadItemStateWaiting, 300000, 300000, 300000, true, 0 },
        { "paused, whole", DownloadItemStatePaused, 300000, 300000, 300000, true, 0 },
        { "the file is short", DownloadItemStateDownloading, 300000, 299000, 300000, false, 279520 },
        { "the count is short", DownloadItemStateDownloading, 299000, 300000, 300000, false, 278520 },
        { "the size is not known", DownloadItemStateDownloading, 0, 0, 0, false, 0 },
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const std::string name = "whole-" + std::to_string(i) + ".mp4";
        const auto& c = cases[i];
        auto row = video(i + 1, address("ok", c.totalSize, name));
        writePartialFile(row, name, c.heldBytes);
        storeRow(i + 1, row->downloadUrl, c.state, c.storedSize, c.totalSize);
    }
    device::Network::setKind(device::NetworkKind::None);
    ASSERT_TRUE(spinUntil([] { return !DeviceMoniter::getInstance().getNetworkState(); }, "the network's loss"));
    engine().initDownloadFromDB();

    auto listed = [&](const DownloadManager::ItemList& list, std::uint64_t appId) -> ns::Ref<AppUpdateInfo> {
        const auto found = std::find_if(list.begin(), list.end(), [&](const auto& item) { return item->appId == appId; });
        return found == list.end() ? nullptr : *found;
    };
    const auto wholeCount = std::count_if(cases.begin(), cases.end(), [](const RowCase& c) { return c.whole; });
    EXPECT_EQ(static_cast<long>(engine().installingItems().size()), wholeCount);
    // The install steps run one at a time, each after its wait.
    for (long step = 0; step < wholeCount; ++step) {
        ns::Ref<InstallOperation> waiting;
        ASSERT_TRUE(spinUntil([&] {
            for (const auto& operation : InstallationManager::getInstance().installTaskQueue()->operations()) {
                const auto install = std::dynamic_pointer_cast<InstallOperation>(operation);
                if (install && install->isWaitingForCheck())
                    waiting = install;
            }
            return waiting != nullptr;
        }, "an install step's wait"));
        advance(InstallOperation::checkDelaySeconds());
        ASSERT_TRUE(spinUntil([&] { return waiting->isFinished(); }, "the install step"));
    }
    const auto stored = rows();
    ASSERT_EQ(stored.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(c.what);
        const std::uint64_t appId = i + 1;
        if (c.whole) {
            const auto item = listed(engine().localItems(), appId);
            ASSERT_TRUE(item) << "finished";
            EXPECT_EQ(item->state(), DownloadItemStateUnverified);
            EXPECT_EQ(stored[i].state, DownloadItemStateUnverified);
            EXPECT_EQ(stored[i].downloadSize, c.totalSize);
            EXPECT_EQ(ns::FileManager::defaultManager().fileSizeAtPath(filePath(item)), c.totalSize) << "the file stays whole";
        } else {
            const auto item = listed(engine().downloadingItems(), appId);
            ASSERT_TRUE(item) << "queued";
            EXPECT_EQ(item->downloadSize(), c.resumesFrom);
            EXPECT_EQ(stored[i].downloadSize, c.resumesFrom);
        }
    }
    device::Network::setKind(device::NetworkKind::WiFi);
}

TEST_F(DownloadEngineTest, PromotionKeepsTwoTransfersInListOrder)
{
    std::vector<ns::Ref<AppUpdateInfo>> items;
    for (int i = 1; i <= 4; ++i) {
        items.push_back(video(i, address("ok", 2u << 20, "slow-" + std::to_string(i) + ".mp4") + "?rate=65536"));
        startDownload(items.back());
    }
    EXPECT_EQ(states(items), (std::vector<int> { 3, 3, 3, 3 }));
    tick();
    EXPECT_EQ(states(items), (std::vector<int> { 2, 2, 3, 3 }));
    // Pausing the first lets the third in at the next tick; the fourth still waits.
    ns::postNotice(notice::kPauseDownload, items[0]);
    spinUntil([&] { return !hasTask(items[0]); }, "the pause");
    tick();
    EXPECT_EQ(states(items), (std::vector<int> { 4, 2, 2, 3 }));
    EXPECT_EQ(engine().downloadTaskArray().size(), 2u);
    // A resumed item waits at the end of the promotion order it had: it goes before the fourth.
    ns::postNotice(notice::kResumeDownload, items[0]);
    spinUntil([&] { return states(items)[0] == 3; }, "the resume");
    EXPECT_EQ(engine().getWaittingCount(), 2);
}

TEST_F(DownloadEngineTest, AStartOfAQueuedIdIsRefusedWhateverItsVersionAndOneRowIsKept)
{
    auto first = video(5, address("ok", 300000, "dup.mp4"));
    startDownload(first);
    auto again = video(5, address("ok", 300000, "dup.mp4"));
    again->version = "2.0";
    again->cmpVersion = "2.0";
    ns::postNotice(notice::kStartDownload, again);
    tick();
    spinUntil([&] { return isInstalling(first); }, "the transfer");
    EXPECT_EQ(engine().downloadingItems().size() + engine().installingItems().size(), 1u);
    const auto stored = rows();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].downloadSize, 300000u);
}

// A start of an item cached already in the same version (same id and cmpVersion) is refused, and the user is
// told so after what the start's other observers tell: the installer says on the status bar that the download
// started, in a message that replaces the one shown and drops those waiting. Another version of a cached item
// (an app's update beside its backup) downloads beside it.
TEST_F(DownloadEngineTest, AStartOfACachedItemIsRefusedInTheSameVersionOnlyAndTheUserIsToldLast)
{
    // The commands run on a scheduler thread, as in the app.
    const auto scheduler = ns::alloc<ns::Thread>()->init();
    ASSERT_TRUE(scheduler->start());
    engine().setMoniterThread(scheduler);
    sdk::StatusBarOverlay& overlay = sdk::StatusBarOverlay::sharedInstance();
    constexpr double kStartedSeconds = 2;
    // The installer's word on the start, given once the engine's command has run on its thread: the engine
    // decided first, as it may.
    auto started = ns::NotificationCenter::defaultCenter().addObserverForName(notice::kStartDownload, {}, [scheduler](const ns::Notification&) {
        ns::performOn(scheduler, [] {}, ns::Wait::Yes);
        ns::RunLoop::main()->post([] { sdk::StatusBarOverlay::sharedInstance().postImmediateMessage("开始下载", kStartedSeconds); });
    });

    struct StartCase {
        const char* what;
        const char* cachedVersion;
        const char* startedVersion;
        bool refused;
    };
    const std::vector<StartCase> cases = {
        { "the same version cached", "2.0", "2.0", true },
        { "another version cached", "2.0", "2.1", false },
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const StartCase& c = cases[i];
        SCOPED_TRACE(c.what);
        const std::string name = "cached-" + std::to_string(i) + ".mp4";
        auto cached = video(40 + i, address("ok", 300000, name));
        cached->version = cached->cmpVersion = c.cachedVersion;
        writePartialFile(cached, name, 300000);
        putLocal(cached);
        auto item = video(40 + i, address("ok", 300000, name));
        item->version = item->cmpVersion = c.startedVersion;
        overlay.clearHistory();
        ns::postNotice(notice::kStartDownload, item);
        ASSERT_TRUE(spinUntil([&] { return !overlay.messageHistory().empty(); }, "the word on the start"));
        if (c.refused) {
            // What the main loop was handed by then has run; the word on the start has had its time.
            bool ran = false;
            ns::RunLoop::main()->post([&ran] { ran = true; });
            spinUntil([&] { return ran; }, "the main loop");
            advance(kStartedSeconds);
            ASSERT_TRUE(overlay.currentMessage().has_value()) << "the refusal was dropped";
            EXPECT_EQ(overlay.currentMessage()->text, "该视频已缓存");
            EXPECT_FALSE(holds(engine().downloadingItems(), item));
        } else {
            ASSERT_TRUE(spinUntil([&] { return holds(engine().downloadingItems(), item); }, "the item queued"));
            tick();
            ASSERT_TRUE(spinUntil([&] { return isInstalling(item); }, "the transfer"));
            EXPECT_NE(filePath(item), filePath(cached)) << "each version has a file of its own";
            EXPECT_EQ(fileDigest(item), fileDigest(cached)) << "the other version arrived whole";
            for (const auto& message : overlay.messageHistory())
                EXPECT_NE(message.text, "该视频已缓存");
        }
        EXPECT_TRUE(holds(engine().localItems(), cached)) << "the cached version stays";
        EXPECT_EQ(ns::FileManager::defaultManager().fileSizeAtPath(filePath(cached)), 300000u);
    }
    engine().setMoniterThread(nullptr);
    scheduler->cancel();
}

TEST_F(DownloadEngineTest, AStartPingsTheItemsReferenceLinkWithItsAgent)
{
    struct PingCase {
        std::string link;
        std::string agent;
        std::optional<std::string> sentAgent; // nothing: no ping at all
    };
    const std::vector<PingCase> cases = {
        { services().baseAddress() + "/store/rlink/31", "StoreAgent/2.0", std::string("StoreAgent/2.0") },
        { services().baseAddress() + "/store/rlink/32", "x", std::nullopt }, // an agent of one character is not sent
        { "ftp://127.0.0.1/store/rlink/33", "StoreAgent/2.0", std::nullopt },
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        auto item = video(30 + i, address("ok", 300000, "ping.mp4"));
        item->refrenceLink = cases[i].link;
        item->httpAgent = cases[i].agent;
        startDownload(item);
    }
    spinUntil([&] { return services().store().rlinkHits().size() >= 2; }, "the pings");
    auto hits = services().store().rlinkHits();
    ASSERT_EQ(hits.size(), 2u) << "a link that is not http is not fetched";
    // The two pings run at once; they may arrive in either order.
    std::sort(hits.begin(), hits.end(), [](const auto& a, const auto& b) { return a.appId < b.appId; });
    EXPECT_EQ(hits[0].appId, "31");
    EXPECT_EQ(hits[0].userAgent, cases[0].sentAgent);
    EXPECT_EQ(hits[1].appId, "32");
    EXPECT_NE(hits[1].userAgent, std::optional<std::string>("x"));
}

TEST_F(DownloadEngineTest, AStaleRowOfAnItemThatNeverStartedIsReplaced)
{
    storeRow(8, address("ok", 300000, "stale.mp4"), DownloadItemStateRecorded, 0, 0);
    engine().initDownloadFromDB();
    startDownload(video(8, address("ok", 300000, "stale.mp4")));
    const auto stored = rows();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].state, DownloadItemStateWaiting);
}

TEST_F(DownloadEngineTest, ARedirectMovesTheItemToItsTargetForTheNextTickAndKeepsItWithTheRow)
{
    auto item = video(9, services().baseAddress() + "/videos/redirect/film.mp4");
    startDownload(item);
    tick();
    spinUntil([&] { return !hasTask(item); }, "the redirect");
    EXPECT_EQ(item->downloadUrl, services().baseAddress() + "/videos/film.mp4");
    EXPECT_EQ(item->state(), DownloadItemStateWaiting);
    tick();
    spinUntil([&] { return isInstalling(item); }, "the transfer from the target");
    auto stored = SQLiteHelper::getInstance().syncExecuteQuery("select DownloadUrl from DownloadInfo where AppID = 9");
    ASSERT_TRUE(stored && stored->next());
    EXPECT_EQ(stored->stringForColumn("DownloadUrl"), item->downloadUrl);
}

TEST_F(DownloadEngineTest, PausingAWaitingItemOnlyStoresItsState)
{
    auto item = video(3, address("ok", 300000, "pause.mp4"));
    startDownload(item);
    ns::postNotice(notice::kPauseDownload, item);
    spinUntil([&] { return item->state() == DownloadItemStatePaused; }, "the pause");
    tick();
    EXPECT_FALSE(hasTask(item));
    EXPECT_TRUE(services().downloads().asks().empty());
    EXPECT_EQ(rows().at(0).state, DownloadItemStatePaused);
}

TEST_F(DownloadEngineTest, FailuresAreRetriedLaterAndAtMostFiveTimesThenShowAsFailed)
{
    auto item = video(4, address("ok", 300000, "fail.mp4"));
    startDownload(item);
    services().stop(); // every attempt now fails to connect
    for (int attempt = 1; attempt <= DownloadManager::kMaximumFailures; ++attempt) {
        SCOPED_TRACE(attempt);
        tick();
        EXPECT_TRUE(hasTask(item) || item->isDownloadFailed);
        spinUntil([&] { return !hasTask(item); }, "the failure");
        if (attempt < DownloadManager::kMaximumFailures) {
            EXPECT_EQ(item->state(), DownloadItemStateWaiting) << "the failed attempt gives its place back";
            // Before the delay has passed, a tick leaves the item alone.
            tick();
            EXPECT_FALSE(hasTask(item));
            advance(DownloadManager::kRetryBaseDelaySeconds * (1 << (attempt - 1)));
        }
    }
    EXPECT_EQ(item->state(), DownloadItemStatePaused);
    EXPECT_TRUE(item->isDownloadFailed);
    EXPECT_EQ(engine().getDownloadingCount(), 0);
    // The user's resume clears the mark and lets it wait for a place again.
    ns::postNotice(notice::kResumeDownload, item);
    spinUntil([&] { return item->state() == DownloadItemStateWaiting; }, "the resume");
    EXPECT_FALSE(item->isDownloadFailed);
}

TEST_F(DownloadEngineTest, AResumeRightAfterAPauseWaitsAndTheNextTickStartsIt)
{
    auto item = video(11, address("ok", 2u << 20, "again.mp4") + "?rate=65536");
    startDownload(item);
    tick();
    ASSERT_TRUE(hasTask(item));
    // Both commands run before the main thread stops the transfer for the pause.
    ns::postNotice(notice::kPauseDownload, item);
    ns::postNotice(notice::kResumeDownload, item);
    spinUntil([&] { return !hasTask(item); }, "the pause's stop");
    EXPECT_EQ(item->state(), DownloadItemStateWaiting);
    tick();
    EXPECT_TRUE(hasTask(item));
    EXPECT_EQ(item->state(), DownloadItemStateDownloading);
}

// A transfer ended by the stall limit counts as a failure even when it brought bytes first, as each attempt on
// this server does (half of what it asks for): otherwise it would be tried for ever.
TEST_F(DownloadEngineTest, AnAttemptEndedByTheStallLimitCountsWhateverItBrought)
{
    auto item = video(12, address("stall", 300000, "trickle.mp4"));
    startDownload(item);
    for (int attempt = 1; attempt <= DownloadManager::kMaximumFailures; ++attempt) {
        SCOPED_TRACE(attempt);
        tick();
        spinUntil([&] { return broughtBytes(item); }, "the attempt's first half");
        advance(DownloadManager::kStallSeconds + 1);
        EXPECT_FALSE(hasTask(item));
        advance(DownloadManager::kRetryBaseDelaySeconds * 8 + 1); // past any retry delay
    }
    EXPECT_TRUE(item->isDownloadFailed);
    EXPECT_EQ(item->state(), DownloadItemStatePaused);
}

// The phone loses its network and finds it again at once: the HTTP client ends the running transfer, and the
// engine, which by then sees a network again, must not count it against the item.
TEST_F(DownloadEngineTest, ATransferCutOffByALossOfTheNetworkIsNoFailure)
{
    auto item = video(13, address("ok", 2u << 20, "cut.mp4") + "?rate=65536");
    startDownload(item);
    for (int loss = 1; loss <= DownloadManager::kMaximumFailures; ++loss) {
        SCOPED_TRACE(loss);
        tick();
        spinUntil([&] { return broughtBytes(item); }, "the attempt's first bytes");
        device::Network::setKind(device::NetworkKind::None);
        device::Network::setKind(device::NetworkKind::WiFi);
        spinUntil([&] { return !hasTask(item); }, "the transfer's end");
        advance(DownloadManager::kRetryBaseDelaySeconds * 8 + 1); // past any retry delay
    }
    EXPECT_FALSE(item->isDownloadFailed);
    EXPECT_EQ(item->state(), DownloadItemStateWaiting);
}

TEST_F(DownloadEngineTest, AFailedAttemptGivesItsPlaceToTheItemsAlreadyWaiting)
{
    const std::vector<ns::Ref<AppUpdateInfo>> items { video(21, address("stall", 300000, "turn-1.mp4")),
        video(22, address("stall", 300000, "turn-2.mp4")), video(23, address("ok", 300000, "turn-3.mp4")) };
    for (const auto& item : items)
        startDownload(item);
    tick();
    ASSERT_EQ(states(items), (std::vector<int> { 2, 2, 3 }));
    spinUntil([&] { return broughtBytes(items[0]) && broughtBytes(items[1]); }, "the first halves");
    // Both stall: each attempt fails and its item waits behind the third, the first one's before the second's.
    advance(DownloadManager::kStallSeconds + 1);
    EXPECT_EQ(states(items), (std::vector<int> { 3, 3, 3 }));
    advance(DownloadManager::kRetryBaseDelaySeconds + 1);
    tick();
    EXPECT_EQ(states(items), (std::vector<int> { 2, 3, 2 }));
}

// The third of three stored downloads waits in the download queue behind two that stall: the time it waits
// there is not a stall of its own.
TEST_F(DownloadEngineTest, OnlyARequestThatHasStartedCanStall)
{
    storeRow(1, address("stall", 300000, "held-1.mp4"), DownloadItemStateDownloading, 0, 300000);
    storeRow(2, address("stall", 300000, "held-2.mp4"), DownloadItemStateDownloading, 0, 300000);
    storeRow(3, address("ok", 300000, "queued.mp4"), DownloadItemStateDownloading, 0, 300000);
    engine().initDownloadFromDB();
    const auto items = engine().downloadingItems();
    ASSERT_EQ(items.size(), 3u);
    tick();
    spinUntil([&] { return broughtBytes(items[0]) && broughtBytes(items[1]); }, "the first halves");
    ASSERT_TRUE(rangesAskedFor("queued.mp4").empty()) << "the third request waits in the queue";
    advance(DownloadManager::kStallSeconds + 1);
    EXPECT_FALSE(hasTask(items[0]));
    EXPECT_FALSE(hasTask(items[1]));
    ASSERT_TRUE(hasTask(items[2]));
    // The places the stalled ones gave back let it run.
    spinUntil([&] { return isInstalling(items[2]); }, "the third's transfer");
    EXPECT_EQ(fileDigest(items[2]), localservices::DownloadContent::sha1Hex("queued.mp4", 300000));
}

// A resume cuts the file back to where it resumes, and a server that ignores the range rewrites it from byte 0;
// the stored count follows before any byte is written, so after a kill it never promises bytes the file lacks.
TEST_F(DownloadEngineTest, TheStoredByteCountNeverPromisesBytesTheFileLacks)
{
    struct Case {
        const char* fault;
        std::uint64_t stored;
        std::uint64_t held;
        std::uint64_t storedAtStart;
        std::uint64_t storedAfterHead;
    };
    const Case cases[] = {
        { "ok", 90000, 1000, 1000, 1000 },
        { "norange", 150000 + DownloadManager::kResumeBackOffBytes, 150000, 150000, 0 },
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const std::string name = "count-" + std::to_string(i) + ".mp4";
        // Paced, so that no once-a-second store comes before the checks (the clock stands still meanwhile).
        auto row = video(i + 1, address(cases[i].fault, 300000, name) + "?rate=1000");
        writePartialFile(row, name, cases[i].held);
        storeRow(i + 1, row->downloadUrl, DownloadItemStateDownloading, cases[i].stored, 300000);
    }
    engine().initDownloadFromDB();
    auto stored = rows();
    ASSERT_EQ(stored.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(stored[i].downloadSize, cases[i].storedAtStart) << cases[i].fault;
    tick();
    spinUntil([&] {
        const auto tasks = engine().downloadTaskArray();
        return tasks.size() == std::size(cases) && std::all_of(tasks.begin(), tasks.end(), [](const auto& task) { return task->isWritingBody(); });
    }, "the heads");
    stored = rows();
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(stored[i].downloadSize, cases[i].storedAfterHead) << cases[i].fault;
}

// The queue's rows show an item's size text: a cached video's "0" and an app's unknown size become the size
// the reply tells as soon as its head is read, and are stored with it. Not before: at the transfer's start no
// size is known yet, and a text made then ("0.00M") would stay for good.
TEST_F(DownloadEngineTest, ASizeTextNotKnownYetBecomesTheSizeTheReplyTells)
{
    struct Case {
        std::uint64_t bytes;
        const char* sizeText;
        const char* shown;
    };
    const Case cases[] = {
        { 300000, AppUpdateInfo::kVideoSizeUnknown, "0.29M" },
        { 1572864, AppUpdateInfo::kAppSizeUnknown, "1.50M" },
        { 300000, "12.5M", "12.5M" },
    };
    std::vector<ns::Ref<AppUpdateInfo>> items;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        // Paced, so that no once-a-second store comes first (the clock stands still meanwhile).
        auto item = video(i + 1, address("ok", cases[i].bytes, "size-" + std::to_string(i) + ".mp4") + "?rate=1000");
        item->setAppSize(cases[i].sizeText);
        items.push_back(item);
    }
    // Two transfers at a time: the first two, then the last.
    for (const auto& group : { std::vector<std::size_t> { 0, 1 }, std::vector<std::size_t> { 2 } }) {
        for (const std::size_t i : group)
            startDownload(items[i]);
        tick();
        spinUntil([&] {
            return std::all_of(group.begin(), group.end(), [&](std::size_t i) {
                const auto tasks = engine().downloadTaskArray();
                return std::any_of(tasks.begin(), tasks.end(), [&](const auto& task) { return task->appInfo() == items[i] && task->isWritingBody(); });
            });
        }, "the heads");
        for (const std::size_t i : group) {
            EXPECT_EQ(items[i]->appSize(), cases[i].shown) << cases[i].sizeText;
            auto stored = SQLiteHelper::getInstance().syncExecuteQuery(
                "select AppSize from DownloadInfo where AppID = ?", ns::Array { ns::Value(static_cast<std::int64_t>(i + 1)) });
            ASSERT_TRUE(stored && stored->next());
            EXPECT_EQ(stored->stringForColumn("AppSize"), cases[i].shown) << cases[i].sizeText;
        }
        for (const std::size_t i : group)
            dropItem(items[i]);
    }
}

TEST_F(DownloadEngineTest, OnlyAChangeFromNoNetworkToANetworkRestartsItems)
{
    auto item = video(6, address("ok", 2u << 20, "net.mp4") + "?rate=65536");
    startDownload(item);
    auto notify = [] { ns::NotificationCenter::defaultCenter().postNotificationName(notice::kNetworkStateNotify); };
    notify(); // a network all along: nothing starts
    EXPECT_FALSE(hasTask(item));
    device::Network::setKind(device::NetworkKind::None);
    spinUntil([] { return !DeviceMoniter::getInstance().getNetworkState(); }, "the network's loss");
    notify();
    EXPECT_FALSE(hasTask(item));
    device::Network::setKind(device::NetworkKind::WiFi);
    spinUntil([] { return DeviceMoniter::getInstance().getNetworkState(); }, "the network's return");
    notify();
    spinUntil([&] { return hasTask(item); }, "the restart");
    EXPECT_EQ(item->state(), DownloadItemStateDownloading);
}

TEST_F(DownloadEngineTest, ShareMarksLeaveTogetherAndKeepTheirItemsFromDeletion)
{
    auto kept = video(1, "http://127.0.0.1:9/a");
    auto other = video(2, "http://127.0.0.1:9/b");
    other->appName = "B";
    putLocal(kept);
    putLocal(other);
    ns::postNotice(notice::kShareStart, kept);
    ns::postNotice(notice::kShareStart, kept);
    ns::postNotice(notice::kShareStart, other);
    engine().deleteAllIPA();
    EXPECT_EQ(engine().localItems().size(), 2u);
    ns::postNotice(notice::kShareEnd, video(1, ""));
    ns::NotificationCenter::defaultCenter().postNotificationName(notice::kShareEnd, ns::Value(std::string("B")));
    EXPECT_TRUE(engine().sharingItems().empty());
    engine().deleteAllIPA();
    EXPECT_TRUE(engine().localItems().empty());
}

} // namespace
