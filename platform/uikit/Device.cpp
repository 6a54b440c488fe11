/*
 * Answers the device facts from the simulated phone's settings and keeps the vendor identifier in
 * a file in the sandbox. Orientation, the notification nesting count and the two monitoring
 * switches live under one mutex. setOrientation changes the value under the lock but posts the
 * change notification only after letting go of it, so observers may call back into the device.
 */
#include "uikit/Device.h"

#include "device/Settings.h"
#include "foundation/FileIO.h"
#include "foundation/Log.h"
#include "foundation/NotificationCenter.h"
#include "foundation/Sandbox.h"
#include "foundation/SharedInstance.h"
#include "foundation/Text.h"
#include "foundation/UUID.h"

#include <cctype>
#include <string>

namespace ui {

// Made is a private tag, so only Device's own code, here currentDevice, can make one.
Device::Device(Made) {}

Device& Device::currentDevice()
{
    // Shared, so that it can be a notification's object.
    return ns::SharedInstance<Device>::get([] { return ns::alloc<Device>(Made {}); });
}

namespace {

std::string settingText(std::string_view key, std::string_view fallback)
{
    const ns::Value value = device::Settings::shared().value(key);
    // A setting that is absent, not text or empty gives the fallback, so a "DeviceName" of ""
    // gives the model.
    if (value.isText() && !value.asText().empty())
        return value.asText();
    return std::string(fallback);
}

std::string vendorIdentifierPath()
{
    return ns::Sandbox::preferencesPath() + "/VendorIdentifier.txt";
}

} // namespace

std::optional<std::string> Device::systemProperty(std::string_view name)
{
    // With no "DeviceModelIdentifier", "hw.machine" answers an empty string rather than nothing.
    if (name == "hw.machine")
        return settingText("DeviceModelIdentifier", "");
    return std::nullopt;
}

std::string Device::systemVersion() const
{
    return settingText("SystemVersion", "7.0");
}

std::string Device::systemName() const
{
    return settingText("SystemName", "PhoneOS");
}

std::string Device::model() const
{
    const std::string machine = systemProperty("hw.machine").value_or("");
    std::string letters;
    for (char c : machine) {
        // The letters are copied up to the first character that is not a letter, and a missing id
        // gives "". The cast to unsigned char keeps std::isalpha defined for negative chars.
        if (!std::isalpha(static_cast<unsigned char>(c)))
            break;
        letters.push_back(c);
    }
    return letters;
}

std::string Device::name() const
{
    // model() is worked out on every call, even when "DeviceName" is set.
    return settingText("DeviceName", model());
}

UserInterfaceIdiom Device::userInterfaceIdiom() const
{
    // Any value other than 1, including an absent setting, gives Phone.
    return device::Settings::shared().value("DeviceIdiom").integerValue() == 1 ? UserInterfaceIdiom::Pad
                                                                               : UserInterfaceIdiom::Phone;
}

std::string Device::identifierForVendor() const
{
    // Under the device's lock, so that two first calls make one identifier.
    std::lock_guard guard(m_lock);
    const std::string path = vendorIdentifierPath();
    // The stored text is trimmed and parsed, and the parsed identifier is written out again in its
    // own text form. A missing or unreadable file falls through to making a new identifier, which
    // replaces the file.
    if (auto stored = ns::readTextFile(path)) {
        if (auto identifier = ns::UUID::fromString(ns::trim(*stored)))
            return identifier->UUIDString();
    }
    const std::string identifier = ns::UUID::random().UUIDString();
    // When the write fails, the new identifier is still returned, but it is only logged and not
    // kept, so a later call may make a different one.
    if (!ns::writeFileAtomically(path, std::string_view(identifier)))
        ns::log("Device: the vendor identifier could not be kept in the sandbox");
    return identifier;
}

bool Device::isBatteryMonitoringEnabled() const
{
    std::lock_guard guard(m_lock);
    return m_batteryMonitoring;
}

void Device::setBatteryMonitoringEnabled(bool enabled)
{
    std::lock_guard guard(m_lock);
    m_batteryMonitoring = enabled;
}

bool Device::isProximityMonitoringEnabled() const
{
    std::lock_guard guard(m_lock);
    return m_proximityMonitoring;
}

void Device::setProximityMonitoringEnabled(bool enabled)
{
    std::lock_guard guard(m_lock);
    m_proximityMonitoring = enabled;
}

std::optional<DeviceOrientation> Device::orientationFromValue(std::int64_t value)
{
    // The check runs against the enum's ends, 0 and 6: for example -1 and 7 give nothing.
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
    // A DeviceOrientation cast from any integer can hold a value outside the enum, so the value is
    // checked here too.
    if (!orientationFromValue(value)) {
        ns::log("Device: refused the orientation " + std::to_string(value));
        return;
    }
    bool announce = false;
    {
        std::lock_guard guard(m_lock);
        // Setting the same orientation changes nothing and posts nothing.
        if (m_orientation == orientation)
            return;
        m_orientation = orientation;
        // Whether to post is decided under the lock, and the post happens after it is released, on
        // the calling thread.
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
    // The count never goes below zero: two begins and one end leave notifications being generated.
    if (m_generatingCount > 0)
        --m_generatingCount;
}

bool Device::isGeneratingDeviceOrientationNotifications() const
{
    std::lock_guard guard(m_lock);
    return m_generatingCount > 0;
}

} // namespace ui
