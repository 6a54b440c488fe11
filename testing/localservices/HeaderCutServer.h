#pragma once
// A loopback listener whose every reply closes inside its header block: it reads the request's header
// block, sends a status line and part of a header field, and closes the connection. It stands beside the
// local services because their HTTP library always writes a header block whole.
//
// start() binds 127.0.0.1 on a free port and answers on one thread of its own, one connection at a time,
// until stop() or destruction. Call start, stop and the destructor from one thread; port() and
// baseAddress() from any thread once start has answered.

#include <string>
#include <thread>

namespace localservices {

class HeaderCutServer {
public:
    // What every reply consists of before the connection closes.
    static constexpr const char* kCutReply = "HTTP/1.1 200 OK\r\nContent-Type: text/pl";

    HeaderCutServer() = default;
    ~HeaderCutServer();
    HeaderCutServer(const HeaderCutServer&) = delete;
    HeaderCutServer& operator=(const HeaderCutServer&) = delete;

    // False (with a log line) when no socket can be bound or the server already runs.
    [[nodiscard]] bool start();
    void stop();

    int port() const { return m_port; }
    // "http://127.0.0.1:PORT"
    std::string baseAddress() const;

private:
    void serve();
    void answer(int connection) const;

    int m_listener = -1;
    int m_wakeRead = -1;
    int m_wakeWrite = -1;
    int m_port = 0;
    std::thread m_thread;
};

} // namespace localservices
