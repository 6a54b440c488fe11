/*
 * Builds the request addresses from the configured service bases, escaping each query value.
 */
#include "catalogue/PlayerDetailAddresses.h"

#include "catalogue/PlayerObject.h"
#include "device/Settings.h"
#include "foundation/URLEscaping.h"

namespace {

std::string playerQueryValue(const std::optional<std::string>& value)
{
    // An absent value becomes an empty component, so its key is still sent, as in "&iid=".
    return ns::stringByAddingPercentEscapesForComponent(value.value_or(std::string {}));
}

} // namespace

std::string playerDetailAddress(const PlayerObject& record)
{
    return device::Settings::shared().serviceAddress("DetailServiceAddress") + "/webservice/iplaydetail_new.jsp?type="
        + playerQueryValue(record.assetType()) + "&id=" + playerQueryValue(record.assetId())
        + "&iid=" + playerQueryValue(record.assetIdt());
}

std::string playerResolverAddress(const std::string& page, std::uint32_t definition)
{
    // The flag goes in as a decimal number, for example hd=2 for standard definition.
    return device::Settings::shared().serviceAddress("ResolverServiceAddress") + "/ivideocatServlet?sourceUrl="
        + playerQueryValue(page) + "&hd=" + std::to_string(definition);
}
