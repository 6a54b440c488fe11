// Clearing the whole history: the messages over the status bar in order, each for its whole time, the cleared
// one only once the store is empty; the grid changed on the main thread; a store that keeps its rows reported
// as a failure; and a screen that goes while its clearing runs.

#include "HistoryScreenFixture.h"

#include "foundation/Bundle.h"
#include "foundation/RunLoop.h"
#include "foundation/UserDefaults.h"
#include "framework/URLCache.h"
#include "sdk/StatusBarOverlay.h"
#include "storage/SQLiteWrapper.h"
#include "uikit/AlertView.h"

#include <gtest/gtest.h>

namespace {

using catalogue_tests::HistoryScreenFixture;

constexpr const char* kHistoryClearingCacheKey = "cached-index-reply";

class HistoryClearingTest : public HistoryScreenFixture {
protected:
    void SetUp() override
    {
        for (const char* key : { "c1", "c-2", "c3" })
            addHistoryRow(key, std::string("片") + key, "10");
        ASSERT_TRUE(fw::URLCache::sharedCache().storeData(ns::Data { 1, 2, 3 }, kHistoryClearingCacheKey));
    }

    // Confirms the clearing through its alert.
    static void confirmClearing(HistoryViewController& screen)
    {
        screen.cleanData(nullptr);
        auto alert = screen.clearAlert();
        ASSERT_TRUE(alert);
        ASSERT_TRUE(alert->tapButtonAtIndex(1));
    }

    bool hasShown(const std::string& text) const
    {
        const auto shown = statusMessages();
        return std::find(shown.begin(), shown.end(), text) != shown.end();
    }

    static sdk::StatusBarOverlay& overlay() { return sdk::StatusBarOverlay::sharedInstance(); }

    // Runs the main loop, the clock standing still as it does while a clearing takes a moment, until the
    // clearing's end has queued its message behind the two shown at the start.
    bool waitForTheClearingsEnd()
    {
        return spinUntil([] { return overlay().queuedMessageCount() == 2; }, "the end of the clearing");
    }

    // Lets the clock run through the three messages of a clearing, 2 s each.
    void showTheClearingMessages()
    {
        for (int message = 0; message < 3; ++message)
            advance(kClearingMessageSeconds);
    }

    static constexpr double kClearingMessageSeconds = 2;
};

TEST_F(HistoryClearingTest, TheClearedMessageComesOnlyOnceTheStoreAndTheGridAreEmpty)
{
    auto screen = appearedHistory();
    ASSERT_EQ(gridItems(*screen).size(), 3u);

    screen->cleanData(nullptr);
    auto alert = screen->clearAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title, ns::Bundle::mainBundle().localizedStringForKey("Zelvano"));
    EXPECT_EQ(alert->message, "确定要清除所有网络缓存数据和图片及播放列表吗?");
    EXPECT_EQ(alert->buttonTitles(), (std::vector<std::string> { "取消", "确定" }));
    ASSERT_TRUE(alert->tapButtonAtIndex(0));
    EXPECT_TRUE(statusMessages().empty()) << "取消 clears nothing";

    confirmClearing(*screen);
    EXPECT_EQ(statusMessages(), std::vector<std::string> { "启动清理缓存" });
    EXPECT_EQ(gridItems(*screen).size(), 3u) << "the grid changes on the main thread, when the clearing has ended";

    // The clearing ends long before the first message's time is over; what it ends with waits its turn.
    ASSERT_TRUE(waitForTheClearingsEnd());
    EXPECT_EQ(store().getCount(), 0);
    EXPECT_TRUE(gridItems(*screen).empty());
    EXPECT_EQ(overlay().currentMessage()->text, "启动清理缓存");

