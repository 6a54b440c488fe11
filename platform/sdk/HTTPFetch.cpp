/*
 * Runs one HTTP request that bypasses the local cache and hands the reply, or nothing, to the
 * completion at most once. The Receiver delegate gathers the status, headers and body while
 * holding the fetch only weakly. It ends the fetch with the reply when loading finishes, and with
 * nothing on failure or when the body would exceed maxBytes. finish clears the connection and
 * takes the completion out before calling it. cancel and the destructor cancel the connection, so
 * a cancelled or destroyed fetch does not call back.
 */
#include "sdk/HTTPFetch.h"

#include "http/Error.h"
#include "http/URLConnection.h"
#include "http/URLConnectionDelegate.h"

namespace sdk {

class HTTPFetch::Receiver : public http::URLConnectionDelegate {
public:
    Receiver(const ns::Ref<HTTPFetch>& fetch, std::size_t maxBytes) : m_fetch(fetch), m_maxBytes(maxBytes) {}

    void didReceiveResponse(const std::shared_ptr<http::URLConnection>&, const http::URLResponse& response) override
    {
        m_reply.status = response.statusCode;
        m_reply.headers = response.headers;
        // Each response starts the body afresh, so only data after the latest response is kept.
        m_reply.body.clear();
    }
    void didReceiveData(const std::shared_ptr<http::URLConnection>& connection, const ns::Data& data) override
    {
        // The limit counts the whole body. With 2 MiB allowed (2,097,152 bytes), 2,000,000 bytes
        // held plus a 200,000-byte chunk is refused, while reaching exactly 2,097,152 is accepted.
        if (m_reply.body.size() + data.size() > m_maxBytes) {
            // The cancel lets go of this receiver: nothing of it is used afterwards.
            auto fetch = m_fetch.lock();
            // The weak link is reset before the cancel, so any callback the cancel triggers finds
            // no fetch to finish again.
            m_fetch.reset();
            connection->cancel();
            if (fetch)
                fetch->finish(std::nullopt);
            return;
        }
        m_reply.body.insert(m_reply.body.end(), data.begin(), data.end());
    }
    void didFailWithError(const std::shared_ptr<http::URLConnection>&, const http::Error&) override { end(std::nullopt); }
    void connectionDidFinishLoading(const std::shared_ptr<http::URLConnection>&) override { end(std::move(m_reply)); }

private:
    void end(std::optional<Reply> reply)
    {
        if (auto fetch = m_fetch.lock())
            fetch->finish(std::move(reply));
        // After the first end, any further delegate call finds no fetch and does nothing.
        m_fetch.reset();
    }

    ns::Weak<HTTPFetch> m_fetch;
    std::size_t m_maxBytes;
    Reply m_reply;
};

ns::Ref<HTTPFetch> HTTPFetch::start(const std::string& url, const http::Headers& headers, std::size_t maxBytes,
    double timeoutSeconds, Completion completion)
{
    if (url.empty())
        return nullptr;
    auto fetch = ns::alloc<HTTPFetch>();
    fetch->m_completion = std::move(completion);
    http::URLRequest request = http::URLRequest::requestWithURL(url,
        http::URLRequestCachePolicy::ReloadIgnoringLocalCacheData, timeoutSeconds);
    request.headers = headers;
    fetch->m_connection = ns::alloc<http::URLConnection>()->initWithRequest(request,
        std::make_shared<Receiver>(fetch, maxBytes), true);
    // When no connection is made, the fetch and its completion are dropped and the caller gets
    // null with no callback.
    if (!fetch->m_connection)
        return nullptr;
    return fetch;
}

HTTPFetch::~HTTPFetch()
{
    if (m_connection)
        m_connection->cancel();
}

void HTTPFetch::cancel()
{
    // The completion is cleared before the connection is cancelled, so no reply or failure can
    // reach it afterwards.
    m_completion = nullptr;
    if (m_connection)
        m_connection->cancel();
    m_connection = nullptr;
}

void HTTPFetch::finish(std::optional<Reply> reply)
{
    m_connection = nullptr;
    // Taken out first: the completion may drop the last reference to this fetch.
    auto completion = std::move(m_completion);
    m_completion = nullptr;
    if (completion)
        completion(std::move(reply));
}

} // namespace sdk
