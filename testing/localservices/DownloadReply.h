#pragma once
// What a download address is answered with, worked out before a byte is written: the status and headers
// of the reply, which bytes of the file its body carries, how they are framed and where the body ends.
//
// An address (the path after kPrefix, "/downloads/") is "<fault>/<bytes>/<name>": name one path component of
// letters, digits, ".", "-" and "_" that does not begin with "." (at most 64), bytes the file's size in 1
// to 12 digits; the file is DownloadContent of the name, that long. Faults:
//   ok              200 whole, or 206 with Content-Range for "Range: bytes=A-" or "bytes=A-B"; 416 with
//                   "Content-Range: bytes */SIZE" for a start at or past the end; Accept-Ranges: bytes.
//                   Another form of Range is not understood: the whole file, 200.
//   drop            as ok, but the connection closes after at most kDropLimit body bytes of any reply
//   norange         200 with the whole file whatever the Range; Accept-Ranges: none
//   gone-on-resume  as ok without Range; a small HTML page with 404 for any request with Range
//   few-bytes       200 with the 12 bytes VideoFileService::kFewBytesBody; Accept-Ranges: none
//   stall           as ok, but the body stops after the first half of the asked bytes; the connection is
//                   held open until the services stop
//   loop            302 to itself, Location "/downloads/loop/<bytes>/<name>?hop=N+1" (N the request's
//                   hop, 0 without one)
//   other-scheme    302 to "ftp://127.0.0.1/<name>"
//   long-length     as ok, but Content-Length is kLongLengthExtra more than the bytes sent; then the
//                   connection closes
//   chunked         ok's bodies in chunked transfer encoding, no Content-Length (Content-Range on 206)
// Any other address answers 404. Files and few bytes are "video/mp4". A plain value; any thread.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace localservices {

struct DownloadReply {
    // Where the download addresses begin.
    static constexpr std::string_view kPrefix = "/downloads/";
    static constexpr std::uint64_t kDropLimit = 1 << 20;
    static constexpr std::uint64_t kLongLengthExtra = 1000;

    enum class Framing { Length, Chunked };
    // What happens once sendLimit body bytes are out and the body is not complete.
    enum class AfterLimit { Close, HoldUntilStop };

    int status = 404;
    std::string contentType = "text/plain; charset=utf-8";
    std::vector<std::pair<std::string, std::string>> headers;
    // The body of a reply without file bytes (a page, the few bytes, a redirect's text).
    std::string text;

    // Set when the body is the bytes [first, first + count) of file `name` (text is then unused).
    bool carriesFile = false;
    std::string name;
    std::uint64_t first = 0;
    std::uint64_t count = 0;
    Framing framing = Framing::Length;
    // The Content-Length of a Framing::Length body.
    std::uint64_t declaredLength = 0;
    // The body bytes sent before the reply ends, count when it ends complete.
    std::uint64_t sendLimit = 0;
    AfterLimit afterLimit = AfterLimit::Close;

    // The reply to the address with the request's Range header (nothing when it has none) and its "hop"
    // query value (empty when it has none).
    static DownloadReply forAddress(std::string_view address, const std::optional<std::string>& range, std::string_view hop);
};

} // namespace localservices
