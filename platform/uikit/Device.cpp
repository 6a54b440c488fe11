#include "uikit/Device.h"

#include "foundation/Log.h"
#include "foundation/NotificationCenter.h"

#include <string>

namespace ui {

Device::Device(Made) {}

Device& Device::currentDevice()
{
    // Made once under the static's own lock; deliberately never destroyed. Shared, so that it can be a
    // notification's object.
    static auto* const device = new ns::Ref<Device>(ns::alloc<Device>(Made {}));
    return **device;
}

void Device::resetForTesting()
{
    Device& device = currentDevice();
    std::lock_guard guard(device.m_lock);
    device.m_orientation = DeviceOrientation::Unknown;
    device.m_generatingCount = 0;
}

std::optional<DeviceOrientation> Device::orientationFromValue(std::int64_t value)
{
    if (value < static_cast<std::int64_t>(DeviceOrientation::Unknown)
        || value > static_cast<std::int64_t>(DeviceOrientation::FaceDown))
        return std::nullopt;
    return static_cast<DeviceOrientation>(value);
}

DeviceOrientation Device::orientation() const
{
    std::lock_guard guard(m_lock);
    return m_orientation;
}

void Device::setOrientation(DeviceOrientation orientation)
{
    const auto value = static_cast<std::int64_t>(orientation);
    if (!orientationFromValue(value)) {
        ns::log("Device: refused the orientation " + std::to_string(value));
        return;
    }
    bool announce = false;
    {
        std::lock_guard guard(m_lock);
        if (m_orientation == orientation)
            return;
        m_orientation = orientation;
        announce = m_generatingCount > 0;
    }
    if (announce)
        ns::NotificationCenter::defaultCenter().postNotificationName(kOrientationDidChangeNotification, ns::Value(self<Device>()));
}

void Device::beginGeneratingDeviceOrientationNotifications()
{
    std::lock_guard guard(m_lock);
    ++m_generatingCount;
}

void Device::endGeneratingDeviceOrientationNotifications()
{
    std::lock_guard guard(m_lock);
    if (m_generatingCount > 0)
        --m_generatingCount;
}

bool Device::isGeneratingDeviceOrientationNotifications() const
{
    std::lock_guard guard(m_lock);
    return m_generatingCount > 0;
}

} // namespace ui
