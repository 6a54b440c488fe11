#pragma once
// The twin of NetworkChecker kept for the user-chosen kinds of network (DeviceMoniterEx). It differs in
// three points: its flags read 0 until the first callback (state 0, no network, where NetworkChecker
// assumes Wi-Fi), its reachability callback posts kNotificationNetworkStateUpdateEx, which it observes in
// place of kNotificationNetworkStateUpdate, and its state operation is getNetworkStateEx. A successful read
// still posts kNotificationNetworkStateNotify with the twin as object, so the scheduler reacts to it too.
//
// Threads: as NetworkChecker.

#include "foundation/Object.h"

#include <atomic>
#include <cstdint>

namespace ns {
class Notification;
}
namespace sys {
class Reachability;
}

// Posted by the twin's reachability callback (no object).
inline constexpr const char* kNotificationNetworkStateUpdateEx = "NetworkState_UpdateEx";

class NetworkCheckerEx : public ns::Object {
public:
    NetworkCheckerEx() = default;
    ~NetworkCheckerEx() override;

    ns::Ref<NetworkCheckerEx> initWithSupportNetwork(std::uint32_t supportNetwork);

    void networkStateUpdate(const ns::Notification* notification);
    bool isNetworkConnect() const;
    void updateSupportNetwork(std::uint32_t supportNetwork);
    // The state code of the last flags read, by NetworkChecker::networkStateForFlags.
    std::int32_t getNetworkStateEx() const;

    std::uint32_t supportNetwork() const { return m_supportNetwork.load(); }
    std::uint32_t networkFlag() const { return m_networkFlag.load(); }
    ns::Ref<sys::Reachability> reachabilityRef() const { return m_reachabilityRef; }

private:
    std::atomic<std::uint32_t> m_supportNetwork { 0 };
    std::atomic<std::uint32_t> m_networkFlag { 0 };
    ns::Ref<sys::Reachability> m_reachabilityRef; // set by init, then unchanged
};
