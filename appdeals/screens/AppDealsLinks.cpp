/*
 * Builds store and microblog addresses from the shared settings, percent-escaping the app id and
 * the account as single components, so a slash or query character in them stays inside that one
 * piece.
 */
#include "appdeals/screens/AppDealsLinks.h"

#include "device/Settings.h"
#include "foundation/URLEscaping.h"

std::string AppDealsLinks::storeLink(const std::string& applicationId)
{
    return "http://" + device::Settings::shared().text(kStoreHostKey) + "/app/id"
        + ns::stringByAddingPercentEscapesForComponent(applicationId) + "?mt=8";
}

std::string AppDealsLinks::productStoreLink()
{
    return storeLink(device::Settings::shared().text(kProductStoreIdKey));
}

std::string AppDealsLinks::microblogLink()
{
    auto& settings = device::Settings::shared();
    return settings.serviceAddress(kMicroblogAddressKey) + "/"
        + ns::stringByAddingPercentEscapesForComponent(settings.text(kMicroblogAccountKey));
}
