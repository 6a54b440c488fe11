#pragma once
// The simulated phone's network: Wi-Fi (the default), a cellular network, or none. The console and tests
// switch it; reachability and the device reachability helper read it. A change posts
// kNetworkDidChangeNotification (no object) on the default notification centre, on the thread that made it.
// The kind lives for the process, so that any thread may read it at any time; a reset for tests
// (ns::resetSharedInstancesForTesting) puts Wi-Fi back, without a notification. Any thread.
//
// The platform's HTTP client reads the switch too: with no network it fails new transfers and ends
// running ones, as a phone does, whatever their address.

#include <cstdint>
#include <optional>
#include <string_view>

namespace device {

enum class NetworkKind { None, WiFi, Cellular };

class Network {
public:
    static constexpr const char* kNetworkDidChangeNotification = "device.NetworkDidChange";

    static NetworkKind kind();
    // Posts the change notification when the kind differs from the current one.
    static void setKind(NetworkKind kind);
    // How often the phone has lost its network (a switch to none) since the process started. It only
    // grows (a reset for tests keeps it), so whoever noted it when a connection began can tell that the
    // connection was lost since, even when the network came back at once.
    static std::uint64_t disconnections();

    // "wifi", "cellular" or "none" (any letter case); nothing for other texts.
    static std::optional<NetworkKind> kindFromText(std::string_view text);
    static std::string_view textForKind(NetworkKind kind);
};

} // namespace device
