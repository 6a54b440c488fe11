#pragma once
// The online configuration parameters: GET "/analytics/onlineconfig" answers a JSON object of key -> text,
// read from the configuration file (itself a JSON object) at every request, so a test may replace the file
// between two requests. Numbers and flags in the file are answered as their text; other values (the
// "adverts" object of AdvertService) are not parameters and are left out. No path, or no file at
// the path: an empty object. A file that is not a JSON object answers 500, so a broken fixture shows.
// Any server thread.

#include "localservices/Router.h"

#include <string>

namespace localservices {

class OnlineConfigService {
public:
    static constexpr const char* kPath = "/analytics/onlineconfig";

    explicit OnlineConfigService(std::string configPath);

    void addRoutes(Router& router) const;
    ServiceResponse reply() const;

private:
    std::string m_configPath;
};

} // namespace localservices
