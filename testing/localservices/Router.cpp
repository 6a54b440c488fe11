/*
 * Holds the routes in the order they were added, and on each request scans all of them. An exact
 * route of the request's path and method wins at once. Otherwise the longest matching prefix route
 * wins, and a handler's exception becomes a 500.
 */
#include "localservices/Router.h"

#include "foundation/Log.h"

#include <exception>

namespace localservices {

void Router::addExact(std::string method, std::string path, Handler handler)
{
    m_routes.push_back({std::move(method), std::move(path), false, std::move(handler)});
}

void Router::addPrefix(std::string method, std::string prefix, Handler handler)
{
    m_routes.push_back({std::move(method), std::move(prefix), true, std::move(handler)});
}

ServiceResponse Router::dispatch(ServiceRequest request) const
{
    // HEAD is looked up as GET, so every GET route serves HEAD too; the request passed on keeps
    // its own method.
    const std::string method = request.method == "HEAD" ? "GET" : request.method;
    const Route* chosen = nullptr;
    bool pathKnown = false;
    for (const auto& route : m_routes) {
        const bool matches = route.prefix ? request.path.starts_with(route.path) : request.path == route.path;
        if (!matches)
            continue;
        // A path that matched under some other method turns the final 404 into 405.
        pathKnown = true;
        if (route.method != method)
            continue;
        if (!route.prefix) {
            chosen = &route;
            break;
        }
        // Among prefixes, the longer one replaces the choice. Ties keep the earlier route because
        // the comparison is strict. Example: for "/files/sample/9.bin", a "/files/sample/" route
        // beats a "/files/" route whichever was added first.
        if (!chosen || (chosen->prefix && route.path.size() > chosen->path.size()))
            chosen = &route;
    }
    if (!chosen)
        return pathKnown ? ServiceResponse::text(405, "method not allowed\n") : ServiceResponse::text(404, "not found\n");
    // Example: prefix "/files/sample/" and path "/files/sample/9.bin" give subpath "9.bin". Exact
    // routes get an empty subpath.
    request.subpath = chosen->prefix ? request.path.substr(chosen->path.size()) : std::string();
    try {
        return chosen->handler(request);
    } catch (const std::exception& error) {
        ns::log(std::string("local services: handler for ") + request.path + " failed: " + error.what());
    } catch (...) {
        ns::log("local services: handler for " + request.path + " failed");
    }
    // Only reached when the handler threw; the path is logged first.
    return ServiceResponse::text(500, "internal error\n");
}

} // namespace localservices
