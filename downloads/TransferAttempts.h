#pragma once
// What the download engine keeps of each queued item's transfers: whether a transfer is under way or about
// to start, the failed attempts in a row without progress and when the next may start, the item's turn among
// the waiting ones, and the redirects followed since its last start or resume.
//
// A failed attempt gives its place back: the item waits behind the items already waiting (it takes the next
// turn) and is tried again no sooner than 3, 6, 12, 24 s later; the fifth failure in a row without progress
// exhausts it. A start gives the next turn too, so that promotion follows the queue list's order.
//
// An entry belongs to one record, held weakly: a record seen for the first time, or a new record where a gone
// one was, gets a fresh entry with the next turn.
//
// Threads: any thread. The bookkeeping has a lock of its own, which no member holds while calling out; the
// engine takes it inside the list store's lock, never around it, and holds the list store's lock where a
// decision reads an item's state and its bookkeeping together.

#include "foundation/Object.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <vector>

class AppUpdateInfo;

class TransferAttempts : public ns::Object {
public:
    using ItemList = std::vector<ns::Ref<AppUpdateInfo>>;

    static constexpr double kRetryBaseDelaySeconds = 3;
    static constexpr int kMaximumFailures = 5;
    // Redirects followed for one item before it is given up.
    static constexpr int kMaximumRedirects = 5;

    // New bookkeeping for an item that starts anew: no failures, no redirects, the next turn.
    void restart(const ns::Ref<AppUpdateInfo>& item);
    // Forgets the item, and every item but the queued ones.
    void forget(const ns::Ref<AppUpdateInfo>& item);
    void forgetAllExcept(const ItemList& queued);

    // Whether a transfer of the item is under way or about to start (the main thread starts it).
    bool isTransferring(const ns::Ref<AppUpdateInfo>& item);
    void setTransferring(const ns::Ref<AppUpdateInfo>& item, bool transferring);

    // Clears the failures and the retry delay: the user resumed the item, or the network came back.
    void forgiveFailures(const ns::Ref<AppUpdateInfo>& item);
    void forgetRedirects(const ns::Ref<AppUpdateInfo>& item);
    // Counts a redirect; answers YES when it is one too many.
    [[nodiscard]] bool countRedirect(const ns::Ref<AppUpdateInfo>& item);
    // Counts a failed attempt (progress first clears the count; an attempt that does not count adds nothing)
    // and sets the delay before the next one; answers YES when the item has failed too often.
    [[nodiscard]] bool countFailure(const ns::Ref<AppUpdateInfo>& item, bool progressed, bool counts);
    // Puts the item behind the ones already waiting.
    void takeNextTurn(const ns::Ref<AppUpdateInfo>& item);

    // The waiting items (state 3) of the queue list whose retry delay has passed at `now` (monotonic clock),
    // lowest turn first.
    ItemList dueInTurnOrder(const ItemList& queued, double now);

private:
    struct Attempt {
        ns::Weak<AppUpdateInfo> item;
        bool transferring = false;
        int failures = 0;
        double retryNotBefore = 0;
        std::uint64_t turn = 0;
        int redirects = 0;
    };

    // The item's entry, made (with the next turn) when it has none. With m_lock held.
    Attempt& entryFor(const ns::Ref<AppUpdateInfo>& item);

    std::mutex m_lock; // guards the entries and the last turn
    std::map<const AppUpdateInfo*, Attempt> m_attempts;
    std::uint64_t m_lastTurn = 0;
};
