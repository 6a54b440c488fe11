// Which addresses a movie is read from, and how: network addresses only over the network, files only as
// files, anything else refused.

#include "media/MovieAddress.h"

#include <gtest/gtest.h>

namespace {

TEST(MovieAddressTest, NetworkAddressesAndFilesAreReadEachTheirOwnWay)
{
    struct Case {
        std::string address;
        std::optional<std::string> location; // nothing: refused
        std::string protocols;
    };
    // Network addresses are allowed these protocols and files only file; a refused address gets
    // none.
    const std::string network = "http,https,tcp,tls,crypto";
    // http and https, in any letter case, are kept verbatim; paths and file URLs become file:
    // locations with percent escapes decoded and a localhost host dropped. Another host, other
    // schemes, compound addresses, empty input and a NUL byte, raw or escaped, are refused.
    const std::vector<Case> cases = {
        { "http://127.0.0.1:8080/v/film.mp4?hd=1", "http://127.0.0.1:8080/v/film.mp4?hd=1", network },
        { "HTTPS://example.invalid/film.mp4", "HTTPS://example.invalid/film.mp4", network },
        { "/var/clips/film.mp4", "file:/var/clips/film.mp4", "file" },
        { "clips/film.mp4", "file:clips/film.mp4", "file" },
        { "file:///var/my%20clips/%E7%89%87.mp4", "file:/var/my clips/片.mp4", "file" },
        { "file://localhost/var/film.mp4", "file:/var/film.mp4", "file" },
        { "file://server/var/film.mp4", std::nullopt, "" },
        { "ftp://127.0.0.1/film.mp4", std::nullopt, "" },
        { "concat:/a.mp4|/b.mp4", std::nullopt, "" },
        { "subfile,,start,0,end,10,,:/etc/passwd", std::nullopt, "" },
        { "data:video/mp4;base64,AAAA", std::nullopt, "" },
        { "", std::nullopt, "" },
        { std::string("/a\0b.mp4", 8), std::nullopt, "" },
        { "file:///a%00b.mp4", std::nullopt, "" },
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.address);
        const auto address = media::MovieAddress::of(test.address);
        ASSERT_EQ(address.has_value(), test.location.has_value());
        // Refused addresses have no location or protocols to compare.
        if (!address)
            continue;
        EXPECT_EQ(address->location, *test.location);
        EXPECT_EQ(address->protocols, test.protocols);
    }
}

} // namespace
