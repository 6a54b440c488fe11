// How the engine reads the head of a reply: one line per rule.

#include "downloads/DownloadReply.h"

#include <gtest/gtest.h>

namespace {

using Kind = DownloadReply::Kind;

// offset is where the request asked the body to start. knownTotal is a size already known before
// this reply. kind and total are the expected reading.
struct ReplyCase {
    const char* what;
    int status;
    http::Headers headers;
    std::uint64_t offset;
    std::optional<std::uint64_t> knownTotal;
    Kind kind;
    std::optional<std::uint64_t> total;
};

// Query "x=1" and directory "/videos/a/" let the redirect cases show how relative locations are
// resolved.
const std::string kRequest = "http://127.0.0.1:9/videos/a/film.mp4?x=1";

// A 200 always means Restart, even when a range was asked for, with the total taken from
// Content-Length. A 206 continues only when its Content-Range start equals the offset, and its
// total comes after the slash, not from Content-Length. A total under 1024 is a DeadLink (1023
// dead, 1024 restarts, and a 206 whose total is 1000 is dead too). A 416 is Complete only when the
// declared or known total equals the offset. 404 and 410 are dead with no total, other failures
// give Failure, and chunked replies restart with no total.
TEST(DownloadReplyTest, EachReplyHeadIsReadByItsStatusAndDeclaredTotal)
{
    const std::vector<ReplyCase> cases = {
        { "a whole file", 200, { { "Content-Length", "5000" } }, 0, std::nullopt, Kind::Restart, 5000 },
        { "a whole file in answer to a range", 200, { { "Content-Length", "5000" } }, 300, std::nullopt, Kind::Restart, 5000 },
        { "the rest from the offset", 206, { { "Content-Range", "bytes 300-4999/5000" } }, 300, std::nullopt, Kind::Continue, 5000 },
        { "a rest of 10 bytes of a long file is not dead", 206, { { "Content-Range", "bytes 4990-4999/5000" }, { "Content-Length", "10" } },
            4990, std::nullopt, Kind::Continue, 5000 },
        { "a range from elsewhere", 206, { { "Content-Range", "bytes 0-4999/5000" } }, 300, std::nullopt, Kind::Failure, std::nullopt },
        { "a range without Content-Range", 206, {}, 300, std::nullopt, Kind::Failure, std::nullopt },
        { "1023 bytes in all", 200, { { "Content-Length", "1023" } }, 0, std::nullopt, Kind::DeadLink, 1023 },
        { "1024 bytes in all", 200, { { "Content-Length", "1024" } }, 0, std::nullopt, Kind::Restart, 1024 },
        { "a short file's rest", 206, { { "Content-Range", "bytes 100-999/1000" } }, 100, std::nullopt, Kind::DeadLink, 1000 },
        { "chunked, no length", 200, { { "Transfer-Encoding", "chunked" } }, 0, std::nullopt, Kind::Restart, std::nullopt },
        { "416 for a complete file", 416, { { "Content-Range", "bytes */5000" } }, 5000, std::nullopt, Kind::Complete, 5000 },
        { "416 without a total, the known one matches", 416, {}, 5000, 5000, Kind::Complete, 5000 },
        { "416 for a file that is not complete", 416, { { "Content-Range", "bytes */5000" } }, 4000, std::nullopt, Kind::Failure, std::nullopt },
        { "404", 404, { { "Content-Length", "200" } }, 300, std::nullopt, Kind::DeadLink, std::nullopt },
        { "410", 410, {}, 0, std::nullopt, Kind::DeadLink, std::nullopt },
        { "500", 500, { { "Content-Length", "90000" } }, 0, std::nullopt, Kind::Failure, std::nullopt },
        { "302 without a Location", 302, {}, 0, std::nullopt, Kind::Failure, std::nullopt },
    };
    for (const auto& c : cases) {
        // kRequest is passed on every call, though only redirects use it.
        const DownloadReply reply = readDownloadReply(c.status, c.headers, c.offset, c.knownTotal, kRequest);
        EXPECT_EQ(reply.kind, c.kind) << c.what;
        EXPECT_EQ(reply.totalSize, c.total) << c.what;
    }
}

// http and https locations are kept as written, scheme case included. "/x" takes the request's
// host, "x" takes the request's directory, and "//host" takes the request's scheme. Any other
// scheme, or an empty string, resolves to nothing, and readDownloadReply then reads the 302 as a
// Failure.
TEST(DownloadReplyTest, RedirectsResolveAgainstTheRequestAndStayOnTheWeb)
{
    const std::vector<std::pair<std::string, std::optional<std::string>>> cases = {
        { "http://127.0.0.1:9/other.mp4", "http://127.0.0.1:9/other.mp4" },
        { "HTTPS://mirror.test/f.mp4", "HTTPS://mirror.test/f.mp4" },
        { "/videos/b.mp4", "http://127.0.0.1:9/videos/b.mp4" },
        { "b.mp4?y=2", "http://127.0.0.1:9/videos/a/b.mp4?y=2" },
        { "//mirror.test/f.mp4", "http://mirror.test/f.mp4" },
        { "ftp://127.0.0.1/f.mp4", std::nullopt },
        { "file:///etc/passwd", std::nullopt },
        { "javascript:alert(1)", std::nullopt },
        { "", std::nullopt },
    };
    for (const auto& [location, expected] : cases) {
        EXPECT_EQ(resolveDownloadLocation(location, kRequest), expected) << location;
        const DownloadReply reply = readDownloadReply(302, { { "Location", location } }, 0, std::nullopt, kRequest);
        if (expected) {
            EXPECT_EQ(reply.kind, Kind::Redirect) << location;
            EXPECT_EQ(reply.location, *expected) << location;
        } else {
            EXPECT_EQ(reply.kind, Kind::Failure) << location;
        }
    }
    // A 302 whose location is refused is marked permanent.
    EXPECT_TRUE(readDownloadReply(302, { { "Location", "ftp://h/f" } }, 0, std::nullopt, kRequest).permanent);
}

} // namespace
