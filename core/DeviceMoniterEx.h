#pragma once
// The twin of DeviceMoniter for user-chosen kinds of network and the device's orientation. The allowed
// kinds are kept in the user defaults under "SupportNetwork" (1, Wi-Fi only, when absent); the checker is a
// NetworkCheckerEx. From init on it has the device generate orientation notifications and keeps the last
// interface orientation (portrait, upside down, landscape left or right: 1 to 4; face up, face down and
// unknown leave it as it was; 0 until the first change). Destroying it ends the notifications it began.
//
// Threads: getInstance and the readers on any thread; registerNetworkChecker, unregisterNetworkChecker and
// updateSupportNetwork on the main thread; onDeviceOrientationChange on the thread that turned the device.

#include "core/NetworkCheckerHolder.h"
#include "foundation/Object.h"

#include <atomic>
#include <cstdint>

class NetworkCheckerEx;

class DeviceMoniterEx : public ns::Object {
public:
    static constexpr const char* kSupportNetworkKey = "SupportNetwork";
    // The mask stored when the user defaults have none: Wi-Fi only.
    static constexpr std::int64_t kDefaultSupportNetwork = 1;

    DeviceMoniterEx() = default;
    ~DeviceMoniterEx() override;

    // The one instance, made on the first call; it lives for the process (a shared instance: a reset for tests
    // drops it, and the old one ends its orientation notifications).
    static DeviceMoniterEx& getInstance();

    // Begins the device's orientation notifications and observes them.
    ns::Ref<DeviceMoniterEx> init();

    // Reads the mask from "SupportNetwork" (storing 1 first when absent) and makes the checker with it.
    void registerNetworkChecker();
    // The checker's isNetworkConnect; NO without a checker.
    bool getNetworkState() const;
    void unregisterNetworkChecker();
    // Without a checker nothing happens; otherwise stores the mask under "SupportNetwork" and hands it to
    // the checker, which reads the flags again and announces.
    void updateSupportNetwork(std::uint32_t supportNetwork);
    // Keeps the device's orientation when it is 1 to 4.
    void onDeviceOrientationChange();
    std::int64_t getUIInterfaceOrientation() const { return m_interfaceOrientation.load(); }

    ns::Ref<NetworkCheckerEx> networkChecker() const;

private:
    NetworkCheckerHolder<NetworkCheckerEx> m_networkChecker;
    std::atomic<std::int64_t> m_interfaceOrientation { 0 };
    bool m_generatingOrientation = false; // set by init; read by the destructor
};
