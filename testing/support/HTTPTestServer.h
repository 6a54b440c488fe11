#pragma once
// A loopback HTTP server for tests: listens on 127.0.0.1 on a free port, serves on its own threads,
// stops in its destructor. Register handlers by method and exact path; a request with no handler gets
// 404. The server counts what a test needs: requests seen (per path too), the largest number of
// requests in progress at once (a request counts from its arrival until its reply is sent), and keeps
// a copy of every request.
//
// A reply is either a whole body or a stream: the stream writes pieces through a StreamSink and may
// hold the reply open (holdWhile) until the test releases it, the client goes away or the server stops.
// Handlers run on the server's threads; every member of the server may be called on any thread.

#include <atomic>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace testing_support {

class HTTPTestServer {
public:
    struct Request {
        std::string method;
        std::string path;
        std::string target;                           // path with its query, as sent
        std::multimap<std::string, std::string> headers; // names as the client wrote them
        std::string body;
        // The first value of a field, compared without regard to letter case; empty when absent.
        std::string header(std::string_view name) const;
        bool hasHeader(std::string_view name) const;
    };

    // Where a streamed reply writes its body.
    class StreamSink {
    public:
        virtual ~StreamSink() = default;
        // Sends a piece; false when the client has gone.
        virtual bool write(std::string_view bytes) = 0;
        virtual bool clientConnected() const = 0;
    };

    struct Reply {
        int status = 200;
        std::vector<std::pair<std::string, std::string>> headers;
        std::string body;
        std::string contentType = "application/octet-stream";
        // A streamed body: runs once on a server thread after the status and fields are sent. With
        // streamLength the reply carries that Content-Length; without, it is chunked.
        std::function<void(StreamSink&)> stream;
        std::optional<std::size_t> streamLength;
    };

    using Handler = std::function<Reply(const Request&)>;

    // A whole-body reply.
    static Reply reply(std::string body, int status = 200, std::vector<std::pair<std::string, std::string>> headers = {});
    // A body sent in pieces of the given size, with its Content-Length or chunked without one.
    static Reply piecewiseReply(std::string body, std::size_t pieceSize, bool withLength = true);

    HTTPTestServer();
    ~HTTPTestServer();
    HTTPTestServer(const HTTPTestServer&) = delete;
    HTTPTestServer& operator=(const HTTPTestServer&) = delete;

    int port() const { return m_port; }
    // "http://127.0.0.1:<port>" followed by the path (which starts with "/").
    std::string url(std::string_view path) const;

    void handle(const std::string& method, const std::string& path, Handler handler);
    void get(const std::string& path, Handler handler) { handle("GET", path, std::move(handler)); }
    void post(const std::string& path, Handler handler) { handle("POST", path, std::move(handler)); }

    // Blocks a streaming handler while the condition holds and the client is connected and the server
    // runs; answers whether the client is still connected.
    bool holdWhile(StreamSink& sink, const std::function<bool()>& condition) const;

    std::size_t requestCount() const;
    std::size_t requestCount(std::string_view path) const;
    std::size_t maxConcurrentRequests() const;
    std::size_t requestsInProgress() const;
    // Streamed replies whose client went away before the stream ended.
    std::size_t abandonedStreams() const;
    std::vector<Request> requests() const;
    std::optional<Request> lastRequest(std::string_view path) const;

    // A reply with the bytes that honours a "Range: bytes=N-" request (206 with Content-Range, or 416
    // past the end); otherwise 200 with all the bytes.
    static Reply rangeReply(const Request& request, const std::string& bytes);

    // Deterministic bytes of the given length (a repeating pattern that is not periodic at 256).
    static std::string patternBytes(std::size_t length);

private:
    struct State;
    std::shared_ptr<State> m_state;
    int m_port = 0;
};

} // namespace testing_support
