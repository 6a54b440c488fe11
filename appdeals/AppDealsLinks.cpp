/*
 * Builds the outside links from the shared settings, reading them again on each call: storeLink
 * puts the escaped id and "?mt=8" after storeWebAddress, productStoreLink feeds it the product id,
 * and microblogLink joins the service address and the escaped account with a slash.
 */
#include "appdeals/AppDealsLinks.h"

#include "device/Settings.h"
#include "foundation/URLEscaping.h"

std::string AppDealsLinks::storeWebAddress()
{
    return "http://" + device::Settings::shared().text(kStoreHostKey);
}

std::string AppDealsLinks::storeLink(const std::string& applicationId)
{
    return storeWebAddress() + "/app/id" + ns::stringByAddingPercentEscapesForComponent(applicationId) + "?mt=8";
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
