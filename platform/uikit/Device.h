#pragma once
// The phone itself as the interface kit sees it: its facts (system version and name, model, name, idiom,
// the "hw.machine" model id, the identifier for this vendor), the monitoring switches it keeps, its
// physical orientation and the orientation notifications.
//
// The facts are settings of the simulated phone (device::Settings): "SystemVersion" (default "7.0"),
// "SystemName" (default "PhoneOS"), "DeviceModelIdentifier" (the "hw.machine" model id),
// "DeviceName" (default: the model), "DeviceIdiom" (0 phone, 1 tablet; default 0). The model
// is the model id's leading letters ("iPhone3,1" gives "iPhone"). The identifier for the vendor is made
// once and kept in the sandbox (Library/Preferences/VendorIdentifier.txt), so every process of one
// container answers the same one.
// The simulated phone's orientation is set by the console and by tests (setOrientation);
// while notifications are being generated (a nesting count of begin/end calls), every change posts
// kOrientationDidChangeNotification with the device as object, on the thread that made the change.
// Unlike a real phone, orientation() answers the current orientation whether or not notifications are
// being generated.
//
// Threads: any thread.

#include "foundation/Object.h"

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace ui {

// The platform's user-interface idioms.
enum class UserInterfaceIdiom : std::int64_t { Phone = 0, Pad = 1 };

// The platform's device-orientation values.
enum class DeviceOrientation : std::int64_t {
    Unknown = 0,
    Portrait = 1,
    PortraitUpsideDown = 2,
    LandscapeLeft = 3,
    LandscapeRight = 4,
    FaceUp = 5,
    FaceDown = 6,
};

class Device : public ns::Object {
    struct Made {};

public:
    static constexpr const char* kOrientationDidChangeNotification = "ui.DeviceOrientationDidChange";

    explicit Device(Made);

    // The one device, made on first use; it lives for the process (a shared instance: after a reset for tests
    // the next one starts with the orientation unknown, no notifications being generated and the switches off).
    static Device& currentDevice();

    // The system property of the name, as the phone's system-control call answers it: "hw.machine" is
    // the model id; nothing for other names.
    static std::optional<std::string> systemProperty(std::string_view name);

    std::string systemVersion() const;
    std::string systemName() const;
    std::string model() const;
    std::string localizedModel() const { return model(); }
    std::string name() const;
    UserInterfaceIdiom userInterfaceIdiom() const;
    // The identifier's text form; the same for every call with the same sandbox.
    std::string identifierForVendor() const;
    bool isMultitaskingSupported() const { return true; }

    // Switches the phone keeps; nothing is measured headless.
    bool isBatteryMonitoringEnabled() const;
    void setBatteryMonitoringEnabled(bool enabled);
    bool isProximityMonitoringEnabled() const;
    void setProximityMonitoringEnabled(bool enabled);

    // The orientation for a platform value; nothing outside 0 to 6.
    static std::optional<DeviceOrientation> orientationFromValue(std::int64_t value);

    DeviceOrientation orientation() const;
    // Turns the simulated phone; a change posts the notification while notifications are being generated.
    void setOrientation(DeviceOrientation orientation);

    void beginGeneratingDeviceOrientationNotifications();
    // An end without a matching begin does nothing.
    void endGeneratingDeviceOrientationNotifications();
    bool isGeneratingDeviceOrientationNotifications() const;

private:
    mutable std::mutex m_lock; // guards the members below
    DeviceOrientation m_orientation = DeviceOrientation::Unknown;
    int m_generatingCount = 0;
    bool m_batteryMonitoring = false;
    bool m_proximityMonitoring = false;
};

} // namespace ui
