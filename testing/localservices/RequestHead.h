#pragma once
// Reading an HTTP request's header block from a connected socket, for the small servers that speak to the
// socket themselves (a server that cuts its reply short, a benchmark's relay). Any thread.

#include <cstddef>
#include <optional>
#include <string>

namespace localservices {

// The bytes received up to and including the blank line that ends the header block (and whatever followed it
// in the same reads); nothing when the peer closed, a read failed, no byte came for waitMilliseconds, or the
// block passed maxBytes first.
std::optional<std::string> readRequestHead(int connection, std::size_t maxBytes, int waitMilliseconds);

} // namespace localservices
