/*
 * Runs a history clearing on a named background thread. clear() reads the play-history rows,
 * deletes them, reads the store again to confirm, collects the deleted keys and empties the URL
 * cache. The outcome is then posted to the main run loop for the completion. The show helpers and
 * finishForGrid drive the shared status-bar overlay around this, and finishForGrid removes the
 * cleared keys from a launcher grid only after a successful clearing.
 */
#include "catalogue/PlayHistoryClearing.h"

#include "catalogue/PlayHistoryGrid.h"
#include "foundation/RunLoop.h"
#include "foundation/Thread.h"
#include "framework/URLCache.h"
#include "sdk/StatusBarOverlay.h"
#include "storage/DBPlayerObjectHistoryStat.h"
#include "storage/SQLiteResultRow.h"
#include "storage/SQLiteResultSet.h"

#include <algorithm>
#include <optional>
#include <set>
#include <utility>

namespace {

constexpr double kStatusMessageSeconds = 2;

// What tells one stored row from another: its key (a row may have none) and when it was written.
using HistoryRowStamp = std::pair<std::optional<std::string>, std::optional<std::string>>;

HistoryRowStamp historyRowStamp(const SQLiteResultRow& row)
{
    return { row.textValueAtColumnWithName("assetkey", std::nullopt), row.textValueAtColumnWithName("createdate", std::nullopt) };
}

} // namespace

PlayHistoryClearing::PlayHistoryClearing() = default;

PlayHistoryClearing::~PlayHistoryClearing() = default;

void PlayHistoryClearing::start(Completion completion)
{
    // Threads already finished are dropped here, before the new one is added.
    std::erase_if(m_threads, [](const ns::Ref<ns::Thread>& thread) { return thread->isFinished(); });
    // The thread captures only the completion, not this object, so its work needs nothing from the
    // owner.
    auto thread = ns::alloc<ns::Thread>()->initWithBlock([completion] {
        Outcome outcome = clear();
        ns::RunLoop::main()->post([completion, outcome = std::move(outcome)] { completion(outcome); });
    });
    thread->setName("history clearing");
    if (!thread->start()) {
        // No thread started, so the completion runs at once on the caller's thread with an empty,
        // failed outcome.
        completion(Outcome {});
        return;
    }
    m_threads.push_back(thread);
}

PlayHistoryClearing::Outcome PlayHistoryClearing::clear()
{
    auto& store = DBPlayerObjectHistoryStat::instance();
    Outcome outcome;
    // An unreadable store deletes nothing and leaves the outcome failed with no keys. The URL
    // cache is still emptied below.
    if (const auto rows = store.getStat()) {
        store.delStat();
        // The clearing worked when no row it read is still there (a row the main thread writes meanwhile is
        // another row: it has a newer date, or a key the reading did not see).
        std::set<HistoryRowStamp> kept;
        const auto remaining = store.getStat();
        if (remaining) {
            for (const auto& row : *remaining)
                kept.insert(historyRowStamp(*row));
        }
        // A failed re-read also counts as failure. Otherwise a row fails the clearing only when
        // its exact key and date pair is read again. For example, with (k1, d1) read first, a
        // re-read holding only (k1, d2) succeeds, while one holding (k1, d1) fails.
        outcome.succeeded = remaining && std::none_of(rows->begin(), rows->end(),
            [&kept](const ns::Ref<SQLiteResultRow>& row) { return kept.contains(historyRowStamp(*row)); });
        for (const auto& row : *rows)
            outcome.clearedKeys.push_back(row->textValueAtColumnWithName("assetkey", std::string()).value_or(std::string()));
    }
    fw::URLCache::sharedCache().removeAll(true);
    return outcome;
}

void PlayHistoryClearing::showStarted(const ns::Ref<sdk::StatusBarOverlayDelegate>& delegate)
{
    auto& overlay = sdk::StatusBarOverlay::sharedInstance();
    overlay.animation = 2;
    overlay.detailViewMode = 0;
    overlay.setDelegate(delegate);
    overlay.setProgress(0);
    overlay.postMessage("启动清理缓存", kStatusMessageSeconds, true);
}

void PlayHistoryClearing::showUnderWay()
{
    auto& overlay = sdk::StatusBarOverlay::sharedInstance();
    overlay.animation = 1;
    overlay.postMessage("正在努力清除中...", kStatusMessageSeconds, true);
    overlay.setProgress(0.5);
}

void PlayHistoryClearing::finishForGrid(const Outcome& outcome, fw::LauncherView* grid, std::string_view itemURLPrefix)
{
    auto& overlay = sdk::StatusBarOverlay::sharedInstance();
    overlay.animation = 1;
    // A failure leaves the grid untouched and the progress where it was.
    if (!outcome.succeeded) {
        overlay.postErrorMessage(kClearingFailedMessage, kStatusMessageSeconds, true);
        return;
    }
    // A null grid only skips the removal; the finish message and full progress still show.
    if (grid)
        PlayHistoryGrid::dropItems(*grid, itemURLPrefix, outcome.clearedKeys);
    overlay.postFinishMessage(kClearedMessage, kStatusMessageSeconds, true);
    overlay.setProgress(1.0);
}
