// The engine's lists seen from outside: copies that keep what a list held when they were taken, the screens'
// commands on the queue and local lists, and the delegate's listsChanged, which arrives on the main thread
// after each change of membership, whichever thread made it.

#include "DownloadEngineFixture.h"

#include "downloads/DownloadManager.h"
#include "downloads/DownloadTask.h"
#include "downloads/InstallOperation.h"
#include "foundation/FileManager.h"
#include "foundation/NoticeName.h"
#include "foundation/NotificationCenter.h"
#include "foundation/Operation.h"
#include "foundation/Thread.h"
#include "models/DownloadItemState.h"
#include "models/Notices.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace {

using downloads_tests::DownloadEngineFixture;
using ItemList = DownloadManager::ItemList;
using ItemCopy = ItemList (DownloadManager::*)() const;
using ItemStep = std::function<void(const ns::Ref<AppUpdateInfo>&)>;

// Adds helpers to the engine fixture that look at an item's file and stored row from outside the
// engine, make items it already knows, and log its notices; each loop below gives every case a
// fresh id so the cases do not meet.
class DownloadEngineListsTest : public DownloadEngineFixture {
protected:
    // Looks only at the path the fixture derives for the item, so it tells whether a command
    // deleted the file, not whether its bytes are right.
    static bool hasFile(const ns::Ref<AppUpdateInfo>& item)
    {
        return ns::FileManager::defaultManager().fileExistsAtPath(filePath(item));
    }

    // Goes through rows(), which waits for queued statements first, so a row deletion the engine
    // queued has run before the id is looked for.
    static bool hasRow(const ns::Ref<AppUpdateInfo>& item)
    {
        const auto stored = rows();
        return std::any_of(stored.begin(), stored.end(), [&](const Row& row) { return row.appId == item->appId; });
    }

    // A cached video that is not queued, with its row and the first bytes of its file.
    static ns::Ref<AppUpdateInfo> storedVideo(std::uint64_t appId)
    {
        // The id is in the name, so each item gets a partial file of its own; the address is never
        // fetched by these tests, since none of the items is ticked.
        const std::string name = "stored-" + std::to_string(appId) + ".mp4";
        auto item = video(appId, "http://127.0.0.1:9/" + name);
        // Recorded, with a row and 1000 bytes of file, yet in none of the engine's lists: the
        // starting point from which the list commands are checked.
        item->updateState(DownloadItemStateRecorded);
        writePartialFile(item, name, 1000);
        return item;
    }

    // The names of the engine's notices posted while it lives.
    class NoticeLog {
    public:
        // The observations are kept in m_observations for the log's lifetime, so the callbacks
        // keep firing until the log goes.
        NoticeLog()
        {
            for (const char* name : { notice::kWaitDownloadCountUpdate.name, notice::kDownloadingInfoUpdate.name,
                     notice::kDecideLockScreen.name }) {
                // The callback captures this, so a NoticeLog must stay where it was made; a copy
                // or move would leave the callbacks writing to the old object.
                m_observations.push_back(ns::NotificationCenter::defaultCenter().addObserverForName(
                    name, {}, [this](const ns::Notification& notification) { m_names.push_back(notification.name()); }));
            }
        }
        // Sorted because the three notices may arrive in any order; a notice posted twice would
        // show as an extra name and fail the comparison.
        std::vector<std::string> sorted() const
        {
            auto names = m_names;
            std::sort(names.begin(), names.end());
            return names;
        }

    private:
        // Not locked: only main-thread callbacks write it, and the tests read it on the main
        // thread.
        std::vector<std::string> m_names; // main thread: the notices arrive there
        std::vector<ns::NotificationCenter::Observation> m_observations;
    };
};

