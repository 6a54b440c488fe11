/*
 * Collects bytes from the socket until the blank line that ends the header block is among them,
 * checking the size limit and waiting on poll before each read.
 */
#include "localservices/RequestHead.h"

#include <poll.h>
#include <sys/socket.h>

namespace localservices {

std::optional<std::string> readRequestHead(int connection, std::size_t maxBytes, int waitMilliseconds)
{
    std::string request;
    while (request.find("\r\n\r\n") == std::string::npos) {
        // The limit is checked before a read, so a returned block can pass maxBytes by less than
        // one 4096-byte read.
        if (request.size() >= maxBytes)
            return std::nullopt;
        pollfd wait { connection, POLLIN, 0 };
        if (poll(&wait, 1, waitMilliseconds) <= 0)
            return std::nullopt;
        char buffer[4096];
        const ssize_t received = recv(connection, buffer, sizeof(buffer), 0);
        if (received <= 0)
            return std::nullopt;
        request.append(buffer, static_cast<std::size_t>(received));
    }
    return request;
}

} // namespace localservices
