/*
 * Maps phone paths below "/var/mobile/Media" to <container>/Device/Media by way of localPathBelow.
 */
#include "device/PhoneMedia.h"

#include "device/PhonePath.h"
#include "foundation/PathText.h"

namespace device {

std::string PhoneMedia::folder() { return ns::stringByAppendingPathComponent(deviceFolder(), "Media"); }

std::optional<std::string> PhoneMedia::localPath(const std::string& phonePath)
{
    return localPathBelow(phonePath, kMediaPath, folder());
}

} // namespace device
