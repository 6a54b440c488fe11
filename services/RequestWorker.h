#pragma once
// The connection of one running request of the plain queue: it feeds the request the bytes of a 200
// reply, runs the request's finish hook when the body is whole, and reports the end to its manager
// exactly once: finished, or failed (a status other than 200, a connection failure, or a request that
// cannot be sent). A status other than 200 cancels the connection, so nothing of that body is parsed.
// The owner is held weakly: one that is gone when the end comes is not told.
//
// Threads: the manager's thread only; the connection is scheduled on its run loop.

#include "foundation/Object.h"
#include "http/URLConnectionDelegate.h"

#include <memory>

namespace http {
class URLConnection;
}

class Request;
class RequestWorkerOwner;

class RequestWorker : public ns::Object, public http::URLConnectionDelegate {
public:
    RequestWorker() = default;

    // The worker for the request (retained), reporting to the owner (not retained).
    std::shared_ptr<RequestWorker> initWithRequest(const std::shared_ptr<Request>& request,
        const std::shared_ptr<RequestWorkerOwner>& owner);

    // Opens the connection for the request's URL request on the current thread's run loop. A request
    // with no URL request, or one no connection can be made for, is reported failed from that loop.
    void startWorking();
    // Cancels the connection without a report (the manager is shutting down).
    void stopWorking();

    const std::shared_ptr<Request>& request() const { return m_req; }

    void didReceiveResponse(const std::shared_ptr<http::URLConnection>& connection,
        const http::URLResponse& response) override;
    void didReceiveData(const std::shared_ptr<http::URLConnection>& connection, const ns::Data& data) override;
    void didFailWithError(const std::shared_ptr<http::URLConnection>& connection, const http::Error& error) override;
    void connectionDidFinishLoading(const std::shared_ptr<http::URLConnection>& connection) override;

private:
    enum class Outcome { Finished, Failed };
    // Cancels the connection and tells the owner, the first time only.
    void report(Outcome outcome);

    std::shared_ptr<http::URLConnection> m_connection;
    std::shared_ptr<Request> m_req;
    std::weak_ptr<RequestWorkerOwner> m_owner;
    bool m_reported = false;
};

