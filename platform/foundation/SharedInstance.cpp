#include "foundation/SharedInstance.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace ns {

namespace {

struct SharedInstanceEntry {
    void (*tearDown)();
    void (*drop)();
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

void shared_instance_detail::registerInstance(void (*tearDown)(), void (*drop)())
{
    SharedInstanceEntries& entries = sharedInstanceEntries();
    std::lock_guard guard(entries.lock);
    // A class reset on its own and made again counts as made now.
    std::erase_if(entries.made, [drop](const SharedInstanceEntry& entry) { return entry.drop == drop; });
    entries.made.push_back(SharedInstanceEntry { tearDown, drop });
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
    for (auto entry = made.rbegin(); entry != made.rend(); ++entry)
        entry->tearDown();
    for (auto entry = made.rbegin(); entry != made.rend(); ++entry)
        entry->drop();
}

void endSharedInstances(const std::function<void()>& between)
{
    SharedInstanceEntries& entries = sharedInstanceEntries();
    // Rounds until no tear-down is left: one of them, or what runs between them, may make an instance.
    for (;;) {
        std::vector<SharedInstanceEntry> made;
        {
            std::lock_guard guard(entries.lock);
            made.swap(entries.made);
        }
        if (made.empty())
            return;
        for (auto entry = made.rbegin(); entry != made.rend(); ++entry) {
            entry->tearDown();
            if (between)
                between();
        }
    }
}

} // namespace ns