TEST_F(DownloadEngineListsTest, ACopyKeepsWhatTheListHeldWhenItWasTaken)
{
    // Each case pairs a list's copy accessor with commands that fill and empty that list, so one
    // loop checks all four lists alike.
    struct CopyCase {
        const char* list;
        ItemCopy copy;
        // Puts the item into the list, and takes it out again.
        ItemStep put;
        ItemStep takeOut;
    };
    // The sharing list is filled and emptied through the share notices rather than engine calls,
    // so its lambdas capture nothing.
    const std::vector<CopyCase> cases = {
        { "queue", &DownloadManager::downloadingItems, [this](const auto& item) { startDownload(item); },
            [this](const auto& item) { engine().removeQueuedItem(item); } },
        { "installing", &DownloadManager::installingItems, [this](const auto& item) { engine().addApp2InstallingArray(item); },
            [this](const auto& item) { engine().moveToLocalList(item, false); } },
        { "local", &DownloadManager::localItems, [this](const auto& item) { putLocal(item); },
            [this](const auto& item) { engine().removeLocalItem(item); } },
        { "sharing", &DownloadManager::sharingItems, [](const auto& item) { ns::postNotice(notice::kShareStart, item); },
            [](const auto& item) { ns::postNotice(notice::kShareEnd, item); } },
    };
    std::uint64_t appId = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.list);
        const auto item = storedVideo(++appId);
        c.put(item);
        // Taken between put and takeOut; it must still hold the item afterwards while a fresh copy
        // must not, so the accessors hand out snapshots, not views of the engine's list.
        const ItemList taken = (engine().*c.copy)();
        c.takeOut(item);
        EXPECT_TRUE(holds(taken, item));
        EXPECT_FALSE(holds((engine().*c.copy)(), item));
    }
}

TEST_F(DownloadEngineListsTest, RemovingAQueuedItemStopsItsTransferAndDeletesItsFileAndRow)
{
    // The three places a queued item can be when removed: waiting for a place, with a running
    // transfer, and paused.
    enum class Stage { Waiting, Transferring, Paused };
    const std::vector<std::pair<const char*, Stage>> cases
        = { { "waiting", Stage::Waiting }, { "transferring", Stage::Transferring }, { "paused", Stage::Paused } };
    std::uint64_t appId = 0;
    for (const auto& [name, stage] : cases) {
        SCOPED_TRACE(name);
        const std::string file = std::string(name) + ".mp4";
        // Paced, so that the transfer still runs when it is removed.
        auto item = video(++appId, address("ok", 2u << 20, file) + "?rate=65536");
        startDownload(item);
        // Written after the start, so that even a waiting item, which no transfer wrote for, has a
        // file for the removal to delete.
        writePartialFile(item, file, 1000);
        ns::Ref<ns::Operation> installStep;
        if (stage == Stage::Transferring) {
            tick();
            ASSERT_TRUE(spinUntil([&] {
                const auto tasks = engine().downloadTaskArray();
                return !tasks.empty() && tasks.front()->isWritingBody();
            }, "the transfer's body"));
            // Read before the removal, while the task is still in downloadTaskArray; afterwards
            // the step can only be reached through this reference.
            installStep = engine().downloadTaskArray().front()->installStep();
        } else if (stage == Stage::Paused) {
            ns::postNotice(notice::kPauseDownload, item);
            ASSERT_TRUE(spinUntil([&] { return item->state() == DownloadItemStatePaused; }, "the pause"));
        }
        // Made only now, so the log holds just what the removal posts, not the notices of the
        // start, tick or pause.
        NoticeLog notices;

        EXPECT_TRUE(engine().removeQueuedItem(item));
        EXPECT_FALSE(hasTask(item));
        EXPECT_FALSE(engine().isTransferring(item));
        if (installStep) {
            EXPECT_TRUE(installStep->isCancelled()) << "the install step behind the transfer goes too";
        }
        EXPECT_FALSE(holds(engine().downloadingItems(), item));
        EXPECT_FALSE(hasFile(item));
        EXPECT_FALSE(hasRow(item));
        // Listed in sorted order to match sorted(): each of the three notices exactly once.
        EXPECT_EQ(notices.sorted(), (std::vector<std::string> { notice::kDecideLockScreen.name,
                                        notice::kDownloadingInfoUpdate.name, notice::kWaitDownloadCountUpdate.name }));
        EXPECT_FALSE(engine().removeQueuedItem(item)) << "a second removal finds nothing";
    }
}

TEST_F(DownloadEngineListsTest, AnItemThatIsNotQueuedIsNotRemovedFromTheQueue)
{
    struct RefusalCase {
        const char* where;
        ItemStep put;
        // nullptr marks the unknown case, so the list check below is skipped for it.
        ItemCopy copy; // the list that keeps it; none for an item the engine does not know
    };
    const std::vector<RefusalCase> cases = {
        { "installing", [this](const auto& item) { engine().addApp2InstallingArray(item); }, &DownloadManager::installingItems },
        { "local", [this](const auto& item) { putLocal(item); }, &DownloadManager::localItems },
        { "unknown", [](const auto&) {}, nullptr },
    };
    std::uint64_t appId = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        const auto item = storedVideo(++appId);
        c.put(item);
        // A refused removal leaves file and row in every case, and the item stays in the list it
        // was put in.
        EXPECT_FALSE(engine().removeQueuedItem(item));
        EXPECT_TRUE(hasFile(item));
        EXPECT_TRUE(hasRow(item));
        if (c.copy) {
            EXPECT_TRUE(holds((engine().*c.copy)(), item));
        }
    }
    EXPECT_FALSE(engine().removeQueuedItem(nullptr));
}

