#pragma once
// The network checker of the system (DeviceMoniter): watches the probe host as NetworkCheckerBase says. Its
// reachability callback posts kNotificationNetworkStateUpdate, which it observes. Until the first callback
// its flags read 0x2 (reachable, not cellular), so the state is 1: the system behaves as if Wi-Fi were
// present. The same holds for the life of a checker whose reachability could not be set up.
//
// Threads: as NetworkCheckerBase.

#include "core/NetworkCheckerBase.h"

#include <cstdint>

// Posted by the reachability callback (no object).
inline constexpr const char* kNotificationNetworkStateUpdate = "NetworkState_Update";

class NetworkChecker : public NetworkCheckerBase {
public:
    // The flags assumed until the first callback: reachable, not cellular.
    static constexpr std::uint32_t kPresetFlags = 0x2;

    NetworkChecker();

    // Stores the mask, makes the reachability of the probe host and, when it could be made and took the
    // callback, schedules it on the current thread's loop and observes kNotificationNetworkStateUpdate. The
    // flags are not read here.
    ns::Ref<NetworkChecker> initWithSupportNetwork(std::uint32_t supportNetwork);

    // The state code of the last flags read.
    std::int32_t getNetworkState() const { return networkState(); }
};
