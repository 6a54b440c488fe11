/*
 * Writes the simulated phone's system version into the shared device settings.
 */
#include "ShellFixture.h"

#include "device/Settings.h"

namespace shell_tests {

void ShellFixture::setSystemVersion(const char* version)
{
    device::Settings::shared().setValue("SystemVersion", std::string(version));
}

} // namespace shell_tests
