#include "media/MovieAddress.h"

#include "foundation/Text.h"
#include "foundation/URLEscaping.h"

namespace media {

namespace {

constexpr std::string_view kNetworkProtocols = "http,https,tcp,tls,crypto";
constexpr std::string_view kFileProtocols = "file";
constexpr std::string_view kFileScheme = "file://";

bool startsWithIgnoringCase(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size() && ns::caseInsensitiveCompare(text.substr(0, prefix.size()), prefix) == 0;
}

} // namespace

std::optional<MovieAddress> MovieAddress::of(std::string_view address)
{
    if (address.empty() || address.find('\0') != std::string_view::npos)
        return std::nullopt;
    if (startsWithIgnoringCase(address, "http://") || startsWithIgnoringCase(address, "https://"))
        return MovieAddress { std::string(address), std::string(kNetworkProtocols) };
    if (startsWithIgnoringCase(address, kFileScheme)) {
        // file:///path, or file://localhost/path: an absolute path, its escapes decoded.
        std::string_view rest = address.substr(kFileScheme.size());
        if (startsWithIgnoringCase(rest, "localhost/"))
            rest.remove_prefix(std::string_view("localhost").size());
        if (!rest.starts_with('/'))
            return std::nullopt;
        std::string path = ns::stringByReplacingPercentEscapesUsingEncoding(rest);
        // A %00 escape that decodes to NUL is refused.
        if (path.find('\0') != std::string::npos)
            return std::nullopt;
        return MovieAddress { "file:" + path, std::string(kFileProtocols) };
    }
    // A plain path; anything with a scheme of its own ("concat:", "ftp://") is not one.
    const auto colon = address.find(':');
    const auto slash = address.find('/');
    if (colon != std::string_view::npos && (slash == std::string_view::npos || colon < slash))
        return std::nullopt;
    return MovieAddress { "file:" + std::string(address), std::string(kFileProtocols) };
}

} // namespace media
