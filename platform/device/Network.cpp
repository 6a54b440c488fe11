#include "device/Network.h"

#include "foundation/NotificationCenter.h"
#include "foundation/Text.h"

#include <atomic>

namespace device {

namespace {

std::atomic<NetworkKind> g_kind { NetworkKind::WiFi };

} // namespace

NetworkKind Network::kind()
{
    return g_kind.load();
}

void Network::setKind(NetworkKind kind)
{
    if (g_kind.exchange(kind) != kind)
        ns::NotificationCenter::defaultCenter().postNotificationName(kNetworkDidChangeNotification);
}

void Network::resetForTesting()
{
    g_kind.store(NetworkKind::WiFi);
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
