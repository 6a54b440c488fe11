#include "foundation/SharedInstance.h"

#include "foundation/ProcessEnd.h"

#include <algorithm>
#include <mutex>
#include <set>
#include <vector>

namespace ns {

namespace {

struct SharedInstanceEntry {
    void (*tearDown)();
    void (*drop)();
    ProcessEndStage stage;
};

// The classes whose instances were made since the last resetSharedInstancesForTesting(), oldest first.
// Never destroyed, like the instances themselves.
struct SharedInstanceEntries {
    std::mutex lock;
    std::vector<SharedInstanceEntry> made; // guarded by lock
};

SharedInstanceEntries& sharedInstanceEntries()
{
    static auto* const entries = new SharedInstanceEntries();
    return *entries;
}

} // namespace

void shared_instance_detail::registerInstance(void (*tearDown)(), void (*drop)(), ProcessEndStage stage)
{
    SharedInstanceEntries& entries = sharedInstanceEntries();
    std::lock_guard guard(entries.lock);
    // A class reset on its own and made again counts as made now.
    std::erase_if(entries.made, [drop](const SharedInstanceEntry& entry) { return entry.drop == drop; });
    entries.made.push_back(SharedInstanceEntry { tearDown, drop, stage });
}

void resetSharedInstancesForTesting()
{
    SharedInstanceEntries& entries = sharedInstanceEntries();
    std::vector<SharedInstanceEntry> made;
    {
        // Taken out whole, so that what the resets make registers anew for the next call.
        std::lock_guard guard(entries.lock);
        made.swap(entries.made);
    }
    for (const ProcessEndStage stage : { ProcessEndStage::WithWork, ProcessEndStage::AfterWork }) {
        for (auto entry = made.rbegin(); entry != made.rend(); ++entry) {
            if (entry->stage == stage)
                entry->tearDown();
        }
    }
    for (auto entry = made.rbegin(); entry != made.rend(); ++entry)
        entry->drop();
    resetProcessEndingForTesting();
}

void endSharedInstances(ProcessEndStage stage, const std::function<void()>& between)
{
    SharedInstanceEntries& entries = sharedInstanceEntries();
    // The entries stay registered, so that a later reset (in tests) still drops the instances. Rounds until every
    // class of the stage has been torn down once: a tear-down, or what runs between them, may make an instance.
    std::set<void (*)()> tornDown;
    for (;;) {
        std::vector<SharedInstanceEntry> made;
        {
            std::lock_guard guard(entries.lock);
            made = entries.made;
        }
        std::erase_if(made, [&tornDown, stage](const SharedInstanceEntry& entry) {
            return entry.stage != stage || tornDown.contains(entry.drop);
        });
        if (made.empty())
            return;
        for (auto entry = made.rbegin(); entry != made.rend(); ++entry) {
            tornDown.insert(entry->drop);
            entry->tearDown();
            if (between)
                between();
        }
    }
}

} // namespace ns
