/*
 * Builds the version check's answer from the online configuration's own reply. A non-200 reply
 * passes through unchanged; otherwise the body is parsed as JSON, "latest_version" and
 * "latest_version_address" are copied under the names "version" and "address", and the
 * configuration's content type is kept.
 */
#include "localservices/VersionService.h"

#include "foundation/JSON.h"
#include "localservices/OnlineConfigService.h"

namespace localservices {

VersionService::VersionService(const OnlineConfigService& configuration)
    : m_configuration(configuration)
{
}

void VersionService::addRoutes(Router& router) const
{
    router.addExact("GET", kPath, [this](const ServiceRequest& request) { return reply(request.host()); });
}

ServiceResponse VersionService::reply(const std::string& host) const
{
    ServiceResponse configuration = m_configuration.reply(host);
    if (configuration.status != 200)
        return configuration;
    const ns::Value parameters = ns::JSON::parse(configuration.body);
    ns::Dictionary answer;
    // A key the configuration lacks is left out, rather than written as null.
    if (const ns::Value* version = parameters.find("latest_version"))
        answer.emplace("version", *version);
    if (const ns::Value* address = parameters.find("latest_version_address"))
        answer.emplace("address", *address);
    return ServiceResponse::content(configuration.contentType, ns::JSON::write(ns::Value(std::move(answer))));
}

} // namespace localservices
