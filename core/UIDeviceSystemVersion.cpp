/*
 * Parses the system version text as a double and narrows it to float. newerThanIos then compares
 * against float thresholds such as 3.2f in the same precision.
 */
#include "core/UIDeviceSystemVersion.h"

#include "foundation/Text.h"
#include "uikit/Device.h"

float UIDeviceSystemVersion::systemVersion()
{
    return static_cast<float>(ns::doubleValue(ui::Device::currentDevice().systemVersion()));
}

bool UIDeviceSystemVersion::newerThanIos(float version)
{
    return systemVersion() >= version;
}
