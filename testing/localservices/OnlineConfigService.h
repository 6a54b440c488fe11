#pragma once
// The online configuration parameters: GET "/analytics/onlineconfig" answers a JSON object of key -> text,
// read from the configuration file (itself a JSON object) at every request, so a test may replace the file
// between two requests. Numbers and flags in the file are answered as their text; other values (the
// "adverts" object of AdvertService) are not parameters and are left out. No path, or no file at
// the path: an empty object. In a text, "{services}" stands for the services' own address ("http://" and
// the host the request named), so that a parameter can name a stream the services serve. A file that is not a JSON object answers 500, so a broken fixture shows.
// Any server thread.

#include "localservices/Router.h"

#include <string>

namespace localservices {

class OnlineConfigService {
public:
    static constexpr const char* kPath = "/analytics/onlineconfig";

    explicit OnlineConfigService(std::string configPath);

    void addRoutes(Router& router) const;
    static constexpr const char* kServicesPlaceholder = "{services}";

    // host: the request's host (and port).
    ServiceResponse reply(const std::string& host) const;

private:
    std::string m_configPath;
};

} // namespace localservices
