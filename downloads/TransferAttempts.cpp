/*
 * Keeps per-record transfer bookkeeping in a map keyed by the record's address and guarded by
 * m_lock. entryFor, called only with the lock held, makes or renews an entry. Each public member
 * locks, adjusts one entry and unlocks. dueInTurnOrder sorts only after releasing the lock.
 */
#include "downloads/TransferAttempts.h"

#include "foundation/Clock.h"
#include "models/AppUpdateInfo.h"
#include "models/DownloadItemState.h"

#include <algorithm>
#include <cmath>
#include <utility>

TransferAttempts::Attempt& TransferAttempts::entryFor(const ns::Ref<AppUpdateInfo>& item)
{
    auto [entry, made] = m_attempts.try_emplace(item.get());
    // A new record can take a destroyed one's address; the weak pointer no longer matching detects
    // that, and the stale entry is replaced with a fresh one with the next turn.
    if (made || entry->second.item.lock() != item)
        entry->second = Attempt { .item = item, .turn = ++m_lastTurn };
    return entry->second;
}

void TransferAttempts::restart(const ns::Ref<AppUpdateInfo>& item)
{
    std::lock_guard guard(m_lock);
    // Erasing first forces a fresh entry, so the failures, redirects and transferring flag reset
    // and the item gets a new turn.
    m_attempts.erase(item.get());
    entryFor(item);
}

void TransferAttempts::forget(const ns::Ref<AppUpdateInfo>& item)
{
    std::lock_guard guard(m_lock);
    m_attempts.erase(item.get());
}

void TransferAttempts::forgetAllExcept(const ItemList& queued)
{
    std::lock_guard guard(m_lock);
    std::erase_if(m_attempts, [&](const auto& entry) {
        const auto item = entry.second.item.lock();
        // Entries whose record is gone or no longer queued are dropped.
        return !item || std::find(queued.begin(), queued.end(), item) == queued.end();
    });
}

bool TransferAttempts::isTransferring(const ns::Ref<AppUpdateInfo>& item)
{
    std::lock_guard guard(m_lock);
    return entryFor(item).transferring;
}

void TransferAttempts::setTransferring(const ns::Ref<AppUpdateInfo>& item, bool transferring)
{
    std::lock_guard guard(m_lock);
    entryFor(item).transferring = transferring;
}

void TransferAttempts::forgiveFailures(const ns::Ref<AppUpdateInfo>& item)
{
    std::lock_guard guard(m_lock);
    Attempt& attempt = entryFor(item);
    attempt.failures = 0;
    attempt.retryNotBefore = 0;
}

void TransferAttempts::forgetRedirects(const ns::Ref<AppUpdateInfo>& item)
{
    std::lock_guard guard(m_lock);
    entryFor(item).redirects = 0;
}

bool TransferAttempts::countRedirect(const ns::Ref<AppUpdateInfo>& item)
{
    std::lock_guard guard(m_lock);
    // With the maximum of 5, the sixth redirect answers true.
    return ++entryFor(item).redirects > kMaximumRedirects;
}

bool TransferAttempts::countFailure(const ns::Ref<AppUpdateInfo>& item, bool progressed, bool counts)
{
    std::lock_guard guard(m_lock);
    Attempt& attempt = entryFor(item);
    if (progressed)
        attempt.failures = 0;
    if (counts)
        ++attempt.failures;
    // ldexp gives 2 to the power of the exponent, so failures 1 to 4 wait 3, 6, 12 and 24 s. Zero
    // failures, after progress with an attempt that does not count, clamp the exponent to 0 and
    // wait 3 s.
    const int exponent = std::max(attempt.failures - 1, 0);
    attempt.retryNotBefore = ns::Clock::monotonicNow() + kRetryBaseDelaySeconds * std::ldexp(1.0, exponent);
    return attempt.failures >= kMaximumFailures;
}

void TransferAttempts::takeNextTurn(const ns::Ref<AppUpdateInfo>& item)
{
    std::lock_guard guard(m_lock);
    Attempt& attempt = entryFor(item);
    attempt.turn = ++m_lastTurn;
}

TransferAttempts::ItemList TransferAttempts::dueInTurnOrder(const ItemList& queued, double now)
{
    std::vector<std::pair<std::uint64_t, ns::Ref<AppUpdateInfo>>> due;
    {
        std::lock_guard guard(m_lock);
        for (const auto& item : queued) {
            const Attempt& attempt = entryFor(item);
            // entryFor also gives queued items seen for the first time their turns, in list order.
            if (item->state() == DownloadItemStateWaiting && now >= attempt.retryNotBefore)
                due.emplace_back(attempt.turn, item);
        }
    }
    // m_lastTurn only increases, so no two entries share a turn and the order is fully determined.
    std::sort(due.begin(), due.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    ItemList items;
    for (auto& [turn, item] : due)
        items.push_back(std::move(item));
    return items;
}
