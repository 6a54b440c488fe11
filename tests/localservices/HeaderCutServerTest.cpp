// The listener whose replies close inside their header block.

#include "localservices/HeaderCutServer.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

namespace {

// Sends the request on a fresh connection and reads until the server closes; nothing when no connection.
std::string exchangeWithHeaderCutServer(int port, const std::string& request)
{
    const int connection = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    std::string received;
    if (connect(connection, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0
        && send(connection, request.data(), request.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(request.size())) {
        char buffer[1024];
        ssize_t count = 0;
        while ((count = recv(connection, buffer, sizeof(buffer), 0)) > 0)
            received.append(buffer, static_cast<std::size_t>(count));
    }
    close(connection);
    return received;
}

TEST(HeaderCutServerTest, EveryReplyClosesInsideItsHeaderBlock)
{
    localservices::HeaderCutServer server;
    ASSERT_TRUE(server.start());
    EXPECT_FALSE(server.start()) << "already running";
    // One connection after another, each gets the same cut reply.
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(exchangeWithHeaderCutServer(server.port(), "GET /a HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n"),
            localservices::HeaderCutServer::kCutReply);
    }
    server.stop();
    EXPECT_EQ(exchangeWithHeaderCutServer(server.port(), "GET / HTTP/1.1\r\n\r\n"), "") << "stopped";
}

} // namespace
