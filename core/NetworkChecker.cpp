/*
 * Builds the system checker with preset flags 0x2; initialisation starts watching and returns the
 * checker.
 */
#include "core/NetworkChecker.h"

NetworkChecker::NetworkChecker() : NetworkCheckerBase(kPresetFlags, kNotificationNetworkStateUpdate) {}

ns::Ref<NetworkChecker> NetworkChecker::initWithSupportNetwork(std::uint32_t supportNetwork)
{
    startWatching(supportNetwork);
    return self<NetworkChecker>();
}
