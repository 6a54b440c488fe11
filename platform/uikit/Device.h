#pragma once
// The phone itself as the interface kit sees it. So far: its physical orientation and the orientation
// notifications. The simulated phone's orientation is set by the console and by tests (setOrientation);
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

namespace ui {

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

    // The one device, made on first use; it lives for the process.
    static Device& currentDevice();
    // Orientation unknown and no notifications being generated, as at start.
    static void resetForTesting();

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
};

} // namespace ui
