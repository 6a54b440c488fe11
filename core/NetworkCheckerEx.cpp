#include "core/NetworkCheckerEx.h"

#include "core/NetworkChecker.h"
#include "device/Settings.h"
#include "foundation/Notification.h"
#include "foundation/NotificationCenter.h"
#include "foundation/RunLoop.h"
#include "system/Reachability.h"

namespace {

constexpr const char* kReachabilityHostSetting = "ReachabilityHost";

} // namespace

NetworkCheckerEx::~NetworkCheckerEx()
{
    ns::NotificationCenter::defaultCenter().removeObserver(this);
}

ns::Ref<NetworkCheckerEx> NetworkCheckerEx::initWithSupportNetwork(std::uint32_t supportNetwork)
{
    auto me = self<NetworkCheckerEx>();
    m_supportNetwork = supportNetwork;
    m_networkFlag = 0;
    m_reachabilityRef = sys::Reachability::reachabilityWithHostName(device::Settings::shared().text(kReachabilityHostSetting));
    if (m_reachabilityRef
        && m_reachabilityRef->setCallback(
            [](std::uint32_t) { ns::NotificationCenter::defaultCenter().postNotificationName(kNotificationNetworkStateUpdateEx); })) {
        m_reachabilityRef->scheduleWithRunLoop(*ns::RunLoop::current());
        ns::NotificationCenter::defaultCenter().addObserver(
            me,
            [weak = ns::Weak<NetworkCheckerEx>(me)](const ns::Notification& notification) {
                if (auto checker = weak.lock())
                    checker->networkStateUpdate(&notification);
            },
            kNotificationNetworkStateUpdateEx);
    }
    return me;
}

void NetworkCheckerEx::networkStateUpdate(const ns::Notification*)
{
    if (!m_reachabilityRef)
        return;
    std::uint32_t flags = 0;
    if (!m_reachabilityRef->getFlags(flags))
        return;
    m_networkFlag = flags;
    ns::NotificationCenter::defaultCenter().postNotificationName(kNotificationNetworkStateNotify, ns::Value(self<NetworkCheckerEx>()));
}

bool NetworkCheckerEx::isNetworkConnect() const
{
    return (supportNetwork() & static_cast<std::uint32_t>(getNetworkStateEx())) != 0;
}

void NetworkCheckerEx::updateSupportNetwork(std::uint32_t supportNetwork)
{
    m_supportNetwork = supportNetwork;
    networkStateUpdate(nullptr);
}

std::int32_t NetworkCheckerEx::getNetworkStateEx() const
{
    return NetworkChecker::networkStateForFlags(networkFlag());
}
