/*
 * Runs a loopback listener on its own thread and answers each connection with kCutReply before
 * closing it. start() opens the socket and a wake pipe, then spawns serve(). stop() writes one
 * byte to the pipe so serve()'s poll returns, joins the thread and only then closes all three
 * descriptors. Connections are handled one at a time on the serving thread.
 */
#include "localservices/HeaderCutServer.h"

#include "localservices/RequestHead.h"

#include "foundation/Log.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string_view>

namespace localservices {

namespace {

// How long one connection may take to send its request before it is closed unanswered.
constexpr int kRequestWaitMilliseconds = 2000;
// Byte limit passed to readRequestHead for one request's header block.
constexpr std::size_t kMaxRequestHeaderBytes = 64 * 1024;

} // namespace

HeaderCutServer::~HeaderCutServer()
{
    stop();
}

std::string HeaderCutServer::baseAddress() const
{
    return "http://127.0.0.1:" + std::to_string(m_port);
}

bool HeaderCutServer::start()
{
    if (m_thread.joinable()) {
        ns::log("header-cut server: already running");
        return false;
    }
    int wake[2];
    const int listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    // The zeroed port lets the system pick a free port; getsockname reads the chosen one back into
    // address.
    if (listener < 0 || bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0
        || listen(listener, SOMAXCONN) != 0 || getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0
        || pipe2(wake, O_CLOEXEC) != 0) {
        ns::log(std::string("header-cut server: cannot listen on 127.0.0.1: ") + std::strerror(errno));
        // Only the listener can be open here: pipe2 is the last step, and when it fails it leaves
        // nothing open.
        if (listener >= 0)
            close(listener);
        return false;
    }
    m_listener = listener;
    m_wakeRead = wake[0];
    m_wakeWrite = wake[1];
    m_port = ntohs(address.sin_port);
    m_thread = std::thread([this] { serve(); });
    return true;
}

void HeaderCutServer::stop()
{
    if (!m_thread.joinable())
        return;
    const char stopByte = 0;
    // Retries only on EINTR; this byte is what makes serve() leave its poll.
    while (write(m_wakeWrite, &stopByte, 1) < 0 && errno == EINTR) {
    }
    m_thread.join();
    // Closed only after the join, so the serving thread never polls or accepts on a closed
    // descriptor.
    for (int descriptor : { m_listener, m_wakeRead, m_wakeWrite })
        close(descriptor);
    m_listener = m_wakeRead = m_wakeWrite = -1;
}

void HeaderCutServer::serve()
{
    for (;;) {
        pollfd waits[2] = { { m_listener, POLLIN, 0 }, { m_wakeRead, POLLIN, 0 } };
        if (poll(waits, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            ns::log(std::string("header-cut server: poll failed: ") + std::strerror(errno));
            return;
        }
        // The wake pipe takes priority over a waiting connection: once stop() has written, serve()
        // returns without accepting.
        if (waits[1].revents != 0)
            return;
        const int connection = accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
        // A failed accept just goes back to poll.
        if (connection < 0)
            continue;
        answer(connection);
        close(connection);
    }
}

void HeaderCutServer::answer(int connection) const
{
    // The reply goes out only once the request is in: closing with unread bytes would reset the
    // connection, and the client would see a reset instead of a header block cut short.
    if (!readRequestHead(connection, kMaxRequestHeaderBytes, kRequestWaitMilliseconds))
        return;
    const std::string_view reply = kCutReply;
    // MSG_NOSIGNAL stops a client that has already gone from raising SIGPIPE; the result is
    // ignored because the connection closes next anyway.
    send(connection, reply.data(), reply.size(), MSG_NOSIGNAL);
}

} // namespace localservices
