#pragma once
// What NetworkChecker and its twin NetworkCheckerEx share: they watch the reachability of the probe host
// (the setting "ReachabilityHost") and turn its flag word into the network state the system works with:
// 0 no usable network, 1 Wi-Fi, 2 cellular. The state is then filtered by the kinds of network allowed (a
// mask: 1 Wi-Fi, 2 cellular).
//
// Made on a thread with a run loop (the main thread in the app): the reachability callback is scheduled on
// that thread's loop and posts the checker's update notification there, which the checker observes; it then
// reads the flags again and, when the read succeeds, stores them and posts notice::kNetworkStateNotify
// with itself as object. A failed read changes nothing and posts nothing. Until the first callback the flags
// read the checker's preset word; the same holds for the life of a checker whose reachability could not be
// set up.
//
// Threads: the initialiser, networkStateUpdate and updateSupportNetwork on the thread that owns the checker
// (the main thread); the readers on any thread.

#include "foundation/Object.h"

#include <atomic>
#include <cstdint>

namespace ns {
class Notification;
}
namespace sys {
class Reachability;
}

class NetworkCheckerBase : public ns::Object {
public:
    // Network state codes.
    static constexpr std::int32_t kNetworkStateNone = 0;
    static constexpr std::int32_t kNetworkStateWiFi = 1;
    static constexpr std::int32_t kNetworkStateCellular = 2;
    // Allowed-kind mask bits.
    static constexpr std::uint32_t kSupportWiFi = 1;
    static constexpr std::uint32_t kSupportCellular = 2;

    ~NetworkCheckerBase() override;

    // The state rule: 0 unless the flags say reachable without a connection to set up first
    // ((flags & 0x6) == 0x2); then 2 when the cellular bit 0x40000 is set, else 1.
    static std::int32_t networkStateForFlags(std::uint32_t flags);
    // A new reachability of the probe host the setting "ReachabilityHost" names; null when it cannot be made.
    static ns::Ref<sys::Reachability> probeHostReachability();

    // Reads the flags; on success stores them and posts notice::kNetworkStateNotify. The notification's
    // content is not read (null when called directly).
    void networkStateUpdate(const ns::Notification* notification);
    // Whether the current state is one of the allowed kinds: (mask & state) != 0.
    bool isNetworkConnect() const;
    // Stores the mask, then reads the flags and announces as networkStateUpdate does.
    void updateSupportNetwork(std::uint32_t supportNetwork);

    std::uint32_t supportNetwork() const { return m_supportNetwork.load(); }
    std::uint32_t networkFlag() const { return m_networkFlag.load(); }
    // Null when the reachability could not be made.
    ns::Ref<sys::Reachability> reachabilityRef() const { return m_reachabilityRef; }

protected:
    // The flags assumed until the first callback, and the name the reachability callback posts.
    NetworkCheckerBase(std::uint32_t presetFlags, const char* updateNotification);

    // The initialiser's work: stores the mask and the preset flags, makes the reachability of the probe host
    // and, when it could be made and took the callback, schedules it on the current thread's loop and
    // observes the update notification. The flags are not read here.
    void startWatching(std::uint32_t supportNetwork);
    // The state code of the last flags read.
    std::int32_t networkState() const;

private:
    const std::uint32_t m_presetFlags;
    const char* const m_updateNotification;
    std::atomic<std::uint32_t> m_supportNetwork { 0 };
    std::atomic<std::uint32_t> m_networkFlag;
    ns::Ref<sys::Reachability> m_reachabilityRef; // set by startWatching, then unchanged
};
