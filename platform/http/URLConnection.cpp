/*
 * Runs one HTTP request through the shared Transport and relays its events to the delegate on the
 * run loop that called start(). start() makes a Link, the TransferObserver handed to the
 * transport, and each Link callback posts a task to that loop. A task runs only while the
 * connection still exists and still holds that same Link, so cancel() and the end of the transfer
 * silence every event already queued. While running, the connection keeps a strong reference to
 * itself in m_keepAlive, and release() drops it after clearing the delegate.
 * sendSynchronousRequest skips the Link and the loop and blocks on the transport instead.
 */
#include "http/URLConnection.h"

#include "foundation/RunLoop.h"
#include "http/Request.h"
#include "http/Transport.h"
#include "http/URLConnectionDelegate.h"

#include <charconv>

namespace http {

namespace {

// Uses the requested URL when the head carries none. A Content-Length that from_chars cannot read
// as a leading integer, such as "abc", leaves expectedContentLength at -1, while "12abc" reads as
// 12.
URLResponse responseFrom(const TransferHead& head, const std::string& requestedURL)
{
    URLResponse response;
    response.url = head.url.empty() ? requestedURL : head.url;
    response.statusCode = head.status;
    response.headers = head.headers;
    if (auto length = headerValue(head.headers, "Content-Length")) {
        long long value = -1;
        auto [end, error] = std::from_chars(length->data(), length->data() + length->size(), value);
        if (error == std::errc())
            response.expectedContentLength = value;
    }
    return response;
}

// An empty method becomes GET, and a timeout of zero or less becomes kDefaultURLRequestTimeout, so
// 0 gives 60 seconds. A streamed transfer sets maxBodySize to 0, while the synchronous one uses
// kDefaultMaxBodySize.
TransferOptions optionsFrom(const URLRequest& request, bool stream)
{
    TransferOptions options;
    options.url = request.url;
    options.method = request.httpMethod.empty() ? "GET" : request.httpMethod;
    options.headers = request.headers;
    options.body = request.body;
    options.timeoutSeconds = request.timeoutInterval > 0 ? request.timeoutInterval : kDefaultURLRequestTimeout;
    options.followRedirects = true;
    options.streamBody = stream;
    options.maxBodySize = stream ? 0 : kDefaultMaxBodySize;
    return options;
}

} // namespace


// Carries the transfer's events to the scheduling loop; tasks run only while this link is the
// connection's current one.
class URLConnection::Link : public TransferObserver, public std::enable_shared_from_this<Link> {
public:
    Link(std::weak_ptr<URLConnection> connection, std::shared_ptr<ns::RunLoop> loop, std::string url)
        : m_connection(std::move(connection)), m_loop(std::move(loop)), m_url(std::move(url))
    {
    }

    // The transport's identifier for this transfer, stored once Transport::start returns; cancel
    // and takeData pass it back.
    std::atomic<std::uint64_t> id { 0 };

    void transferReceivedHead(const TransferHead& head) override
    {
        post([response = responseFrom(head, m_url)](URLConnection& connection) { connection.deliverResponse(response); });
    }

    bool transferReceivedData(const char* bytes, std::size_t length) override
    {
        bool needsDelivery = false;
        // PendingBody sets needsDelivery when a delivery task should be posted; its return value
        // is handed back to the transport unchanged.
        bool goOn = m_pendingBody.add(bytes, length, needsDelivery);
        if (needsDelivery)
            post([](URLConnection& connection) { connection.deliverPendingData(); });
        return goOn;
    }

    void transferEnded(TransferOutcome&& outcome) override
    {
        // Pending data is flushed before the end callback, so didReceiveData never follows
        // connectionDidFinishLoading or didFailWithError.
        post([error = outcome.error](URLConnection& connection) {
            connection.deliverPendingData();
            connection.deliverEnd(error);
        });
    }

