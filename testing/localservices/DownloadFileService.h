#pragma once
// The download files: GET (and HEAD, the headers alone) "/downloads/<fault>/<bytes>/<name>", files of any
// size made of DownloadContent and served with the faults a download meets (DownloadReply lists them).
// These routes are mounted on the HTTP server itself, ahead of the router: their replies end bodies
// early, declare lengths they do not send and send chunks, which the router's replies cannot.
//
// Rate: each reply's body is paced per connection (DownloadPace) at the query parameter "rate" (bytes a
// second, 1 to 12 digits; 0 unpaced) when the request has one, else at the service's default rate; a rate
// that is not a number answers 400. A stop of the services ends every paced or stalled reply at once (the
// connection closes); a stalled reply otherwise holds one server thread until the stop.
//
// Every request is recorded in arrival order for tests (asks()), with the pace of its body and the
// chunks written so far. Server threads answer; asks() from any thread.

#include "localservices/SlowAnswerGate.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace httplib {
class Server;
struct Request;
struct Response;
}

namespace localservices {

// One request to the download files, as the service saw and answered it.
struct DownloadAsk {
    std::string method;
    // The path, decoded, e.g. "/downloads/loop/10/a.mp4", and the query as asked ("hop=1"; empty without).
    std::string path;
    std::string query;
    // The Range header's text, or empty.
    std::string range;
    // The pace of the body: bytes a second (0 unpaced) and the most bytes one chunk carries.
    std::uint64_t rate = 0;
    std::size_t chunkBytes = 0;
    // Body chunks and bytes written so far (none for HEAD or a reply without file bytes).
    std::uint64_t chunks = 0;
    std::uint64_t bytesSent = 0;
};

class DownloadFileService {
public:
    // defaultRate: bytes a second for requests without "rate"; 0 unpaced.
    explicit DownloadFileService(std::uint64_t defaultRate);
    DownloadFileService(const DownloadFileService&) = delete;
    DownloadFileService& operator=(const DownloadFileService&) = delete;

    // Mounts the routes; call before the server's catch-all routes, which would otherwise take them.
    void addRoutes(httplib::Server& server);

    // Every request so far, in arrival order.
    std::vector<DownloadAsk> asks() const;

    // Paced and stalled replies end at once once the services stop, and wait again once they start.
    void releaseSlowAnswers() { m_gate.release(); }
    void holdSlowAnswers() { m_gate.hold(); }

private:
    struct Transfer;

    void answer(const httplib::Request& request, httplib::Response& response);
    // Hands the reply's file bytes to the server, which asks for them chunk by chunk once the header
    // block is out.
    void sendBody(std::shared_ptr<Transfer> transfer, httplib::Response& response);
    std::size_t record(DownloadAsk ask);
    // Writes the chunk of the body that begins at body byte `offset`, once it is due; false to end the
    // reply (the connection then closes).
    bool sendChunk(Transfer& transfer, std::uint64_t offset, const std::function<bool(const char*, std::size_t)>& write);
    void noteChunk(std::size_t ask, std::size_t bytes);

    const std::uint64_t m_defaultRate;
    SlowAnswerGate m_gate;
    mutable std::mutex m_asksLock;
    std::vector<DownloadAsk> m_asks; // guarded by m_asksLock
};

} // namespace localservices
