/*
 * Shared checker logic: startWatching ties the probe-host reachability callback to the checker's
 * update notification. networkStateUpdate then refreshes the atomic flags and announces them. The
 * readers derive the state and the connection answer from the flags and the mask. Before
 * startWatching, or without a reachability, the readers see the preset flags.
 */
#include "core/NetworkCheckerBase.h"

#include "device/Settings.h"
#include "foundation/Notification.h"
#include "foundation/NotificationCenter.h"
#include "foundation/ObserveNotification.h"
#include "foundation/RunLoop.h"
#include "models/Notices.h"
#include "system/Reachability.h"

NetworkCheckerBase::NetworkCheckerBase(std::uint32_t presetFlags, const char* updateNotification)
    : m_presetFlags(presetFlags), m_updateNotification(updateNotification), m_networkFlag(presetFlags)
{
}

NetworkCheckerBase::~NetworkCheckerBase()
{
    // Removes from the default center the observations registered with this checker as observer.
    ns::NotificationCenter::defaultCenter().removeObserver(this);
}

std::int32_t NetworkCheckerBase::networkStateForFlags(std::uint32_t flags)
{
    using sys::Reachability;
    // Reachable only after a connection is set up counts as no network.
    if ((flags & (Reachability::kReachable | Reachability::kConnectionRequired)) != Reachability::kReachable)
        return kNetworkStateNone;
    // Past the check above, 0x40002 gives 2 (cellular) and 0x2 gives 1 (Wi-Fi).
    return (flags & Reachability::kIsWWAN) ? kNetworkStateCellular : kNetworkStateWiFi;
}

ns::Ref<sys::Reachability> NetworkCheckerBase::probeHostReachability()
{
    return sys::Reachability::reachabilityWithHostName(device::Settings::shared().text("ReachabilityHost"));
}

void NetworkCheckerBase::startWatching(std::uint32_t supportNetwork)
{
    auto me = self<NetworkCheckerBase>();
    m_supportNetwork = supportNetwork;
    // A repeated start falls back to the preset flags until the next successful read.
    m_networkFlag = m_presetFlags;
    m_reachabilityRef = probeHostReachability();
    // The callback only announces; whoever observes the announcement reads the flags again.
    if (m_reachabilityRef
        && m_reachabilityRef->setCallback([name = m_updateNotification](std::uint32_t) {
               // The flags the callback receives are ignored. It captures only the name, so it
               // keeps no reference to the checker.
               ns::NotificationCenter::defaultCenter().postNotificationName(name);
           })) {
        // Callbacks, and thus flag updates, then arrive on this thread's loop.
        m_reachabilityRef->scheduleWithRunLoop(*ns::RunLoop::current());
        ns::observeNotification(me, m_updateNotification,
            [](NetworkCheckerBase& checker, const ns::Notification& notification) { checker.networkStateUpdate(&notification); });
    }
}

void NetworkCheckerBase::networkStateUpdate(const ns::Notification*)
{
    if (!m_reachabilityRef)
        return;
    std::uint32_t flags = 0;
    // On a failed read, the last stored flags stay in force.
    if (!m_reachabilityRef->getFlags(flags))
        return;
    m_networkFlag = flags;
    // The checker is the object, so observers can tell the system checker from its twin.
    ns::postNotice(notice::kNetworkStateNotify, self<NetworkCheckerBase>());
}

bool NetworkCheckerBase::isNetworkConnect() const
{
    // Example: flags 0x40002 give state 2; mask 1 gives 1&2=0, not connected; mask 3 gives
    // connected. State 0 never matches.
    return (supportNetwork() & static_cast<std::uint32_t>(networkState())) != 0;
}

void NetworkCheckerBase::updateSupportNetwork(std::uint32_t supportNetwork)
{
    m_supportNetwork = supportNetwork;
    // The mask is stored even when no reachability exists or the read fails; then nothing is
    // posted.
    networkStateUpdate(nullptr);
}

std::int32_t NetworkCheckerBase::networkState() const
{
    return networkStateForFlags(networkFlag());
}
