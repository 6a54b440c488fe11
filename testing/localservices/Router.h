#pragma once
// The small router of the local services: a request goes to the handler of its exact path, else to the
// handler of the longest matching path prefix, else it answers 404. Each service adds its routes once,
// before the server starts; after that the router is only read, so any server thread may dispatch.

#include "localservices/ServiceRequest.h"
#include "localservices/ServiceResponse.h"

#include <functional>
#include <string>
#include <vector>

namespace localservices {

class Router {
public:
    using Handler = std::function<ServiceResponse(const ServiceRequest&)>;

    // method is "GET" or "POST"; a GET route also answers HEAD.
    void addExact(std::string method, std::string path, Handler handler);
    // The handler sees the rest of the path after the prefix in ServiceRequest::subpath.
    void addPrefix(std::string method, std::string prefix, Handler handler);

    // Never throws: a handler that throws answers 500.
    ServiceResponse dispatch(ServiceRequest request) const;

private:
    struct Route {
        std::string method;
        std::string path;
        bool prefix = false;
        Handler handler;
    };
    std::vector<Route> m_routes;
};

} // namespace localservices