    ns::Data takeData() { return m_pendingBody.take(id); }

private:
    void post(std::function<void(URLConnection&)> task)
    {
        // The task holds the connection weakly and the link strongly. It does nothing once the
        // connection is gone or its m_link has been reset or replaced, which is how cancel() and
        // deliverEnd() stop later events.
        m_loop->post([connection = m_connection, link = shared_from_this(), task = std::move(task)] {
            auto strong = connection.lock();
            if (strong && strong->m_link == link)
                task(*strong);
        });
    }

    std::weak_ptr<URLConnection> m_connection;
    std::shared_ptr<ns::RunLoop> m_loop;
    std::string m_url;
    PendingBody m_pendingBody;
};

URLConnection::URLConnection() = default;

URLConnection::~URLConnection()
{
    // A link that is still present means the transfer was neither ended nor cancelled, so the
    // transport is told to stop it.
    if (m_link)
        Transport::shared().cancel(m_link->id);
}

std::shared_ptr<URLConnection> URLConnection::initWithRequest(const URLRequest& request,
    const std::shared_ptr<URLConnectionDelegate>& delegate, bool startImmediately)
{
    if (request.url.empty())
        return nullptr;
    m_request = request;
    m_delegate = delegate;
    if (startImmediately)
        start();
    return self<URLConnection>();
}

void URLConnection::start()
{
    if (m_started)
        return;
    m_started = true;
    m_loop = ns::RunLoop::current();
    // The self-reference keeps the connection alive with no outside owner until deliverEnd or
    // cancel calls release().
    m_keepAlive = self<URLConnection>();
    auto link = std::make_shared<Link>(m_keepAlive, m_loop, m_request.url);
    m_link = link;
    // The link is made before the transfer starts so the transport gets its observer; the returned
    // id is stored on the link for cancelling and for taking data.
    link->id = Transport::shared().start(optionsFrom(m_request, true), link);
}

void URLConnection::cancel()
{
    if (m_ended)
        return;
    m_ended = true;
    if (m_link) {
        Transport::shared().cancel(m_link->id);
        // Resetting m_link makes every task the old link already posted find a mismatch and do
        // nothing.
        m_link.reset();
    }
    release();
}

void URLConnection::deliverResponse(const URLResponse& response)
{
    // Held locally so the connection outlives a delegate callback that cancels it and so drops its
    // self-reference.
    auto self = this->self<URLConnection>();
    if (!m_ended && m_delegate)
        m_delegate->didReceiveResponse(self, response);
}

void URLConnection::deliverPendingData()
{
    if (m_ended || !m_link)
        return;
    auto data = m_link->takeData();
    if (!data.empty() && m_delegate)
        m_delegate->didReceiveData(self<URLConnection>(), data);
}

void URLConnection::deliverEnd(const std::optional<Error>& error)
{
    if (m_ended)
        return;
    auto self = this->self<URLConnection>();
    // The end is marked and the link dropped before the delegate is called, so a cancel() from
    // inside the callback returns at once and no queued event runs afterwards. The delegate is
    // copied because release() resets m_delegate.
    m_ended = true;
    m_link.reset();
    auto delegate = m_delegate;
    if (delegate) {
        if (error)
            delegate->didFailWithError(self, *error);
        else
            delegate->connectionDidFinishLoading(self);
    }
    release();
}

void URLConnection::release()
{
    m_delegate.reset();
    // Last: this may drop the final reference to the connection.
    auto keepAlive = std::move(m_keepAlive);
}

URLConnection::SynchronousResult URLConnection::sendSynchronousRequest(const URLRequest& request)
{
    SynchronousResult result;
    if (request.url.empty()) {
        result.error = Error { ErrorKind::ConnectionFailure, "no address" };
        return result;
    }
    auto outcome = Transport::shared().runSynchronously(optionsFrom(request, false));
    // A zero status means no head arrived, so the response stays absent; the body and the error
    // are passed on either way.
    if (outcome.head.status != 0)
        result.response = responseFrom(outcome.head, request.url);
    result.data = std::move(outcome.body);
    result.error = std::move(outcome.error);
    return result;
}

} // namespace http
