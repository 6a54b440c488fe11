#pragma once
// Layer transactions: a block of layer changes between begin and commit with a duration, a switch that
// turns the layers' implicit animations off, and a completion. The changes take effect at once; the
// completion runs through the main run loop the duration in clock seconds after the commit (never inside
// it). Each committed transaction is recorded (the last 64). Open blocks and record are a shared record,
// which a reset for tests drops. Main thread only.

#include <functional>
#include <vector>

namespace ui {

struct TransactionRecord {
    double animationDuration = 0;
    bool disableActions = false;
};

class Transaction {
public:
    static constexpr double kDefaultDuration = 0.25;

    // Blocks nest; each commit closes the innermost one.
    static void begin();
    static void commit();
    // Settings of the innermost open block; outside a block the setters do nothing and the getters answer
    // the defaults.
    static void setAnimationDuration(double duration);
    static double animationDuration();
    static void setDisableActions(bool disable);
    static bool disableActions();
    static void setCompletionBlock(std::function<void()> completion);

    // The latest committed transactions, oldest first.
    static std::vector<TransactionRecord> history();
};

} // namespace ui
