/*
 * Turns phone paths into container paths in the sandbox's Device folder and refuses any that could
 * leave the folder.
 */
#include "device/PhonePath.h"

#include "foundation/PathText.h"
#include "foundation/Sandbox.h"
#include "foundation/Text.h"

namespace device {

std::optional<std::string> localPathBelow(const std::string& phonePath, std::string_view phoneFolder, const std::string& localFolder)
{
    if (!phonePath.starts_with(phoneFolder) || (phonePath.size() > phoneFolder.size() && phonePath[phoneFolder.size()] != '/'))
        return std::nullopt;
    std::string local = localFolder;
    // Example: "/var/mobile/Media//a/b" leaves "//a/b" after the folder, whose empty parts from
    // repeated slashes are skipped, giving <local>/a/b.
    for (const std::string& component : ns::split(phonePath.substr(phoneFolder.size()), "/")) {
        if (component.empty())
            continue;
        if (component == "." || component == "..")
            return std::nullopt;
        local = ns::stringByAppendingPathComponent(local, component);
    }
    return local;
}

std::string deviceFolder() { return ns::stringByAppendingPathComponent(ns::Sandbox::homeDirectory(), "Device"); }

} // namespace device