TEST_F(DownloadEngineListsTest, LocalItemsAreRemovedOrTakenForAReinstallOnlyWhenTheyMatch)
{
    struct LocalCase {
        const char* command;
        // Runs the command about the local item; answers what the command took out of the local list.
        std::function<ns::Ref<AppUpdateInfo>(DownloadManager&, const ns::Ref<AppUpdateInfo>& local)> run;
        bool taken;
        // What stays of the local item once it is out of the list.
        bool keepsFileAndRow;
    };
    // A separate object with the local item's id and address but a chosen cmpVersion, so the cases
    // tell matching by object from matching by id and version.
    auto twin = [](const ns::Ref<AppUpdateInfo>& local, const std::string& cmpVersion) {
        auto made = video(local->appId, local->downloadUrl);
        made->cmpVersion = cmpVersion;
        return made;
    };
    // In these cases removeLocalItem takes out only the very object listed and then deletes its
    // file and row; takeLocalSameIDVersion takes the listed item for a twin of the same id and
    // cmpVersion and keeps its file and row for the reinstall.
    const std::vector<LocalCase> cases = {
        { "remove the item", [](auto& engine, const auto& local) { return engine.removeLocalItem(local) ? local : nullptr; },
            true, false },
        { "remove another record of it",
            [&](auto& engine, const auto& local) { return engine.removeLocalItem(twin(local, local->cmpVersion)) ? local : nullptr; },
            false, true },
        { "take for the same id and version",
            [&](auto& engine, const auto& local) { return engine.takeLocalSameIDVersion(twin(local, local->cmpVersion)); }, true, true },
        { "take for another version",
            [&](auto& engine, const auto& local) { return engine.takeLocalSameIDVersion(twin(local, local->cmpVersion + ".1")); },
            false, true },
    };
    std::uint64_t appId = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        const auto local = storedVideo(++appId);
        putLocal(local);
        const auto answer = c.run(engine(), local);
        // A command that took nothing answers nullptr; one that took the item answers the listed
        // object itself, not the twin.
        EXPECT_EQ(answer, c.taken ? local : nullptr);
        EXPECT_EQ(holds(engine().localItems(), local), !c.taken);
        EXPECT_EQ(hasFile(local), c.keepsFileAndRow);
        EXPECT_EQ(hasRow(local), c.keepsFileAndRow);
    }
}

// Every delegate hears the engine, in the order they were added; one that has gone, or was removed, hears
// nothing more while the others still do.
TEST_F(DownloadEngineListsTest, EveryDelegateHearsTheEngineUntilItGoesOrIsRemoved)
{
    class NamedListener : public DownloadManagerDelegate {
    public:
        NamedListener(std::vector<std::string>& log, std::string name) : m_log(log), m_name(std::move(name)) {}
        void listsChanged() override { m_log.push_back(m_name); }

    private:
        std::vector<std::string>& m_log;
        std::string m_name;
    };
    std::vector<std::string> heard;
    // Not const, so that the second step can destroy it by resetting the only owner.
    auto first = std::make_shared<NamedListener>(heard, "first");
    const auto second = std::make_shared<NamedListener>(heard, "second");
    const auto third = std::make_shared<NamedListener>(heard, "third");
    for (const auto& listener : { first, second, third })
        engine().addDelegate(listener);
    // The second add of the same delegate moves it to the end: the first step expects first,
    // third, second, with second called once.
    engine().addDelegate(second);
    EXPECT_TRUE(second->isListeningToEngine());
    const auto item = storedVideo(1);

    struct Step {
        const char* what;
        std::function<void()> before;
        std::function<void()> change;
        std::vector<std::string> expected;
    };
    const std::vector<Step> steps = {
        { "all three, the one added again last", [] {}, [&] { engine().addApp2InstallingArray(item); },
            { "first", "third", "second" } },
        { "the first destroyed", [&] { first.reset(); }, [&] { engine().moveToLocalList(item, false); },
            { "third", "second" } },
        { "the third removed", [&] { engine().removeDelegate(*third); }, [&] { engine().removeLocalItem(item); },
            { "second" } },
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.before();
        heard.clear();
        step.change();
        // Waits for "second" because it is the last caller in every step's expected order; then
        // the whole log is compared.
        ASSERT_TRUE(spinUntil([&] { return !heard.empty() && heard.back() == "second"; }, "the delegates' call"));
        EXPECT_EQ(heard, step.expected);
    }
    EXPECT_FALSE(third->isListeningToEngine());
    engine().removeDelegate(*second);
}

