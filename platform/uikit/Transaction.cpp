/*
 * Keeps a stack of open transaction blocks and a bounded history in one shared state. begin pushes
 * a block with the default settings, and the setters and getters reach only the innermost block.
 * commit pops that block, records its settings and schedules its completion on the main run loop
 * after its duration.
 */
#include "uikit/Transaction.h"

#include "foundation/RunLoop.h"
#include "foundation/SharedInstance.h"

#include <algorithm>
#include <deque>

namespace ui {

namespace {

// The history keeps at most this many records; older ones are dropped from the front.
constexpr std::size_t kHistoryLength = 64;

struct Block {
    // A new block starts with the default duration and with actions enabled.
    TransactionRecord record { Transaction::kDefaultDuration, false };
    std::function<void()> completion;
};

// A shared record. Main thread only, like every layer change.
struct TransactionState {
    std::vector<Block> open;
    std::deque<TransactionRecord> history;
};

TransactionState& state()
{
    return ns::SharedInstance<TransactionState>::get();
}

} // namespace

void Transaction::begin()
{
    state().open.emplace_back();
}

void Transaction::commit()
{
    TransactionState& transactions = state();
    // A commit without a matching begin is ignored.
    if (transactions.open.empty())
        return;
    Block block = std::move(transactions.open.back());
    transactions.open.pop_back();
    transactions.history.push_back(block.record);
    if (transactions.history.size() > kHistoryLength)
        transactions.history.pop_front();
    if (block.completion)
        ns::RunLoop::main()->postAfter(std::max(0.0, block.record.animationDuration), std::move(block.completion));
}

void Transaction::setAnimationDuration(double duration)
{
    if (!state().open.empty())
        state().open.back().record.animationDuration = duration;
}

double Transaction::animationDuration()
{
    return state().open.empty() ? kDefaultDuration : state().open.back().record.animationDuration;
}

void Transaction::setDisableActions(bool disable)
{
    if (!state().open.empty())
        state().open.back().record.disableActions = disable;
}

bool Transaction::disableActions()
{
    return !state().open.empty() && state().open.back().record.disableActions;
}

void Transaction::setCompletionBlock(std::function<void()> completion)
{
    if (!state().open.empty())
        state().open.back().completion = std::move(completion);
}

std::vector<TransactionRecord> Transaction::history()
{
    return { state().history.begin(), state().history.end() };
}

} // namespace ui
