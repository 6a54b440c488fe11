#include "localservices/OnlineConfigService.h"

#include "foundation/FileIO.h"
#include "foundation/JSON.h"
#include "foundation/Log.h"
#include "foundation/Value.h"

#include <cerrno>
#include <sys/stat.h>

namespace localservices {

OnlineConfigService::OnlineConfigService(std::string configPath)
    : m_configPath(std::move(configPath))
{
}

void OnlineConfigService::addRoutes(Router& router) const
{
    router.addExact("GET", kPath, [this](const ServiceRequest&) { return reply(); });
}

ServiceResponse OnlineConfigService::reply() const
{
    const std::string jsonType = "application/json; charset=utf-8";
    if (m_configPath.empty())
        return ServiceResponse::content(jsonType, "{}");
    struct stat info {};
    if (::stat(m_configPath.c_str(), &info) != 0 && errno == ENOENT)
        return ServiceResponse::content(jsonType, "{}");

    const auto text = ns::readTextFile(m_configPath);
    const ns::Value parsed = text ? ns::JSON::parse(*text) : ns::Value();
    if (!parsed.isDictionary()) {
        ns::log("online configuration: " + m_configPath + " is not a readable JSON object");
        return ServiceResponse::text(500, "online configuration file is not a JSON object\n");
    }
    ns::Dictionary answer;
    for (const auto& [key, value] : parsed.asDictionary()) {
        if (value.isText() || value.isNumber())
            answer.emplace(key, value.isText() ? value.asText() : value.stringValue());
    }
    return ServiceResponse::content(jsonType, ns::JSON::write(ns::Value(std::move(answer))));
}

} // namespace localservices
