/*
 * Builds the twin checker with zero preset flags, observing its own update notification name.
 */
#include "core/NetworkCheckerEx.h"

NetworkCheckerEx::NetworkCheckerEx() : NetworkCheckerBase(kPresetFlags, kNotificationNetworkStateUpdateEx) {}

ns::Ref<NetworkCheckerEx> NetworkCheckerEx::initWithSupportNetwork(std::uint32_t supportNetwork)
{
    startWatching(supportNetwork);
    return self<NetworkCheckerEx>();
}
