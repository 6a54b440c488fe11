/*
 * Runs an httplib server on a loopback port in its own thread and routes every GET, POST, PUT,
 * DELETE and OPTIONS request to the handler a test registered for its method and exact path, or
 * answers 404. Each request is recorded before its handler runs. State keeps the count of replies
 * in progress, its peak, and the number of streams the client left, all under one lock, and the
 * server's callbacks reach State by raw pointer. A reply is a whole body or a stream function run
 * once through a StreamSink.
 */
#include "support/HTTPTestServer.h"

#include <httplib.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <mutex>
#include <thread>

namespace testing_support {

namespace {

// Header names compare without regard to case; the unsigned char cast keeps std::tolower defined
// for bytes above 127.
bool equalsIgnoringCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

// Lets a handler's stream function write through httplib's DataSink, refusing every write once the
// client has gone so that the function can stop early.
class SinkAdapter : public HTTPTestServer::StreamSink {
public:
    explicit SinkAdapter(httplib::DataSink& sink) : m_sink(sink) {}
    bool write(std::string_view bytes) override
    {
        if (!clientConnected())
            return false;
        return m_sink.write(bytes.data(), bytes.size());
    }
    bool clientConnected() const override { return m_sink.is_writable(); }

private:
    httplib::DataSink& m_sink;
};

} // namespace

struct HTTPTestServer::State {
    httplib::Server server;
    std::thread thread;
    // Set by the destructor so that holdWhile stops waiting while the server shuts down.
    std::atomic<bool> stopping { false };
    mutable std::mutex lock; // guards the members below
    std::map<std::string, std::map<std::string, Handler>> handlers; // method → path → handler
    std::vector<Request> seen;
    // Replies begun but not yet finished; maxInProgress keeps the highest value this reached, and
    // abandoned counts streams whose release reported failure.
    std::size_t inProgress = 0;
    std::size_t maxInProgress = 0;
    std::size_t abandoned = 0;

    void began()
    {
        std::lock_guard guard(lock);
        ++inProgress;
        maxInProgress = std::max(maxInProgress, inProgress);
    }

    void ended()
    {
        std::lock_guard guard(lock);
        --inProgress;
    }

