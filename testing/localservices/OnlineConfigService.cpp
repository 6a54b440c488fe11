#include "localservices/OnlineConfigService.h"

#include "foundation/JSON.h"
#include "foundation/Log.h"
#include "foundation/Text.h"
#include "foundation/Value.h"
#include "localservices/ConfigurationFile.h"

namespace localservices {

OnlineConfigService::OnlineConfigService(std::string configPath)
    : m_configPath(std::move(configPath))
{
}

void OnlineConfigService::addRoutes(Router& router) const
{
    router.addExact("GET", kPath, [this](const ServiceRequest& request) { return reply(request.host()); });
}

ServiceResponse OnlineConfigService::reply(const std::string& host) const
{
    // A result with no value answers 500, not an empty object.
    const auto configuration = readConfigurationFile(m_configPath);
    if (!configuration) {
        ns::log("online configuration: " + m_configPath + " is not a readable JSON object");
        return ServiceResponse::text(500, "online configuration file is not a JSON object\n");
    }
    // Only texts and numbers are parameters; other parts of the file (the adverts') are not.
    ns::Dictionary answer;
    for (const auto& [key, value] : *configuration) {
        if (value.isText())
            answer.emplace(key, ns::replaceAll(value.asText(), kServicesPlaceholder, "http://" + host));
        else if (value.isNumber())
            answer.emplace(key, value.stringValue());
    }
    return ServiceResponse::content("application/json; charset=utf-8", ns::JSON::write(ns::Value(std::move(answer))));
}

} // namespace localservices
