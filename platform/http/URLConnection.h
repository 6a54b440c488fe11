#pragma once
// The platform's plain URL connection on the client's transport. Redirects are followed (to http and
// https addresses only), and the request's timeoutInterval bounds the whole reply. Callbacks
// arrive on the run loop of the thread that scheduled the connection (the thread that made it with
// startImmediately, or that called start()): didReceiveResponse, didReceiveData (zero or more), then
// exactly one of connectionDidFinishLoading and didFailWithError. cancel() ends it with no further
// callback. As on the platform, a running connection keeps itself and its delegate alive until it ends
// or is cancelled.
//
// Threads: make, start and cancel on the scheduling thread; sendSynchronousRequest on any thread but
// the network thread.

#include "foundation/Object.h"
#include "foundation/Value.h"
#include "http/Error.h"
#include "http/URLRequest.h"

#include <memory>
#include <optional>

namespace ns {
class RunLoop;
}

namespace http {

class URLConnectionDelegate;

class URLConnection : public ns::Object {
public:
    struct SynchronousResult {
        std::optional<URLResponse> response; // absent when no reply came
        ns::Data data;
        std::optional<Error> error;
    };

    URLConnection();
    ~URLConnection() override;

    // Null when the address is empty.
    std::shared_ptr<URLConnection> initWithRequest(const URLRequest& request,
        const std::shared_ptr<URLConnectionDelegate>& delegate, bool startImmediately);
    // Starts a connection made with startImmediately = false; does nothing on a second call.
    void start();
    void cancel();
    const URLRequest& originalRequest() const { return m_request; }

    // Blocks until the reply arrived whole or failed; the request's timeoutInterval bounds the wait.
    static SynchronousResult sendSynchronousRequest(const URLRequest& request);

private:
    class Link;

    void deliverResponse(const URLResponse& response);
    void deliverPendingData();
    void deliverEnd(const std::optional<Error>& error);
    void release();

    URLRequest m_request;
    std::shared_ptr<URLConnectionDelegate> m_delegate; // held until the end, as the platform does
    std::shared_ptr<ns::RunLoop> m_loop;
    std::shared_ptr<Link> m_link;
    std::shared_ptr<URLConnection> m_keepAlive; // the running connection holds itself
    bool m_started = false;
    bool m_ended = false;
};

} // namespace http
