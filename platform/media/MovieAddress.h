#pragma once
// Where a movie player may read from: the content address as the reader opens it. An http:// or https://
// address is read over the network (and only over the network: a page it leads to cannot reach a local
// file); a file:// address, or a plain path, is read from the file (and only from files). Any other scheme
// (and an empty address) is refused, so that an address from outside cannot make the reader open something
// else. Pure; any thread.

#include <optional>
#include <string>
#include <string_view>

namespace media {

struct MovieAddress {
    // What the reader opens: the address itself, or the file's path.
    std::string location;
    // The reading protocols allowed for it, comma-separated.
    std::string protocols;

    // The address as the reader opens it; nothing when it is refused.
    static std::optional<MovieAddress> of(std::string_view address);
};

} // namespace media
