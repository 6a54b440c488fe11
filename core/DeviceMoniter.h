#pragma once
// The device-state singleton: owns the network checker of the system (all kinds of network allowed) and
// tells the device's model.
//
// getNetworkState answers whether a usable network of an allowed kind is present (NO without a checker);
// despite its name it is not the state code. platform is the model identifier of the simulated phone (the
// setting "DeviceModelIdentifier"); platformString its display name.
//
// Threads: getInstance and the readers on any thread; registerNetworkChecker and unregisterNetworkChecker
// on the main thread (the checker's reachability is scheduled on the calling thread's loop).

#include "core/NetworkCheckerHolder.h"
#include "foundation/Object.h"

#include <cstdint>
#include <string>

class NetworkChecker;

class DeviceMoniter : public ns::Object {
public:
    // Both Wi-Fi and cellular networks are allowed.
    static constexpr std::uint32_t kSupportNetwork = 3;

    DeviceMoniter() = default;

    // The one instance, made on the first call; it lives for the process (a shared instance: after a reset for
    // tests the next one has no checker).
    static DeviceMoniter& getInstance();

    ns::Ref<DeviceMoniter> init();

    // Makes the checker with the mask 3 and keeps it (replacing any earlier one).
    void registerNetworkChecker();
    // The checker's isNetworkConnect; NO without a checker.
    bool getNetworkState() const;
    // Releases and forgets the checker.
    void unregisterNetworkChecker();
    // The model identifier, e.g. "iPhone3,1".
    std::string platform() const;
    // The display name of the model identifier; an identifier outside the known ones answers itself.
    std::string platformString() const;

    ns::Ref<NetworkChecker> networkChecker() const;

private:
    NetworkCheckerHolder<NetworkChecker> m_networkChecker;
};
