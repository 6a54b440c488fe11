#pragma once
// One reply of a service: status, content type, extra headers and a body that is either held in memory or
// produced piece by piece (for large files, which are never held whole). The server applies a "Range:
// bytes=A-" request to either kind (206 with Content-Range). A plain value; any thread.

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace localservices {

struct ServiceResponse {
    static constexpr const char* kPlainTextType = "text/plain; charset=utf-8";

    // Produces the bytes [offset, offset + length) of a streamed body (at least one of them); called from the
    // server's threads. An empty piece breaks the reply off: the connection closes short of the length.
    using Producer = std::function<std::string(std::uint64_t offset, std::size_t length)>;

    int status = 200;
    std::string contentType = kPlainTextType;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    // Set for a streamed body: its whole length and the producer of its pieces (body is then unused).
    std::uint64_t streamLength = 0;
    Producer producer;
    // A streamed body sent in chunks without declaring its length (and without range answers).
    bool chunked = false;

    static ServiceResponse text(int status, std::string text);
    static ServiceResponse content(std::string contentType, std::string body);
    // The error page a proxy in front of a service answers with (status 200): HTML, whose unclosed elements no
    // XML reader takes.
    static ServiceResponse proxyErrorPage();
};

} // namespace localservices
