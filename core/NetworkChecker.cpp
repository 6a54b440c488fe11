#include "core/NetworkChecker.h"

#include "device/Settings.h"
#include "foundation/Notification.h"
#include "foundation/NotificationCenter.h"
#include "foundation/RunLoop.h"
#include "system/Reachability.h"

namespace {

constexpr const char* kReachabilityHostSetting = "ReachabilityHost";

} // namespace

NetworkChecker::~NetworkChecker()
{
    ns::NotificationCenter::defaultCenter().removeObserver(this);
}

std::int32_t NetworkChecker::networkStateForFlags(std::uint32_t flags)
{
    using sys::Reachability;
    // Reachable only after a connection is set up counts as no network.
    if ((flags & (Reachability::kReachable | Reachability::kConnectionRequired)) != Reachability::kReachable)
        return kNetworkStateNone;
    return (flags & Reachability::kIsWWAN) ? kNetworkStateCellular : kNetworkStateWiFi;
}

ns::Ref<NetworkChecker> NetworkChecker::initWithSupportNetwork(std::uint32_t supportNetwork)
{
    auto me = self<NetworkChecker>();
    m_supportNetwork = supportNetwork;
    m_networkFlag = kPresetFlags;
    m_reachabilityRef = sys::Reachability::reachabilityWithHostName(device::Settings::shared().text(kReachabilityHostSetting));
    // The callback only announces; whoever observes the announcement reads the flags again.
    if (m_reachabilityRef
        && m_reachabilityRef->setCallback(
            [](std::uint32_t) { ns::NotificationCenter::defaultCenter().postNotificationName(kNotificationNetworkStateUpdate); })) {
        m_reachabilityRef->scheduleWithRunLoop(*ns::RunLoop::current());
        ns::NotificationCenter::defaultCenter().addObserver(
            me,
            [weak = ns::Weak<NetworkChecker>(me)](const ns::Notification& notification) {
                if (auto checker = weak.lock())
                    checker->networkStateUpdate(&notification);
            },
            kNotificationNetworkStateUpdate);
    }
    return me;
}

void NetworkChecker::networkStateUpdate(const ns::Notification*)
{
    if (!m_reachabilityRef)
        return;
    std::uint32_t flags = 0;
    if (!m_reachabilityRef->getFlags(flags))
        return;
    m_networkFlag = flags;
    ns::NotificationCenter::defaultCenter().postNotificationName(kNotificationNetworkStateNotify, ns::Value(self<NetworkChecker>()));
}

bool NetworkChecker::isNetworkConnect() const
{
    return (supportNetwork() & static_cast<std::uint32_t>(getNetworkState())) != 0;
}

void NetworkChecker::updateSupportNetwork(std::uint32_t supportNetwork)
{
    m_supportNetwork = supportNetwork;
    networkStateUpdate(nullptr);
}

std::int32_t NetworkChecker::getNetworkState() const
{
    return networkStateForFlags(networkFlag());
}
