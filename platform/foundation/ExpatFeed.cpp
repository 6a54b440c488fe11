/*
 * Feeds a byte span to an expat parser in slices, then formats a failure with the line and column
 * the parser reached.
 */
#include "foundation/ExpatFeed.h"

#include <expat.h>

#include <algorithm>
#include <climits>

namespace ns {

bool parseWholeDocument(XML_ParserStruct* parser, std::span<const std::uint8_t> bytes)
{
    // Half of INT_MAX keeps each length well inside the int XML_Parse takes: a 3,000,000,000-byte
    // document goes in as 1073741823, 1073741823 and 852516354 bytes.
    constexpr std::size_t kSlice = INT_MAX / 2;
    std::size_t offset = 0;
    for (;;) {
        const std::size_t length = std::min(kSlice, bytes.size() - offset);
        // An empty span still makes one call, of length zero marked final, so expat sees the
        // document end.
        const bool final = offset + length == bytes.size();
        if (XML_Parse(parser, reinterpret_cast<const char*>(bytes.data()) + offset, static_cast<int>(length),
                final ? XML_TRUE : XML_FALSE)
            != XML_STATUS_OK)
            return false;
        offset += length;
        if (final)
            return true;
    }
}

std::string parseErrorText(XML_ParserStruct* parser, const std::string& handlerReason)
{
    const std::string what = handlerReason.empty() ? XML_ErrorString(XML_GetErrorCode(parser)) : handlerReason;
    return what + " (line " + std::to_string(XML_GetCurrentLineNumber(parser)) + ", column "
        + std::to_string(XML_GetCurrentColumnNumber(parser)) + ")";
}

} // namespace ns