    void serve(const httplib::Request& raw, httplib::Response& response)
    {
        // A copy of the parts a handler sees, taken before any lock.
        Request request;
        request.method = raw.method;
        request.path = raw.path;
        request.target = raw.target;
        for (const auto& [name, value] : raw.headers)
            request.headers.emplace(name, value);
        request.body = raw.body;
        Handler handler;
        {
            std::lock_guard guard(lock);
            // Recorded before the lookup, so requests without a handler, which are answered with
            // 404, still count in requests() and requestCount().
            seen.push_back(request);
            auto byMethod = handlers.find(raw.method);
            if (byMethod != handlers.end()) {
                auto byPath = byMethod->second.find(raw.path);
                if (byPath != byMethod->second.end())
                    handler = byPath->second;
            }
        }
        // Every path below pairs this with exactly one ended(): directly for a 404 or a whole
        // body, and through the releaser for a stream.
        began();
        if (!handler) {
            response.status = 404;
            response.set_content("not found", "text/plain");
            ended();
            return;
        }
        Reply reply = handler(request);
        response.status = reply.status;
        for (const auto& [name, value] : reply.headers)
            response.set_header(name, value);
        if (!reply.stream) {
            response.set_content(reply.body, reply.contentType);
            ended();
            return;
        }
        // The stream runs once; the provider may be called again after it returns, with nothing left.
        auto stream = std::make_shared<std::function<void(StreamSink&)>>(std::move(reply.stream));
        auto done = std::make_shared<bool>(false);
        // httplib calls this once it is done with the provider; a false success, such as a client
        // that left mid-stream, counts as abandoned.
        auto releaser = [this](bool success) {
            if (!success) {
                std::lock_guard guard(lock);
                ++abandoned;
            }
            ended();
        };
        // With a known length, httplib sends Content-Length and keeps calling the provider until
        // that many bytes are out; without one the reply is chunked, and sink.done() ends it.
        if (reply.streamLength) {
            response.set_content_provider(*reply.streamLength, reply.contentType,
                [stream, done](std::size_t, std::size_t, httplib::DataSink& sink) {
                    if (*done)
                        return false;
                    *done = true;
                    SinkAdapter adapter(sink);
                    (*stream)(adapter);
                    // Returning false tells httplib that the client is gone.
                    return adapter.clientConnected();
                },
                releaser);
        } else {
            response.set_chunked_content_provider(reply.contentType,
                [stream, done](std::size_t, httplib::DataSink& sink) {
                    if (*done)
                        return false;
                    *done = true;
                    SinkAdapter adapter(sink);
                    (*stream)(adapter);
                    if (!adapter.clientConnected())
                        return false;
                    sink.done();
                    return true;
                },
                releaser);
        }
    }
};

// Takes the first match in the headers' order and returns empty when none matches, so an absent
// header and an empty one read alike.
std::string HTTPTestServer::Request::header(std::string_view name) const
{
    for (const auto& [key, value] : headers) {
        if (equalsIgnoringCase(key, name))
            return value;
    }
    return {};
}

bool HTTPTestServer::Request::hasHeader(std::string_view name) const
{
    return std::any_of(headers.begin(), headers.end(), [&](const auto& field) { return equalsIgnoringCase(field.first, name); });
}

HTTPTestServer::HTTPTestServer() : m_state(std::make_shared<State>())
{
    auto* state = m_state.get();
    auto route = [state](const httplib::Request& request, httplib::Response& response) {
        // Handlers decide about ranges themselves (rangeReply, or a plain 200 that ignores them); the
        // library would otherwise cut every reply, error pages too, to the requested range. The request
        // object is the server's own non-const local, so clearing its parsed ranges is sound.
        const_cast<httplib::Request&>(request).ranges.clear();
        state->serve(request, response);
    };
    // One regular expression that matches every path, so unknown paths also reach serve and are
    // recorded.
    const char* pattern = "/.*";
    state->server.Get(pattern, route);
    state->server.Post(pattern, route);
    state->server.Put(pattern, route);
    state->server.Delete(pattern, route);
    state->server.Options(pattern, route);
    // One request per connection: an idle kept-alive connection would hold a server thread (and the
    // destructor) for the whole keep-alive time-out.
    state->server.set_keep_alive_max_count(1);
    // bind_to_any_port gives -1 when no port can be bound, and the wait for the listening loop
    // below is then skipped.
    m_port = state->server.bind_to_any_port("127.0.0.1");
    state->thread = std::thread([state] { state->server.listen_after_bind(); });
    // stop() before the listening loop runs would be lost, and the destructor would wait for ever.
    while (m_port > 0 && !state->server.is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

HTTPTestServer::~HTTPTestServer()
{
    m_state->stopping = true;
    // stopping is set first so that a stream waiting in holdWhile ends and its server thread can
    // be joined.
    m_state->server.stop();
    if (m_state->thread.joinable())
        m_state->thread.join();
}

std::string HTTPTestServer::url(std::string_view path) const
{
    return "http://127.0.0.1:" + std::to_string(m_port) + std::string(path);
}

void HTTPTestServer::handle(const std::string& method, const std::string& path, Handler handler)
{
    std::lock_guard guard(m_state->lock);
    // A second call for the same method and path replaces the handler; serve copies it per
    // request, so a request already running keeps the old one.
    m_state->handlers[method][path] = std::move(handler);
}

bool HTTPTestServer::holdWhile(StreamSink& sink, const std::function<bool()>& condition) const
{
    // A client that has left must not use up what the test hands out (a permit, say) for the next reply.
    while (sink.clientConnected() && !m_state->stopping && condition())
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    // Polls every 2 ms; the result tells the stream whether to go on writing, and it is false once
    // the client has left.
    return sink.clientConnected();
}

std::size_t HTTPTestServer::requestCount() const
{
    std::lock_guard guard(m_state->lock);
    return m_state->seen.size();
}

// Matches on path, not on target, so requests that differ only in their query count together.
std::size_t HTTPTestServer::requestCount(std::string_view path) const
{
    std::lock_guard guard(m_state->lock);
    return static_cast<std::size_t>(std::count_if(m_state->seen.begin(), m_state->seen.end(),
        [&](const Request& request) { return request.path == path; }));
}

std::size_t HTTPTestServer::maxConcurrentRequests() const
{
    std::lock_guard guard(m_state->lock);
    return m_state->maxInProgress;
}

std::size_t HTTPTestServer::requestsInProgress() const
{
    std::lock_guard guard(m_state->lock);
    return m_state->inProgress;
}

std::size_t HTTPTestServer::abandonedStreams() const
{
    std::lock_guard guard(m_state->lock);
    return m_state->abandoned;
}

// Returns a copy taken under the lock, so the test can read it while requests keep arriving.
std::vector<HTTPTestServer::Request> HTTPTestServer::requests() const
{
    std::lock_guard guard(m_state->lock);
    return m_state->seen;
}

std::optional<HTTPTestServer::Request> HTTPTestServer::lastRequest(std::string_view path) const
{
    std::lock_guard guard(m_state->lock);
    // Searches newest first, so the latest request to the path wins; it is returned by value.
    for (auto at = m_state->seen.rbegin(); at != m_state->seen.rend(); ++at) {
        if (at->path == path)
            return *at;
    }
    return std::nullopt;
}

HTTPTestServer::Reply HTTPTestServer::reply(std::string body, int status, std::vector<std::pair<std::string, std::string>> headers)
{
    Reply reply;
    reply.status = status;
    reply.headers = std::move(headers);
    reply.body = std::move(body);
    return reply;
}

// Example: a 10-byte body with pieceSize 4 is written as 4, 4 and 2 bytes; with withLength false
// the reply is chunked.
HTTPTestServer::Reply HTTPTestServer::piecewiseReply(std::string body, std::size_t pieceSize, bool withLength)
{
    Reply reply;
    if (withLength)
        reply.streamLength = body.size();
    reply.stream = [body = std::move(body), pieceSize](StreamSink& sink) {
        for (std::size_t at = 0; at < body.size(); at += pieceSize) {
            // Stops at the first refused write, that is, once the client has gone.
            if (!sink.write(std::string_view(body).substr(at, pieceSize)))
                return;
        }
    };
    return reply;
}

// Handles only the open-ended form "bytes=N-"; any other Range header, or none, gets the whole
// body with the Reply's default status.
HTTPTestServer::Reply HTTPTestServer::rangeReply(const Request& request, const std::string& bytes)
{
    Reply reply;
    auto range = request.header("Range");
    const std::string prefix = "bytes=";
    if (range.rfind(prefix, 0) == 0 && !range.empty() && range.back() == '-') {
        std::size_t start = 0;
        try {
            // A start that stoull cannot read, as in "bytes=-", throws and answers 416 with no
            // Content-Range.
            start = static_cast<std::size_t>(std::stoull(range.substr(prefix.size())));
        } catch (...) {
            reply.status = 416;
            return reply;
        }
        if (start >= bytes.size()) {
            reply.status = 416;
            reply.headers.emplace_back("Content-Range", "bytes */" + std::to_string(bytes.size()));
            return reply;
        }
        reply.status = 206;
        reply.headers.emplace_back("Content-Range",
            "bytes " + std::to_string(start) + "-" + std::to_string(bytes.size() - 1) + "/" + std::to_string(bytes.size()));
        reply.body = bytes.substr(start);
        return reply;
    }
    reply.body = bytes;
    return reply;
}

// Fills the bytes with xorshift steps from a fixed seed, so the same length always yields the same
// bytes, and a shorter result is a prefix of a longer one.
std::string HTTPTestServer::patternBytes(std::size_t length)
{
    std::string bytes(length, '\0');
    std::uint32_t state = 2463534242u;
    for (auto& byte : bytes) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        byte = static_cast<char>(state & 0xff);
    }
    return bytes;
}

} // namespace testing_support
