/*
 * Turns a download address, the Range header and the hop value into a DownloadReply. parseAddress
 * splits and checks the fault, size and name, and fileReply builds ok's answer for the asked
 * range. forAddress then changes that answer for each fault: its status, headers, framing,
 * declared length or send limit. No bytes are made here; DownloadFileService writes them from the
 * result.
 */
#include "localservices/DownloadReply.h"

#include "localservices/VideoFileService.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>

namespace localservices {

namespace {

constexpr std::size_t kMaxDownloadNameLength = 64;
constexpr std::size_t kMaxSizeDigits = 12;
constexpr const char* kFileType = "video/mp4";
constexpr const char* kGonePage = "<!DOCTYPE html>\n<html><head><title>404 Not Found</title></head>"
                                  "<body><h1>Not Found</h1><p>The file is no longer here.</p></body></html>\n";

enum class Fault { Ok, Drop, NoRange, GoneOnResume, FewBytes, Stall, Loop, OtherScheme, LongLength, Chunked };

constexpr std::array<std::pair<std::string_view, Fault>, 10> kFaultNames { {
    { "ok", Fault::Ok },
    { "drop", Fault::Drop },
    { "norange", Fault::NoRange },
    { "gone-on-resume", Fault::GoneOnResume },
    { "few-bytes", Fault::FewBytes },
    { "stall", Fault::Stall },
    { "loop", Fault::Loop },
    { "other-scheme", Fault::OtherScheme },
    { "long-length", Fault::LongLength },
    { "chunked", Fault::Chunked },
} };

// Views into the address text given to forAddress, valid only while that text lives.
struct Address {
    Fault fault = Fault::Ok;
    std::string_view sizeText;
    std::uint64_t size = 0;
    std::string_view name;
};

// A leading "." is refused, so "." and ".." cannot be names; "/" is not among the marks, so a name
// is a single path component.
bool isDownloadName(std::string_view name)
{
    constexpr std::string_view kMarks = ".-_";
    return !name.empty() && name.size() <= kMaxDownloadNameLength && name.front() != '.'
        && std::all_of(name.begin(), name.end(), [&](char c) {
               return std::isalnum(static_cast<unsigned char>(c)) || kMarks.find(c) != std::string_view::npos;
           });
}

// Digits only, the whole text, into value.
bool readDecimal(std::string_view text, std::uint64_t& value)
{
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return !text.empty() && error == std::errc() && end == text.data() + text.size();
}

std::optional<Address> parseAddress(std::string_view text)
{
    // Both slashes are needed; the name is everything after the second, so any further slash falls
    // into the name and fails isDownloadName.
    const auto firstSlash = text.find('/');
    const auto secondSlash = firstSlash == std::string_view::npos ? firstSlash : text.find('/', firstSlash + 1);
    if (secondSlash == std::string_view::npos)
        return std::nullopt;
    Address address;
    const std::string_view faultName = text.substr(0, firstSlash);
    const auto known = std::find_if(kFaultNames.begin(), kFaultNames.end(), [&](const auto& entry) { return entry.first == faultName; });
    address.sizeText = text.substr(firstSlash + 1, secondSlash - firstSlash - 1);
    address.name = text.substr(secondSlash + 1);
    const bool digitsOnly = std::all_of(address.sizeText.begin(), address.sizeText.end(),
        [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
    // Example: "drop/2048/a.mp4" gives Drop, size 2048 and name "a.mp4"; an unknown fault, a
    // 13-digit size or a bad name gives nothing.
    if (known == kFaultNames.end() || address.sizeText.size() > kMaxSizeDigits || !digitsOnly
        || !readDecimal(address.sizeText, address.size) || !isDownloadName(address.name))
        return std::nullopt;
    address.fault = known->second;
    return address;
}

// A "Range: bytes=A-" or "bytes=A-B" header against a file of `size` bytes.
enum class RangeAnswer { Whole, Part, PastTheEnd };

RangeAnswer readRange(const std::optional<std::string>& header, std::uint64_t size, std::uint64_t& first, std::uint64_t& last)
{
    constexpr std::string_view kUnit = "bytes=";
    if (!header || !header->starts_with(kUnit))
        return RangeAnswer::Whole;
    const std::string_view asked = std::string_view(*header).substr(kUnit.size());
    const auto dash = asked.find('-');
    if (dash == std::string_view::npos)
        return RangeAnswer::Whole;
    const std::string_view to = asked.substr(dash + 1);
    std::uint64_t end = 0;
    // A start or end that is not plain digits, an end before the start, or a suffix form such as
    // "bytes=-500" is read as no range: the whole file.
    if (!readDecimal(asked.substr(0, dash), first) || (!to.empty() && (!readDecimal(to, end) || end < first)))
        return RangeAnswer::Whole;
    // For a file of size 0 every start is past the end, so any understood range answers 416.
    if (first >= size)
        return RangeAnswer::PastTheEnd;
    // An end past the file is cut to its last byte: "bytes=100-9999" on 1000 bytes gives 100-999.
    last = to.empty() ? size - 1 : std::min(end, size - 1);
    return RangeAnswer::Part;
}

DownloadReply redirect(std::string location)
{
    DownloadReply reply;
    reply.status = 302;
    reply.text = "moved\n";
    reply.headers.emplace_back("Location", std::move(location));
    return reply;
}

std::uint64_t nextHop(std::string_view hop)
{
    std::uint64_t number = 0;
    // A missing or non-numeric hop counts as 0, so the first redirect carries hop=1.
    return readDecimal(hop, number) ? number + 1 : 1;
}

// The file whole or in the asked range, as ok answers it.
DownloadReply fileReply(const Address& address, const std::optional<std::string>& range)
{
    DownloadReply reply;
    reply.headers.emplace_back("Accept-Ranges", "bytes");
    const std::string total = std::to_string(address.size);
    std::uint64_t first = 0;
    std::uint64_t last = 0;
    switch (readRange(range, address.size, first, last)) {
    case RangeAnswer::PastTheEnd:
        reply.status = 416;
        reply.headers.emplace_back("Content-Range", "bytes */" + total);
        return reply;
    case RangeAnswer::Part:
        reply.status = 206;
        reply.headers.emplace_back("Content-Range", "bytes " + std::to_string(first) + "-" + std::to_string(last) + "/" + total);
        reply.first = first;
        reply.count = last - first + 1;
        break;
    case RangeAnswer::Whole:
        reply.status = 200;
        reply.count = address.size;
        break;
    }
    reply.contentType = kFileType;
    reply.carriesFile = true;
    reply.name = std::string(address.name);
    // ok declares and sends exactly the range; the faults below change one or the other.
    reply.declaredLength = reply.count;
    reply.sendLimit = reply.count;
    return reply;
}

} // namespace

DownloadReply DownloadReply::forAddress(std::string_view address, const std::optional<std::string>& range, std::string_view hop)
{
    const auto parsed = parseAddress(address);
    // The defaults answer: 404, plain text, no file bytes.
    if (!parsed) {
        DownloadReply reply;
        reply.text = "no such download\n";
        return reply;
    }
    const std::string name(parsed->name);
    switch (parsed->fault) {
    // Size and Range are ignored; the body is the fixed bytes, sent as text.
    case Fault::FewBytes: {
        DownloadReply reply;
        reply.status = 200;
        reply.contentType = kFileType;
        reply.text = std::string(VideoFileService::kFewBytesBody);
        reply.headers.emplace_back("Accept-Ranges", "none");
        return reply;
    }
    case Fault::Loop:
        // The size text is copied as written, so leading zeros stay the same on every hop.
        return redirect(std::string(kPrefix) + "loop/" + std::string(parsed->sizeText) + "/" + name + "?hop=" + std::to_string(nextHop(hop)));
    case Fault::OtherScheme:
        return redirect("ftp://127.0.0.1/" + name);
    case Fault::GoneOnResume:
        // Any Range header, even one readRange would ignore, gets the page, with the reply's
        // default status 404.
        if (range) {
            DownloadReply reply;
            reply.contentType = "text/html; charset=utf-8";
            reply.text = kGonePage;
            return reply;
        }
        return fileReply(*parsed, range);
    case Fault::NoRange: {
        DownloadReply reply = fileReply(*parsed, std::nullopt);
        // Replaces all the headers fileReply added; with no range passed, no Content-Range was
        // among them.
        reply.headers = { { "Accept-Ranges", "none" } };
        return reply;
    }
    case Fault::Ok:
        return fileReply(*parsed, range);
    case Fault::Drop: {
        DownloadReply reply = fileReply(*parsed, range);
        // Example: a 3 MB file sends 1,048,576 bytes and then closes; a smaller file is sent
        // whole.
        reply.sendLimit = std::min(reply.count, kDropLimit);
        return reply;
    }
    case Fault::Stall: {
        DownloadReply reply = fileReply(*parsed, range);
        // Half the range, rounded down: a 1-byte range sends nothing before it holds.
        reply.sendLimit = reply.count / 2;
        reply.afterLimit = AfterLimit::HoldUntilStop;
        return reply;
    }
    case Fault::LongLength: {
        DownloadReply reply = fileReply(*parsed, range);
        // A 416 carries no file, so its length stays as it is.
        if (reply.carriesFile)
            reply.declaredLength = reply.count + kLongLengthExtra;
        return reply;
    }
    // Chunked framing sends no Content-Length; the body ends at sendLimit, which here is the whole
    // range.
    case Fault::Chunked: {
        DownloadReply reply = fileReply(*parsed, range);
        reply.framing = Framing::Chunked;
        return reply;
    }
    }
    // Every parsed fault returns inside the switch; this default 404 gives the function a return
    // after it.
    return {};
}

} // namespace localservices
