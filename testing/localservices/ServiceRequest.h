#pragma once
// One request as the services see it: method, path, decoded query parameters in arrival order, headers.
// Built by the server from the HTTP layer's request, so the services never touch the HTTP library; tests
// build one by hand. A plain value; any thread.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace localservices {

struct ServiceRequest {
    std::string method = "GET";
    // The decoded path of the address, without the query.
    std::string path;
    // For a prefix route: the part of the path after the route's prefix (empty for exact routes).
    std::string subpath;
    // Query parameters with their percent-escapes (and "+" as space) decoded; a name may repeat.
    std::vector<std::pair<std::string, std::string>> query;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;

    // Every value of the parameter, in arrival order.
    std::vector<std::string> queryValues(std::string_view name) const;
    // The first value of the parameter, or nothing.
    std::optional<std::string> queryValue(std::string_view name) const;
    // The first header of that name, matched without regard to letter case, or nothing.
    std::optional<std::string> header(std::string_view name) const;
    // The "Host" header when it is a plain host and port (letters, digits, ".", ":" and "-"; at most 64),
    // else the loopback address: the host that addresses in a reply name, so that they lead back here.
    std::string host() const;
};

} // namespace localservices
