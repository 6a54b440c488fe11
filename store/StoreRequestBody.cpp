/*
 * Builds the binary POST bodies for the store's id lookup, update and same-author calls. Each body
 * is a run of little-endian 64-bit words, and texts carry a 64-bit length prefix.
 * setStoreRequestBody then attaches the body to a request as an octet-stream POST.
 */
#include "store/StoreRequestBody.h"

#include "foundation/LittleEndian.h"
#include "foundation/Text.h"
#include "http/Request.h"

#include <cstdint>
#include <string>
#include <vector>

namespace {

void appendLengthPrefixedText(ns::Data& body, std::string_view text)
{
    ns::appendLittleEndian64(body, text.size());
    body.insert(body.end(), text.begin(), text.end());
}

} // namespace

ns::Data itunesIDRequestBody(std::string_view postData)
{
    const std::vector<std::string> pieces = ns::split(postData, ",");
    ns::Data body;
    // The count comes first, so "a,b" gives 2, then 1 followed by "a", then 1 followed by "b". An
    // empty postData still sends a count of 1 and one zero-length text.
    ns::appendLittleEndian64(body, pieces.size());
    for (const std::string& piece : pieces)
        appendLengthPrefixedText(body, piece);
    return body;
}

ns::Data updateInfoRequestBody(std::string_view postData, std::string_view systemVersion)
{
    const std::vector<std::string> pieces = ns::split(postData, ",");
    ns::Data body;
    ns::appendLittleEndian64(body, pieces.size());
    for (const std::string& piece : pieces)
        ns::appendLittleEndian64(body, static_cast<std::uint64_t>(static_cast<std::int64_t>(ns::intValue(piece))));
    appendLengthPrefixedText(body, systemVersion);
    return body;
}

ns::Data sameAuthorRequestBody(std::int64_t authorID, std::int64_t deviceType)
{
    ns::Data body;
    // A negative id keeps its two's-complement bits when cast to unsigned.
    ns::appendLittleEndian64(body, static_cast<std::uint64_t>(authorID));
    ns::appendLittleEndian64(body, static_cast<std::uint64_t>(deviceType));
    return body;
}

void setStoreRequestBody(http::Request& request, ns::Data body)
{
    request.setRequestMethod("POST");
    request.addRequestHeader("Content-Type", kStoreBodyContentType);
    // The body is moved into the request, so the caller's copy is not kept.
    request.setPostBody(std::move(body));
}
