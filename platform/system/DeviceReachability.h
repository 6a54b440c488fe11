#pragma once
// The device reachability helper: whether any network is available and whether it is Wi-Fi, read from the
// simulated phone's network. Any thread.

namespace sys {

class DeviceReachability {
public:
    static bool isNetworkAvailable();
    static bool isWiFiActive();
};

} // namespace sys
