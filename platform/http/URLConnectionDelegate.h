#pragma once
// What a URL connection tells its delegate, on the run loop it was scheduled on. Optional operations.

#include "foundation/Value.h"

#include <memory>

namespace http {

class URLConnection;
struct Error;
struct URLResponse;

class URLConnectionDelegate {
public:
    virtual ~URLConnectionDelegate() = default;

    virtual void didReceiveResponse(const std::shared_ptr<URLConnection>& connection, const URLResponse& response) {}
    virtual void didReceiveData(const std::shared_ptr<URLConnection>& connection, const ns::Data& data) {}
    virtual void didFailWithError(const std::shared_ptr<URLConnection>& connection, const Error& error) {}
    virtual void connectionDidFinishLoading(const std::shared_ptr<URLConnection>& connection) {}
};

} // namespace http
