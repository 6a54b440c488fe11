#pragma once
// The version check: GET "/analytics/version" answers a JSON object with "version", the newest version's
// text, taken from the online configuration's "latest_version", and "address", where the newer version
// is offered, from "latest_version_address", each only when present. An empty object when the
// configuration has neither; the configuration's own error (500) when its file is broken.
// Any server thread.

#include "localservices/Router.h"

namespace localservices {

class OnlineConfigService;

class VersionService {
public:
    static constexpr const char* kPath = "/analytics/version";

    // The configuration is read through the given service, which must outlive this one.
    explicit VersionService(const OnlineConfigService& configuration);

    void addRoutes(Router& router) const;
    // host: the request's host (and port).
    ServiceResponse reply(const std::string& host) const;

private:
    const OnlineConfigService& m_configuration;
};

} // namespace localservices
