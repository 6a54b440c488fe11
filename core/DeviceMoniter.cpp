/*
 * Keeps the network checker in a holder that answers NO when empty. It reads the model identifier
 * from the device settings and maps it to a display name by a linear search of a fixed table.
 */
#include "core/DeviceMoniter.h"

#include "core/NetworkChecker.h"
#include "device/Settings.h"
#include "foundation/SharedInstance.h"

#include <string_view>

namespace {

constexpr const char* kModelIdentifierSetting = "DeviceModelIdentifier";

struct ModelName {
    std::string_view identifier;
    std::string_view name;
};

// Identifiers are matched exactly, and several may share one name: two of them map to "iPhone 4".
constexpr ModelName kModelNames[] = {
    { "iPhone1,1", "iPhone 1G" },
    { "iPhone1,2", "iPhone 3G" },
    { "iPhone2,1", "iPhone 3GS" },
    { "iPhone3,1", "iPhone 4" },
    { "iPhone3,3", "iPhone 4" },
    { "iPod1,1", "iPod Touch 1G" },
    { "iPod2,1", "iPod Touch 2G" },
    { "iPod3,1", "iPod Touch 3G" },
    { "iPod4,1", "iPod Touch 4G" },
    { "iPad1,1", "iPad" },
    { "iPad2,1", "iPad 2 (WiFi)" },
    { "iPad2,2", "iPad 2 (GSM)" },
    { "iPad2,3", "iPad 2 (CDMA)" },
    { "i386", "Simulator" },
};

} // namespace

DeviceMoniter& DeviceMoniter::getInstance()
{
    return ns::SharedInstance<DeviceMoniter>::get();
}

ns::Ref<DeviceMoniter> DeviceMoniter::init()
{
    return self<DeviceMoniter>();
}

void DeviceMoniter::registerNetworkChecker()
{
    m_networkChecker.set(ns::alloc<NetworkChecker>()->initWithSupportNetwork(kSupportNetwork));
}

bool DeviceMoniter::getNetworkState() const
{
    return m_networkChecker.isNetworkConnect();
}

void DeviceMoniter::unregisterNetworkChecker()
{
    m_networkChecker.reset();
}

std::string DeviceMoniter::platform() const
{
    return device::Settings::shared().text(kModelIdentifierSetting);
}

std::string DeviceMoniter::platformString() const
{
    const std::string identifier = platform();
    // For example, "iPad2,2" finds "iPad 2 (GSM)", while "iPad3,1" is not in the table and comes
    // back as "iPad3,1".
    for (const ModelName& model : kModelNames) {
        if (identifier == model.identifier)
            return std::string(model.name);
    }
    return identifier;
}

ns::Ref<NetworkChecker> DeviceMoniter::networkChecker() const
{
    return m_networkChecker.get();
}
