#pragma once
// What a request tells the object that waits on it. Every operation is optional (the defaults do
// nothing). A request holds its delegate weakly: a delegate that has gone away is skipped. All calls
// arrive on the main run loop (never for a synchronous request), each with the request kept alive.

#include "foundation/Value.h"
#include "http/Headers.h"

#include <memory>
#include <string>

namespace http {

class Request;

class RequestDelegate {
public:
    virtual ~RequestDelegate() = default;

    virtual void requestStarted(const std::shared_ptr<Request>& request) {}
    // The reply's status line and fields; the status is request->responseStatusCode().
    virtual void didReceiveResponseHeaders(const std::shared_ptr<Request>& request, const Headers& headers) {}
    // Only for requests that follow redirects: the next address, before it is fetched.
    virtual void willRedirectToURL(const std::shared_ptr<Request>& request, const std::string& url) {}
    // Only for the request's received-data delegate (Request::setReceivedDataDelegate): the next
    // piece of the body, which the request then no longer keeps.
    virtual void didReceiveData(const std::shared_ptr<Request>& request, const ns::Data& data) {}
    // The reply arrived whole (any status). Not called when a finish selector is set.
    virtual void requestFinished(const std::shared_ptr<Request>& request) {}
    // The transfer failed or was cancelled; request->error() says why. Not called when a fail
    // selector is set.
    virtual void requestFailed(const std::shared_ptr<Request>& request) {}
};

} // namespace http