    advance(kClearingMessageSeconds - 0.1);
    EXPECT_EQ(overlay().currentMessage()->text, "启动清理缓存") << "the first message shows for its whole time";
    advance(0.1);
    EXPECT_EQ(overlay().currentMessage()->text, "正在努力清除中...");
    advance(kClearingMessageSeconds);
    EXPECT_EQ(overlay().currentMessage()->text, HistoryViewController::kClearedMessage);
    EXPECT_EQ(overlay().currentMessage()->kind, sdk::StatusBarOverlay::MessageKind::Finished);
    EXPECT_EQ(overlay().progress(), 1.0);
    advance(kClearingMessageSeconds);
    EXPECT_TRUE(overlay().isHidden());
    EXPECT_EQ(statusMessages(), (std::vector<std::string> { "启动清理缓存", "正在努力清除中...", "已成功清理缓存" }));
    EXPECT_FALSE(fw::URLCache::sharedCache().hasDataForKey(kHistoryClearingCacheKey));
    const auto saved = ns::UserDefaults::standardUserDefaults().arrayForKey(HistoryViewController::kPersistenceKey);
    ASSERT_TRUE(saved);
    for (const auto& page : *saved)
        EXPECT_EQ(page.count(), 0u);
}

TEST_F(HistoryClearingTest, AStoreThatCannotBeEmptiedIsReportedAsAFailureAndTheIconsStay)
{
    struct FailureCase {
        const char* what;
        std::string breakStore;
        std::string repairStore;
    };
    const FailureCase cases[] = {
        { "the delete is refused", "create trigger keep_history before delete on playerobjecthistorystat begin select raise(abort, 'kept'); end;",
            "drop trigger keep_history;" },
        { "the store cannot be read", "drop table playerobjecthistorystat;", DBPlayerObjectHistoryStat::kCreateText },
    };
    for (const FailureCase& failure : cases) {
        SCOPED_TRACE(failure.what);
        sdk::StatusBarOverlay::sharedInstance().clearHistory();
        for (const char* key : { "c1", "c-2", "c3" })
            addHistoryRow(key, std::string("片") + key, "10");
        auto screen = appearedHistory();
        ASSERT_EQ(gridItems(*screen).size(), 3u);
        ASSERT_TRUE(store().sqlitewrapper()->executeQueryString(failure.breakStore));
        confirmClearing(*screen);
        ASSERT_TRUE(waitForTheClearingsEnd());
        advance(2 * kClearingMessageSeconds);
        EXPECT_EQ(statusMessages(), (std::vector<std::string> { "启动清理缓存", "正在努力清除中...", HistoryViewController::kClearingFailedMessage }));
        EXPECT_EQ(overlay().currentMessage()->kind, sdk::StatusBarOverlay::MessageKind::Error);
        advance(kClearingMessageSeconds);
        EXPECT_EQ(gridItems(*screen).size(), 3u);
        ASSERT_TRUE(store().sqlitewrapper()->executeQueryString(failure.repairStore));
    }

    // Once the store is whole again, clearing works.
    addHistoryRow("c4", "片c4", "10");
    auto screen = appearedHistory();
    ASSERT_EQ(store().getCount(), 1);
    confirmClearing(*screen);
    ASSERT_TRUE(waitForTheClearingsEnd());
    showTheClearingMessages();
    EXPECT_TRUE(hasShown(HistoryViewController::kClearedMessage));
    EXPECT_EQ(store().getCount(), 0);
    EXPECT_FALSE(gridItem(*screen, "c4"));
    // The items of the rows the broken store lost are not the store's any more: they stay.
    EXPECT_EQ(gridItems(*screen).size(), 3u);
}

TEST_F(HistoryClearingTest, AScreenThatGoesWhileItClearsIsLeftAlone)
{
    auto screen = appearedHistory();
    confirmClearing(*screen);
    // Destroying the screen waits for its clearing; what the clearing posts back then finds no screen.
    screen = nullptr;
    EXPECT_EQ(store().getCount(), 0);
    ns::RunLoop::main()->runPending();
    EXPECT_FALSE(hasShown(HistoryViewController::kClearedMessage));
}

} // namespace