// The start runs on a scheduler thread of its own here and the install step on its queue's thread; the
// delegate hears of each change on the main thread, after it, so the copies it takes then hold it.
TEST_F(DownloadEngineListsTest, TheDelegateHearsOfEveryChangeOfTheListsOnTheMainThread)
{
    // Copies all three lists inside the callback, so each record shows them as they stood when the
    // delegate was called.
    class ListsWatcher : public DownloadManagerDelegate {
    public:
        struct Heard {
            bool onMainThread;
            ItemList queued;
            ItemList installing;
            ItemList local;
        };
        void listsChanged() override
        {
            DownloadManager& engine = DownloadManager::getInstance();
            // onMainThread records the calling thread; the lock keeps m_heard whole even if a call
            // came on another thread while the test reads it.
            std::lock_guard guard(m_mutex);
            m_heard.push_back({ ns::Thread::isMainThread(), engine.downloadingItems(), engine.installingItems(), engine.localItems() });
        }
        std::vector<Heard> heard() const
        {
            std::lock_guard guard(m_mutex);
            return m_heard;
        }

    private:
        mutable std::mutex m_mutex;
        std::vector<Heard> m_heard;
    };

    const auto scheduler = ns::alloc<ns::Thread>()->init();
    ASSERT_TRUE(scheduler->start());
    // With its own scheduler thread, the start command runs off the main thread, so the test sees
    // the call moved to the main thread.
    engine().setMoniterThread(scheduler);
    const auto watcher = std::make_shared<ListsWatcher>();
    engine().addDelegate(watcher);
    auto item = video(1, address("ok", 300000, "watched.mp4"));
    ns::Ref<ns::Operation> installStep;

    enum class Where { Queue, Installing, Local, Nowhere };
    struct Change {
        const char* what;
        std::function<void()> make;
        Where where;
    };
    // Each change moves the item one list on: queue, installing, local, then out of all three.
    const std::vector<Change> changes = {
        { "a start", [&] { startDownload(item); }, Where::Queue },
        { "a finish",
            [&] {
                tick();
                ASSERT_FALSE(engine().downloadTaskArray().empty());
                // Taken right after the tick, before the transfer ends and the task leaves
                // downloadTaskArray.
                installStep = engine().downloadTaskArray().front()->installStep();
                ASSERT_TRUE(spinUntil([&] { return isInstalling(item); }, "the transfer"));
            },
            Where::Installing },
        { "the install step's move",
            [&] {
                const auto step = std::dynamic_pointer_cast<InstallOperation>(installStep);
                ASSERT_TRUE(step);
                ASSERT_TRUE(spinUntil([&] { return step->isWaitingForCheck(); }, "the install step's wait"));
                // The install step waits on the manual clock; advancing it by the step's check
                // delay lets the step move the item to the local list.
                advance(InstallOperation::checkDelaySeconds());
            },
            Where::Local },
        { "a removal", [&] { engine().removeLocalItem(item); }, Where::Nowhere },
    };
    for (std::size_t i = 0; i < changes.size(); ++i) {
        const Change& change = changes[i];
        SCOPED_TRACE(change.what);
        change.make();
        // i calls came from the earlier changes, so a count above i means this change has been
        // heard.
        ASSERT_TRUE(spinUntil([&] { return watcher->heard().size() > i; }, "the delegate's call"));
        const auto heard = watcher->heard();
        // Exactly one more: a change that made two calls, or a late call from the previous change,
        // fails here.
        ASSERT_EQ(heard.size(), i + 1) << "one call for one change";
        EXPECT_TRUE(heard[i].onMainThread);
        EXPECT_EQ(holds(heard[i].queued, item), change.where == Where::Queue);
        EXPECT_EQ(holds(heard[i].installing, item), change.where == Where::Installing);
        EXPECT_EQ(holds(heard[i].local, item), change.where == Where::Local);
    }
    // Undone in reverse of the set-up: the watcher leaves, the engine is given no scheduler
    // thread, and only then is the thread cancelled.
    engine().removeDelegate(*watcher);
    engine().setMoniterThread(nullptr);
    scheduler->cancel();
}

} // namespace
