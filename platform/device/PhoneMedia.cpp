#include "device/PhoneMedia.h"

#include "foundation/PathText.h"
#include "foundation/Sandbox.h"
#include "foundation/Text.h"

#include <string_view>

namespace device {

std::string PhoneMedia::folder()
{
    return ns::stringByAppendingPathComponent(ns::stringByAppendingPathComponent(ns::Sandbox::homeDirectory(), "Device"), "Media");
}

std::optional<std::string> PhoneMedia::localPath(const std::string& phonePath)
{
    const std::string_view media = kMediaPath;
    if (!phonePath.starts_with(media) || (phonePath.size() > media.size() && phonePath[media.size()] != '/'))
        return std::nullopt;
    std::string local = folder();
    for (const std::string& component : ns::split(phonePath.substr(media.size()), "/")) {
        if (component.empty())
            continue;
        if (component == "." || component == "..")
            return std::nullopt;
        local = ns::stringByAppendingPathComponent(local, component);
    }
    return local;
}

} // namespace device
