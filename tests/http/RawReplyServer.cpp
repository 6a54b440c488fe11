/*
 * Runs a loopback TCP server that answers every connection with the same fixed bytes, whatever the
 * request was. The constructor binds to a port the system picks, reads that port back for url(),
 * and starts one thread that accepts and answers connections one at a time. Each request's bytes
 * are added to a log read through received() under a lock. After the reply, only the write side is
 * shut down, so the client reads end-of-stream straight after the last byte, even in the middle of
 * a header block. The destructor stops the loop by shutting down the listener.
 */
#include "RawReplyServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace http_tests {

namespace {

// How long a connection may stay silent before its request counts as complete: clients of other
// protocols send no blank line after their request.
constexpr int kRequestQuietMilliseconds = 300;

} // namespace

RawReplyServer::RawReplyServer(std::string reply) : m_reply(std::move(reply))
{
    m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    // sin_port stays zero, so bind picks a free port, which getsockname then reads back.
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (m_listener < 0 || ::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0
        || ::listen(m_listener, 16) != 0
        || ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        throw std::runtime_error("cannot listen on 127.0.0.1");
    m_port = ntohs(address.sin_port);
    m_thread = std::thread([this] { serve(); });
}

RawReplyServer::~RawReplyServer()
{
    // Set before the shutdown, so when accept4 fails, the loop sees the flag and ends.
    m_stopping = true;
    // Wakes the accept below.
    ::shutdown(m_listener, SHUT_RDWR);
    m_thread.join();
    ::close(m_listener);
}

std::string RawReplyServer::url(std::string_view path, std::string_view scheme) const
{
    return std::string(scheme) + "://127.0.0.1:" + std::to_string(m_port) + std::string(path);
}

std::string RawReplyServer::received() const
{
    std::lock_guard guard(m_lock);
    return m_received;
}

void RawReplyServer::serve()
{
    while (!m_stopping) {
        // A failed accept just goes round again, and the loop then checks m_stopping.
        int client = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0)
            continue;
        ++m_connections;
        answer(client);
        ::close(client);
    }
}

void RawReplyServer::answer(int client)
{
    std::string request;
    pollfd waiting { client, POLLIN, 0 };
    // Reads until the blank line after the headers, or until the connection has been quiet for 300
    // ms.
    while (request.find("\r\n\r\n") == std::string::npos && ::poll(&waiting, 1, kRequestQuietMilliseconds) > 0) {
        char buffer[4096];
        auto got = ::recv(client, buffer, sizeof buffer, 0);
        if (got <= 0)
            break;
        request.append(buffer, static_cast<std::size_t>(got));
    }
    {
        std::lock_guard guard(m_lock);
        m_received += request;
    }
    std::size_t sent = 0;
    while (sent < m_reply.size()) {
        // MSG_NOSIGNAL turns a client that has already closed into an error return here instead of
        // a SIGPIPE.
        auto done = ::send(client, m_reply.data() + sent, m_reply.size() - sent, MSG_NOSIGNAL);
        if (done <= 0)
            break;
        sent += static_cast<std::size_t>(done);
    }
    ::shutdown(client, SHUT_WR);
}

} // namespace http_tests
