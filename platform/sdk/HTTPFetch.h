#pragma once
// A GET of a small document on the main loop, for the outside clients: the reply's status, fields and
// body when it came whole within the time-out and was at most the byte limit long; nothing on any
// failure (no reply, cut off, too long). Made on the main thread; the completion runs there, at most
// once, and not after cancel().

#include "foundation/Object.h"
#include "foundation/Value.h"
#include "http/Headers.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

namespace http {
class URLConnection;
}

namespace sdk {

class HTTPFetch : public ns::Object {
public:
    struct Reply {
        int status = 0;
        http::Headers headers;
        ns::Data body;
    };
    using Completion = std::function<void(std::optional<Reply>)>;

    // Starts the GET; null (and no completion) for an empty address.
    static ns::Ref<HTTPFetch> start(const std::string& url, const http::Headers& headers, std::size_t maxBytes,
        double timeoutSeconds, Completion completion);
    // Destroying the fetch cancels it.
    ~HTTPFetch() override;
    void cancel();

private:
    class Receiver;
    void finish(std::optional<Reply> reply);

    ns::Ref<http::URLConnection> m_connection;
    Completion m_completion;
};

} // namespace sdk
