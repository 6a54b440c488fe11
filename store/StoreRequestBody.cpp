#include "store/StoreRequestBody.h"

#include "foundation/Text.h"
#include "http/Request.h"

#include <cstdint>
#include <string>
#include <vector>

namespace {

void appendLittleEndian64(ns::Data& body, std::uint64_t value)
{
    for (int byte = 0; byte < 8; ++byte)
        body.push_back(static_cast<std::uint8_t>(value >> (8 * byte)));
}

void appendLengthPrefixedText(ns::Data& body, std::string_view text)
{
    appendLittleEndian64(body, text.size());
    body.insert(body.end(), text.begin(), text.end());
}

} // namespace

ns::Data itunesIDRequestBody(std::string_view postData)
{
    const std::vector<std::string> pieces = ns::split(postData, ",");
    ns::Data body;
    appendLittleEndian64(body, pieces.size());
    for (const std::string& piece : pieces)
        appendLengthPrefixedText(body, piece);
    return body;
}

ns::Data updateInfoRequestBody(std::string_view postData, std::string_view systemVersion)
{
    const std::vector<std::string> pieces = ns::split(postData, ",");
    ns::Data body;
    appendLittleEndian64(body, pieces.size());
    for (const std::string& piece : pieces)
        appendLittleEndian64(body, static_cast<std::uint64_t>(static_cast<std::int64_t>(ns::intValue(piece))));
    appendLengthPrefixedText(body, systemVersion);
    return body;
}

ns::Data sameAuthorRequestBody(std::int64_t authorID, std::int64_t deviceType)
{
    ns::Data body;
    appendLittleEndian64(body, static_cast<std::uint64_t>(authorID));
    appendLittleEndian64(body, static_cast<std::uint64_t>(deviceType));
    return body;
}

void setStoreRequestBody(http::Request& request, ns::Data body)
{
    request.setRequestMethod("POST");
    request.addRequestHeader("Content-Type", kStoreBodyContentType);
    request.setPostBody(std::move(body));
}
