#pragma once
// What a queue tells its delegate about its requests. Optional operations; held weakly; called on the
// main run loop, after the request's own delegate has been told the same event.

#include "http/Headers.h"

#include <memory>

namespace http {

class Queue;
class Request;

class QueueDelegate {
public:
    virtual ~QueueDelegate() = default;

    virtual void requestDidStart(const std::shared_ptr<Request>& request) {}
    virtual void didReceiveResponseHeaders(const std::shared_ptr<Request>& request, const Headers& headers) {}
    virtual void requestDidFinish(const std::shared_ptr<Request>& request) {}
    // Also for each request the queue cancels because another one failed.
    virtual void requestDidFail(const std::shared_ptr<Request>& request) {}
    // The queue has no request left, after the last one's callbacks.
    virtual void queueDidFinish(const std::shared_ptr<Queue>& queue) {}
};

} // namespace http
