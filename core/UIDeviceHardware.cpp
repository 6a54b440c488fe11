/*
 * Reads the hardware model id and answers questions about it: a display name by exact lookup,
 * microphone presence by an exact id list, and generation tests by id prefix. Every answer reads
 * the system property again.
 */
#include "core/UIDeviceHardware.h"

#include "foundation/Text.h"
#include "uikit/Device.h"

#include <array>
#include <utility>

std::string UIDeviceHardware::platform()
{
    // An unreadable property gives an empty id. With that, platformString answers nothing and
    // every test is false.
    return ui::Device::systemProperty("hw.machine").value_or("");
}

std::optional<std::string> UIDeviceHardware::platformString()
{
    // The match is exact: "iPhone3,1" maps to "iPhone 4", while "iPhone3,2" is not in the table
    // and gives nothing.
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 14> kNames { {
        { "iPhone1,1", "iPhone 1" },
        { "iPhone1,2", "iPhone 3G" },
        { "iPhone2,1", "iPhone 3GS" },
        { "iPhone3,1", "iPhone 4" },
        { "iPhone4,1", "iPhone 4GS" },
        { "iPhone5,1", "iPhone 5" },
        { "iPod1,1", "iPod Touch 1" },
        { "iPod2,1", "iPod Touch 2" },
        { "iPad1,1", "iPad 1" },
        { "iPad2,1", "iPad 2" },
        { "iPad2,2", "iPad 2GS" },
        { "iPad3,1", "iPad 3" },
        { "iPad3,2", "iPad 3GS" },
        { "i386", "iPhone Simulator" },
    } };
    const std::string model = platform();
    for (const auto& [id, name] : kNames)
        if (model == id)
            return std::string(name);
    return std::nullopt;
}

bool UIDeviceHardware::hasMicrophone()
{
    // Only these exact ids count, so a phone id absent here, such as "iPhone3,3", answers false.
    static constexpr std::array<std::string_view, 6> kWithMicrophone { "iPhone1,1", "iPhone1,2", "iPhone2,1", "iPhone3,1",
        "iPhone4,1", "iPhone5,1" };
    const std::string model = platform();
    for (std::string_view id : kWithMicrophone)
        if (model == id)
            return true;
    return false;
}

bool UIDeviceHardware::iPhone4OrBetter()
{
    const std::string model = platform();
    // The test is by prefix, so "iPhone3,3" and "iPhone4,1" pass while "iPhone2,1" fails.
    return ns::hasPrefix(model, "iPhone3") || ns::hasPrefix(model, "iPhone4") || ns::hasPrefix(model, "iPhone5");
}

bool UIDeviceHardware::iPhone5OrBetter()
{
    return ns::hasPrefix(platform(), "iPhone5");
}
