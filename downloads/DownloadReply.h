#pragma once
// How the download engine reads the head of a transfer's reply, before any of its body is taken: whether
// the body is the file's bytes from the resume offset on, the whole file again, the end of a file that is
// already complete, a redirect, a dead link or a failure. A pure function, so that every rule is one line
// of a table in the tests.
//
// The rules:
// - 206 whose Content-Range starts at the resume offset: the body continues the file. Any other start fails.
// - 200: the whole file again; the file is written from byte 0 (and cut there first).
// - 416 with a file whose held bytes equal the total (Content-Range "bytes */TOTAL", else the total known
//   before): the file is complete. Otherwise a failure.
// - 301, 302, 303, 307, 308 with a Location: a redirect to that address resolved against the request's,
//   which must be http or https; any other scheme fails for good (trying again leads there again).
// - 404 and 410: a dead link.
// - Every other status fails.
// - The declared total of the file (the Content-Range total, or the Content-Length of a reply from byte 0)
//   of 1023 bytes or less is a dead link. A reply that declares no length (chunked) is not dead.

#include "http/Headers.h"

#include <cstdint>
#include <optional>
#include <string>

struct DownloadReply {
    enum class Kind { Continue, Restart, Complete, Redirect, DeadLink, Failure };

    Kind kind = Kind::Failure;
    // The whole file's size, when the reply declares it.
    std::optional<std::uint64_t> totalSize;
    // Where a redirect leads (absolute).
    std::string location;
    // A short reason for the log, for a failure.
    std::string reason;
    // A failure that trying again cannot mend (a redirect to another scheme).
    bool permanent = false;
};

// The largest file the engine takes as a dead link's error page.
inline constexpr std::uint64_t kDeadLinkMaximumBytes = 1023;

DownloadReply readDownloadReply(int status, const http::Headers& headers, std::uint64_t resumeOffset,
    std::optional<std::uint64_t> knownTotal, const std::string& requestURL);

// Whether the address is one a download may fetch: http or https (letter case ignored), with more than the scheme.
bool isDownloadAddress(const std::string& url);

// The address a Location names, resolved against the request's address; nothing unless it is http or https.
std::optional<std::string> resolveDownloadLocation(const std::string& location, const std::string& requestURL);
