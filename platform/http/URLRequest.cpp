/*
 * Builds a request for a URL with the given cache policy and timeout; the method, headers and body
 * keep their defaults.
 */
#include "http/URLRequest.h"

namespace http {

URLRequest URLRequest::requestWithURL(const std::string& url, URLRequestCachePolicy policy, double timeoutInterval)
{
    URLRequest request;
    request.url = url;
    request.cachePolicy = policy;
    request.timeoutInterval = timeoutInterval;
    return request;
}

} // namespace http
