#pragma once
// Small web pages for the app's web screen: GET "/pages/<name>.html", where the name is 1 to 64 letters,
// digits, "-", "_" or "." (not first, never two together: "disk-timer-1.0"), answers an HTML page whose
// <title> and heading are the name. Any other path under "/pages/" answers 404. Stateless; any server thread.

#include "localservices/Router.h"

#include <string_view>

namespace localservices {

class WebPageService {
public:
    static constexpr const char* kPrefix = "/pages/";

    static void addRoutes(Router& router);
    static ServiceResponse reply(std::string_view fileName);
};

} // namespace localservices
