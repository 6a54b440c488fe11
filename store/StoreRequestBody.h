#pragma once
// The bodies of the store's id lookup and update request. Integers are little-endian and 64 bits wide; a
// text goes as its byte length (64 bits) followed by its UTF-8 bytes, with no terminator. The caller's
// parameter is a list separated by ",": split on every comma, empty pieces kept ("" is one empty piece).
// Pure functions; any thread.

#include "foundation/Value.h"

#include <cstdint>
#include <string_view>

namespace http {
class Request;
}

inline constexpr const char* kStoreBodyContentType = "application/octet-stream";

// N (the number of pieces), then each piece as a text: bundle identifiers joined by ",".
ns::Data itunesIDRequestBody(std::string_view postData);

// N, then each piece as a signed 32-bit decimal number widened to 64 bits (white space and a sign first,
// digits while they last, none gives 0, clamped to the 32-bit range), then the system version as a text.
ns::Data updateInfoRequestBody(std::string_view postData, std::string_view systemVersion);

// The same-author list's body: the author id, then the device type.
ns::Data sameAuthorRequestBody(std::int64_t authorID, std::int64_t deviceType);

// Makes the request a POST of the body with "Content-Type: application/octet-stream". Main thread.
void setStoreRequestBody(http::Request& request, ns::Data body);
