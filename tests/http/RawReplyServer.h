#pragma once
// A loopback listener for replies no well-behaved server sends: each connection it accepts has its
// request read, then receives the fixed bytes given at construction, and is closed. It counts the
// connections and keeps what clients sent, so a test can also show that nothing reached it. Listens on
// 127.0.0.1 on a free port; serves one connection at a time on its own thread; stops in its destructor.
// Every member may be called on any thread.

#include <atomic>
#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

namespace http_tests {

class RawReplyServer {
public:
    explicit RawReplyServer(std::string reply);
    ~RawReplyServer();
    RawReplyServer(const RawReplyServer&) = delete;
    RawReplyServer& operator=(const RawReplyServer&) = delete;

    int port() const { return m_port; }
    // "<scheme>://127.0.0.1:<port>" followed by the path (which starts with "/").
    std::string url(std::string_view path, std::string_view scheme = "http") const;

    std::size_t connections() const { return m_connections.load(); }
    // Everything clients sent, in arrival order.
    std::string received() const;

private:
    void serve();
    void answer(int client);

    std::string m_reply;
    int m_listener = -1;
    int m_port = 0;
    std::atomic<bool> m_stopping { false };
    std::atomic<std::size_t> m_connections { 0 };
    mutable std::mutex m_lock; // guards m_received
    std::string m_received;
    std::thread m_thread;
};

} // namespace http_tests
