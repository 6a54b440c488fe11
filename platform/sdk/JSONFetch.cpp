#include "sdk/JSONFetch.h"

#include "foundation/JSON.h"
#include "http/Error.h"
#include "http/URLConnection.h"
#include "http/URLConnectionDelegate.h"

namespace sdk {

namespace {
constexpr double kTimeoutSeconds = 20;
}

class JSONFetch::Receiver : public http::URLConnectionDelegate {
public:
    explicit Receiver(const ns::Ref<JSONFetch>& fetch) : m_fetch(fetch) {}

    void didReceiveResponse(const std::shared_ptr<http::URLConnection>&, const http::URLResponse& response) override
    {
        m_status = response.statusCode;
        m_body.clear();
    }
    void didReceiveData(const std::shared_ptr<http::URLConnection>& connection, const ns::Data& data) override
    {
        if (m_body.size() + data.size() > kMaxBytes) {
            connection->cancel();
            end(std::nullopt);
            return;
        }
        m_body.insert(m_body.end(), data.begin(), data.end());
    }
    void didFailWithError(const std::shared_ptr<http::URLConnection>&, const http::Error&) override { end(std::nullopt); }
    void connectionDidFinishLoading(const std::shared_ptr<http::URLConnection>&) override
    {
        if (m_status != 200) {
            end(std::nullopt);
            return;
        }
        ns::Value value = ns::JSON::parse(std::span<const std::uint8_t>(m_body.data(), m_body.size()));
        end(value.isNull() ? std::nullopt : std::optional(std::move(value)));
    }

private:
    void end(std::optional<ns::Value> value)
    {
        if (auto fetch = m_fetch.lock())
            fetch->finish(std::move(value));
        m_fetch.reset();
    }

    ns::Weak<JSONFetch> m_fetch;
    int m_status = 0;
    ns::Data m_body;
};

ns::Ref<JSONFetch> JSONFetch::start(const std::string& url, const http::Headers& headers, Completion completion)
{
    if (url.empty())
        return nullptr;
    auto fetch = ns::alloc<JSONFetch>();
    fetch->m_completion = std::move(completion);
    http::URLRequest request = http::URLRequest::requestWithURL(url,
        http::URLRequestCachePolicy::ReloadIgnoringLocalCacheData, kTimeoutSeconds);
    request.headers = headers;
    fetch->m_connection = ns::alloc<http::URLConnection>()->initWithRequest(request, std::make_shared<Receiver>(fetch), true);
    if (!fetch->m_connection)
        return nullptr;
    return fetch;
}

void JSONFetch::cancel()
{
    m_completion = nullptr;
    if (m_connection)
        m_connection->cancel();
    m_connection = nullptr;
}

void JSONFetch::finish(std::optional<ns::Value> value)
{
    m_connection = nullptr;
    // Taken out first: the completion may drop the last reference to this fetch.
    auto completion = std::move(m_completion);
    m_completion = nullptr;
    if (completion)
        completion(std::move(value));
}

} // namespace sdk
