#pragma once
// One request of the UI framework: an address, what to send, how the URL cache may answer it, and the
// response object that reads the reply. Sent on the framework's request queue (URLRequestQueue), which
// carries the transfer over the platform's HTTP client and keeps the request alive while it loads.
//
// send() first asks the URL cache when the cache policy allows it: a stored reply younger than
// cacheExpirationAge (any stored reply when the age is kURLCacheNeverExpires) is handed to the response
// and the delegates hear requestDidFinishLoad before send() returns, with no requestDidStartLoad. Else
// the delegates hear requestDidStartLoad, also before send() returns, and the request goes to the
// network (at once, or when the queue has room); it then finishes, fails or is cancelled, each told
// through the main run loop. Only a 2xx reply that the response accepted is stored in the cache; an HTTP error
// status, a transport failure, a reply past the queue's size bound or a body the response refuses fails
// the request and stores nothing.
//
// The delegates are held weakly (several are allowed; a destroyed one is skipped). Main thread only.

#include "foundation/Object.h"
#include "foundation/Value.h"
#include "framework/URLRequestCachePolicy.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace fw {

class URLRequestDelegate;
class URLRequestQueue;
class URLResponse;

class URLRequest : public ns::Object {
public:
    // The character set a multipart body would be encoded in: the platform's code for UTF-8.
    static constexpr std::uint64_t kUTF8StringEncoding = 4;

    // A request for the address, with one delegate (which may be null).
    static ns::Ref<URLRequest> requestWithURL(const std::string& urlPath, const ns::Ref<URLRequestDelegate>& delegate);

    ns::Ref<URLRequest> init();
    ns::Ref<URLRequest> initWithURL(const std::string& urlPath, const ns::Ref<URLRequestDelegate>& delegate);

    const std::string& urlPath() const { return m_urlPath; }
    void setUrlPath(std::string urlPath) { m_urlPath = std::move(urlPath); }

    // The delegates still alive, in the order they were added.
    std::vector<ns::Ref<URLRequestDelegate>> delegates() const;
    // Adds a delegate (held weakly); adding one already present does nothing.
    void addDelegate(const ns::Ref<URLRequestDelegate>& delegate);
    void removeDelegate(const ns::Ref<URLRequestDelegate>& delegate);
    // Whether the object is one of the live delegates (compared as objects, whatever the base).
    bool hasDelegate(const ns::Ref<URLRequestDelegate>& delegate) const;

    // "GET" unless set.
    const std::string& httpMethod() const { return m_httpMethod; }
    void setHttpMethod(std::string method) { m_httpMethod = std::move(method); }
    const ns::Data& httpBody() const { return m_httpBody; }
    void setHttpBody(ns::Data body) { m_httpBody = std::move(body); }
    // Sent as the "Content-Type" header when not empty.
    const std::string& contentType() const { return m_contentType; }
    void setContentType(std::string contentType) { m_contentType = std::move(contentType); }
    // Extra header fields; setting a field again replaces its value.
    const std::map<std::string, std::string>& headers() const { return m_headers; }
    void setValue(const std::string& value, const std::string& field) { m_headers[field] = value; }

    URLRequestCachePolicy cachePolicy() const { return m_cachePolicy; }
    void setCachePolicy(URLRequestCachePolicy policy) { m_cachePolicy = policy; }
    // Seconds a stored reply may answer this request; kURLCacheNeverExpires for any age.
    double cacheExpirationAge() const { return m_cacheExpirationAge; }
    void setCacheExpirationAge(double seconds) { m_cacheExpirationAge = seconds; }
    // The key of this request's reply in the URL cache: the one set, else the digest of the address
    // (with the body for a POST request).
    std::string cacheKey() const;
    void setCacheKey(std::optional<std::string> key) { m_cacheKey = std::move(key); }

    const ns::Value& userInfo() const { return m_userInfo; }
    void setUserInfo(ns::Value userInfo) { m_userInfo = std::move(userInfo); }
    // Kept as the callers set it; bodies are sent exactly as given.
    std::uint64_t charsetForMultipart() const { return m_charsetForMultipart; }
    void setCharsetForMultipart(std::uint64_t charset) { m_charsetForMultipart = charset; }

    const ns::Ref<URLResponse>& response() const { return m_response; }
    void setResponse(ns::Ref<URLResponse> response) { m_response = std::move(response); }

    // From requestDidStartLoad until the request finishes, fails or is cancelled.
    bool isLoading() const { return m_isLoading; }
    // When the reply that finished the request was received (its storing time for a cached reply).
    std::optional<ns::Date> timestamp() const { return m_timestamp; }
    // Whether the last finish came from the URL cache.
    bool respondedFromCache() const { return m_respondedFromCache; }
    // The HTTP status of the last reply from the network; 0 before one arrived.
    int statusCode() const { return m_statusCode; }

    // Sends the request on the framework's main queue. Answers true when the URL cache answered it (it
    // has then finished already). A request that is loading is left as it is (false).
    bool send();
    // Stops a loading request: the delegates hear requestDidCancelLoad. Does nothing otherwise.
    void cancel();

private:
    friend class URLRequestQueue;

    // Tells every live delegate, in order, with the request and the delegate kept alive meanwhile.
    void tellDelegates(const std::function<void(URLRequestDelegate&, const ns::Ref<URLRequest>&)>& message);

    std::string m_urlPath;
    std::vector<ns::Weak<URLRequestDelegate>> m_delegates;
    std::string m_httpMethod = "GET";
    ns::Data m_httpBody;
    std::string m_contentType;
    std::map<std::string, std::string> m_headers;
    URLRequestCachePolicy m_cachePolicy = kURLRequestCachePolicyDefault;
    double m_cacheExpirationAge = kURLCacheDefaultExpirationAge;
    std::optional<std::string> m_cacheKey;
    ns::Value m_userInfo;
    std::uint64_t m_charsetForMultipart = kUTF8StringEncoding;
    ns::Ref<URLResponse> m_response;
    bool m_isLoading = false;
    std::optional<ns::Date> m_timestamp;
    bool m_respondedFromCache = false;
    int m_statusCode = 0;
    ns::Weak<URLRequestQueue> m_queue; // the queue loading the request
};

} // namespace fw
