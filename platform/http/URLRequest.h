#pragma once
// The plain URL request of the platform's URL connection: a value (copy freely, any thread).

#include "foundation/Value.h"
#include "http/Headers.h"

#include <string>

namespace http {

enum class URLRequestCachePolicy {
    UseProtocolCachePolicy = 0,
    ReloadIgnoringLocalCacheData = 1, // nothing is read from a local cache (the connection keeps none)
};

inline constexpr double kDefaultURLRequestTimeout = 60;

struct URLRequest {
    std::string url;
    std::string httpMethod = "GET";
    Headers headers;
    ns::Data body;
    double timeoutInterval = kDefaultURLRequestTimeout; // seconds the whole reply may take
    URLRequestCachePolicy cachePolicy = URLRequestCachePolicy::UseProtocolCachePolicy;

    static URLRequest requestWithURL(const std::string& url, URLRequestCachePolicy policy,
        double timeoutInterval);
    void setValueForHTTPHeaderField(const std::string& value, const std::string& field) { headers[field] = value; }
};

// The reply's status line and fields.
struct URLResponse {
    std::string url;
    int statusCode = 0;
    Headers headers;
    // "Content-Length", or -1 when absent.
    long long expectedContentLength = -1;
};

} // namespace http
