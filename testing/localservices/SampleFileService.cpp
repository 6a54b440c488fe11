/*
 * Serves generated files whose length comes from their name. The route only checks the name and
 * hands back a length and a producer instead of a body. bytes() makes any asked piece from the
 * byte formula, so no file exists anywhere.
 */
#include "localservices/SampleFileService.h"

#include <charconv>

namespace localservices {

namespace {

// The length named by "<N>.bin": decimal digits only, within the limit.
bool parseLength(const std::string& name, std::uint64_t& length)
{
    constexpr std::string_view suffix = ".bin";
    if (name.size() <= suffix.size() || !name.ends_with(suffix))
        return false;
    const char* first = name.data();
    const char* last = name.data() + name.size() - suffix.size();
    // The digits must start the name; from_chars does not skip blanks or signs for this check.
    if (*first < '0' || *first > '9')
        return false;
    auto [end, error] = std::from_chars(first, last, length);
    // end == last refuses names like "12a.bin". A number too large for 64 bits gives an error, and
    // anything above kMaxLength, 4 GiB, is refused.
    return error == std::errc() && end == last && length <= SampleFileService::kMaxLength;
}

} // namespace

std::string SampleFileService::bytes(std::uint64_t offset, std::size_t length)
{
    // The pattern repeats every 256 bytes: build one period starting at offset and repeat it.
    char period[256];
    // Since 131 * 256 is a multiple of 256, byte i + 256 equals byte i, so one period taken from
    // offset covers the whole range.
    for (std::size_t i = 0; i < sizeof period; ++i)
        period[i] = static_cast<char>(byteAt(offset + i));
    std::string out;
    out.reserve(length);
    while (out.size() < length)
        out.append(period, std::min(sizeof period, length - out.size()));
    return out;
}

void SampleFileService::addRoutes(Router& router)
{
    router.addPrefix("GET", kPrefix, [](const ServiceRequest& request) {
        std::uint64_t length = 0;
        if (!parseLength(request.subpath, length))
            return ServiceResponse::text(404, "no such sample file\n");
        ServiceResponse response;
        response.contentType = "application/octet-stream";
        // Only the length and the producer go back, so the body is never held whole.
        response.streamLength = length;
        response.producer = &SampleFileService::bytes;
        return response;
    });
}

} // namespace localservices
