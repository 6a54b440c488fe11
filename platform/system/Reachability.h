#pragma once
// Reachability of a host by name, as the platform reports it: a flag word read from the simulated phone's
// network (device::Network), and a callback with the new flags whenever that network changes.
//
// Flags: Wi-Fi gives kReachable (0x2); a cellular network kReachable | kIsWWAN (0x40002); no network 0. The
// simulated phone never needs a connection to be set up first, so kConnectionRequired (0x4) is part of the
// word but never reported.
//
// Host names: every host name resolves except the names under the reserved top-level domain "invalid"
// (for example "probe.invalid"), which no resolver ever answers. For such a host getFlags() fails (answers
// false and leaves the flags alone) and a callback reports 0. That is how callers' "the read failed" paths
// are reached.
//
// The callback: once the object is scheduled on a run loop, the callback is called there once with the
// current flags (read when that call runs), and then for every change of the simulated network
// (device::Network posts kNetworkDidChangeNotification on the thread that changed it) with the flags of the
// new network: never synchronously inside scheduleWithRunLoop or the change. The posted calls hold the object
// weakly; an object released (or unscheduled) before a call runs is not called.
//
// Threads: every member may be called on any thread; the callback runs on the scheduled loop's thread.

#include "foundation/NotificationCenter.h"
#include "foundation/Object.h"

#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace ns {
class RunLoop;
}

namespace sys {

class Reachability : public ns::Object {
    struct Made {};

public:
    static constexpr std::uint32_t kReachable = 0x2;
    static constexpr std::uint32_t kConnectionRequired = 0x4;
    static constexpr std::uint32_t kIsWWAN = 0x40000;
    // The top-level domain whose hosts the simulated phone cannot resolve.
    static constexpr const char* kUnresolvableDomain = "invalid";

    using Callback = std::function<void(std::uint32_t flags)>;

    // The reachability of the named host; null for an empty name.
    static ns::Ref<Reachability> reachabilityWithHostName(std::string_view hostName);

    Reachability(Made, std::string hostName);
    ~Reachability() override;

    const std::string& hostName() const { return m_hostName; }

    // The flags of the current network for this host; false (flags untouched) when the host cannot be
    // resolved.
    [[nodiscard]] bool getFlags(std::uint32_t& flags) const;
    // Sets the callback; an empty one removes it. Always accepted.
    bool setCallback(Callback callback);
    // Delivers the current state once, and network changes from now on, to the loop. False when the object
    // is already scheduled (on this loop or another): one loop at a time.
    bool scheduleWithRunLoop(ns::RunLoop& loop);
    // Stops delivering changes; calls already posted are dropped. False when it was not scheduled on that loop.
    bool unscheduleFromRunLoop(ns::RunLoop& loop);

private:
    bool resolvable() const { return m_resolvable; }
    // The flags the current network gives this host (0 for an unresolvable one).
    std::uint32_t currentFlags() const;
    // On the changing thread: posts the call to the scheduled loop.
    void networkDidChange();
    // Posts a call with the flags (the flags current when it runs, when none are given).
    void postDelivery(ns::RunLoop& loop, std::optional<std::uint32_t> flags, std::uint64_t generation);
    // On the scheduled loop.
    void deliver(std::optional<std::uint32_t> flags, std::uint64_t generation);

    const std::string m_hostName;
    const bool m_resolvable;

    mutable std::mutex m_lock; // guards the members below
    Callback m_callback;
    ns::Weak<ns::RunLoop> m_loop;
    std::uint64_t m_generation = 0; // moves on at every schedule and unschedule; stale calls see a new one
    ns::NotificationCenter::Observation m_observation;
};

} // namespace sys
