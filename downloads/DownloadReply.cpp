/*
 * Reads the head of a transfer's reply into a DownloadReply, and resolves and checks redirect
 * addresses. readDownloadReply first parses Content-Range and Content-Length, then picks the kind
 * by status. A redirect goes through resolveDownloadLocation, which builds an absolute address and
 * keeps it only if isDownloadAddress accepts it. Replies of 206 and 200 then pass the dead-link
 * size check. No state is kept between calls, so the same status, headers, offset, total and
 * address always give the same reply.
 */
#include "downloads/DownloadReply.h"

#include "foundation/Format.h"
#include "foundation/Text.h"

#include <charconv>
#include <string_view>

namespace {

// Accepts only a whole decimal number after trimming: "  42 " gives 42, while "", "4x", "-1" or a
// value past the uint64 range give nothing.
std::optional<std::uint64_t> readNumber(std::string_view text)
{
    const std::string trimmed = ns::trim(text);
    // The trimmed copy stays alive for the rest of the function, since text now views it.
    text = trimmed;
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty())
        return std::nullopt;
    return value;
}

struct ContentRange {
    std::optional<std::uint64_t> first; // absent for "bytes */TOTAL"
    std::optional<std::uint64_t> total; // absent for "bytes A-B/*"
};

// "bytes A-B/TOTAL", "bytes */TOTAL" or "bytes A-B/*".
std::optional<ContentRange> readContentRange(const std::string& text)
{
    std::string_view value = text;
    if (!value.starts_with("bytes "))
        return std::nullopt;
    // Drops the six characters of "bytes ".
    value.remove_prefix(6);
    const std::size_t slash = value.find('/');
    if (slash == std::string_view::npos)
        return std::nullopt;
    ContentRange range;
    const std::string_view span = value.substr(0, slash);
    const std::string_view total = value.substr(slash + 1);
    if (total != "*") {
        range.total = readNumber(total);
        if (!range.total)
            return std::nullopt;
    }
    // For "bytes 100-199/500" the span is "100-199": first becomes 100, and the end 199 must parse
    // but is not kept. A span without a dash, such as "100/500", is refused.
    if (span != "*") {
        const std::size_t dash = span.find('-');
        if (dash == std::string_view::npos)
            return std::nullopt;
        range.first = readNumber(span.substr(0, dash));
        if (!range.first || !readNumber(span.substr(dash + 1)))
            return std::nullopt;
    }
    return range;
}

DownloadReply failure(std::string reason)
{
    return DownloadReply { DownloadReply::Kind::Failure, std::nullopt, {}, std::move(reason) };
}

bool isRedirect(int status)
{
    // 300 and 304 are not followed; they fall through to the generic failure.
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// "scheme://authority" of an absolute http or https address, or nothing.
std::optional<std::string> origin(const std::string& url)
{
    const std::size_t schemeEnd = url.find("://");
    if (schemeEnd == std::string::npos)
        return std::nullopt;
    const std::size_t pathStart = url.find_first_of("/?#", schemeEnd + 3);
    return url.substr(0, pathStart);
}

} // namespace

bool isDownloadAddress(const std::string& url)
{
    const std::string lower = ns::lowercase(url);
    return (lower.starts_with("http://") && url.size() > 7) || (lower.starts_with("https://") && url.size() > 8);
}

std::optional<std::string> resolveDownloadLocation(const std::string& location, const std::string& requestURL)
{
    if (location.empty())
        return std::nullopt;
    std::string resolved;
    const std::size_t colon = location.find(':');
    const std::size_t firstSeparator = location.find_first_of("/?#");
    // A colon before any "/", "?" or "#" marks a scheme of its own, as in "ftp:x"; such an address
    // is kept as given and judged only by the final check.
    if (colon != std::string::npos && (firstSeparator == std::string::npos || colon < firstSeparator)) {
        resolved = location; // has a scheme of its own
    } else if (location.starts_with("//")) {
        const std::size_t schemeEnd = requestURL.find("://");
        if (schemeEnd == std::string::npos)
            return std::nullopt;
        resolved = requestURL.substr(0, schemeEnd + 1) + location;
    } else {
        const auto base = origin(requestURL);
        if (!base)
            return std::nullopt;
        if (location.starts_with("/")) {
            resolved = *base + location;
        } else {
            // Relative to the folder of the request's path.
            std::string path = requestURL.substr(base->size());
            path = path.substr(0, path.find_first_of("?#"));
            const std::size_t lastSlash = path.rfind('/');
            const std::string folder = lastSlash == std::string::npos ? "/" : path.substr(0, lastSlash + 1);
            resolved = *base + folder + location;
        }
    }
    // Every branch ends here, so an address of any other scheme, or one with nothing after the
    // scheme, gives nothing.
    if (!isDownloadAddress(resolved))
        return std::nullopt;
    return resolved;
}

DownloadReply readDownloadReply(int status, const http::Headers& headers, std::uint64_t resumeOffset,
    std::optional<std::uint64_t> knownTotal, const std::string& requestURL)
{
    const auto contentRange = http::headerValue(headers, "Content-Range");
    const auto range = contentRange ? readContentRange(*contentRange) : std::nullopt;
    const auto contentLength = http::headerValue(headers, "Content-Length");
    const auto length = contentLength ? readNumber(*contentLength) : std::nullopt;

    if (isRedirect(status)) {
        const auto location = http::headerValue(headers, "Location");
        if (!location)
            return failure(ns::format("status %@ without a Location", status));
        const auto target = resolveDownloadLocation(*location, requestURL);
        if (!target) {
            DownloadReply refused = failure("a redirect to an address that is not http or https");
            refused.permanent = true;
            return refused;
        }
        return DownloadReply { DownloadReply::Kind::Redirect, std::nullopt, *target, {} };
    }
    if (status == 404 || status == 410)
        return DownloadReply { DownloadReply::Kind::DeadLink, std::nullopt, {}, ns::format("status %@", status) };
    if (status == 416) {
        const auto total = range && range->total ? range->total : knownTotal;
        if (total && *total == resumeOffset && resumeOffset > 0)
            return DownloadReply { DownloadReply::Kind::Complete, total, {}, {} };
        return failure("416 for a file that is not complete");
    }

    DownloadReply reply;
    if (status == 206) {
        if (!range || !range->first || *range->first != resumeOffset)
            return failure("206 for another range than the one asked");
        reply.kind = DownloadReply::Kind::Continue;
        reply.totalSize = range->total;
    } else if (status == 200) {
        reply.kind = DownloadReply::Kind::Restart;
        // Empty when Content-Length is missing or unreadable, as in a chunked reply.
        reply.totalSize = length;
    } else {
        return failure(ns::format("status %@", status));
    }
    // Only Continue and Restart reach this check: a declared total of 1023 or less, such as 206
    // "bytes 0-799/800", becomes DeadLink with that size, while an undeclared total passes.
    if (reply.totalSize && *reply.totalSize <= kDeadLinkMaximumBytes)
        return DownloadReply { DownloadReply::Kind::DeadLink, reply.totalSize, {}, "a reply too short for a video" };
    return reply;
}
