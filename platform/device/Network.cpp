#include "device/Network.h"

#include "foundation/NotificationCenter.h"
#include "foundation/SharedInstance.h"
#include "foundation/Text.h"

#include <atomic>

namespace device {

namespace {

// The switch lives for the process, not in a shared record, so that the HTTP client's network thread may
// read it at any time, across resets for tests too.
std::atomic<NetworkKind> currentKind { NetworkKind::WiFi };

// Registered by every change, so that the next reset for tests puts Wi-Fi back.
struct ChangedKindRecord {
    void putWiFiBack() { currentKind = NetworkKind::WiFi; }
};

// Not reset either: a count that went back to 0 would look like a new loss to those holding a higher one.
std::atomic<std::uint64_t> disconnectionCount { 0 };

} // namespace

NetworkKind Network::kind()
{
    return currentKind.load();
}

void Network::setKind(NetworkKind kind)
{
    ns::SharedInstance<ChangedKindRecord>::get(&ChangedKindRecord::putWiFiBack);
    if (currentKind.exchange(kind) == kind)
        return;
    if (kind == NetworkKind::None)
        ++disconnectionCount;
    ns::NotificationCenter::defaultCenter().postNotificationName(kNetworkDidChangeNotification);
}

std::uint64_t Network::disconnections()
{
    return disconnectionCount.load();
}

std::optional<NetworkKind> Network::kindFromText(std::string_view text)
{
    for (NetworkKind kind : { NetworkKind::None, NetworkKind::WiFi, NetworkKind::Cellular }) {
        if (ns::lowercase(text) == textForKind(kind))
            return kind;
    }
    return std::nullopt;
}

std::string_view Network::textForKind(NetworkKind kind)
{
    switch (kind) {
    case NetworkKind::None:
        return "none";
    case NetworkKind::WiFi:
        return "wifi";
    case NetworkKind::Cellular:
        return "cellular";
    }
    return "none";
}

} // namespace device
