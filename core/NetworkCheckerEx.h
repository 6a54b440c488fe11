#pragma once
// The twin of NetworkChecker kept for the user-chosen kinds of network (DeviceMoniterEx). It differs in
// three points: its flags read 0 until the first callback (state 0, no network, where NetworkChecker
// assumes Wi-Fi), its reachability callback posts kNotificationNetworkStateUpdateEx, which it observes in
// place of kNotificationNetworkStateUpdate, and its state operation is getNetworkStateEx. A successful read
// still posts notice::kNetworkStateNotify with the twin as object, so the scheduler reacts to it too.
//
// Threads: as NetworkCheckerBase.

#include "core/NetworkCheckerBase.h"

#include <cstdint>

// Posted by the twin's reachability callback (no object).
inline constexpr const char* kNotificationNetworkStateUpdateEx = "NetworkState_UpdateEx";

class NetworkCheckerEx : public NetworkCheckerBase {
public:
    // The flags assumed until the first callback: nothing reachable.
    static constexpr std::uint32_t kPresetFlags = 0;

    NetworkCheckerEx();

    ns::Ref<NetworkCheckerEx> initWithSupportNetwork(std::uint32_t supportNetwork);

    // The state code of the last flags read, by networkStateForFlags.
    std::int32_t getNetworkStateEx() const { return networkState(); }
};
