/*
 * Reads the simulated network kind: anything but None counts as available, and only WiFi counts as
 * Wi-Fi.
 */
#include "system/DeviceReachability.h"

#include "device/Network.h"

namespace sys {

bool DeviceReachability::isNetworkAvailable()
{
    return device::Network::kind() != device::NetworkKind::None;
}

bool DeviceReachability::isWiFiActive()
{
    return device::Network::kind() == device::NetworkKind::WiFi;
}

} // namespace sys
