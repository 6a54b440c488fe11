#pragma once
// Text helpers with the platform's semantics.

#include <cstdint>
#include <string>
#include <string_view>

namespace ns {

// Lenient number readings: leading white space and a sign are skipped, digits are read while they last,
// anything else answers 0 ("12abc" is 12, "abc" is 0); out-of-range values clamp.
std::int64_t longLongValue(std::string_view text);
double doubleValue(std::string_view text);
// True for a leading "Y", "y", "T", "t" or a non-zero digit after white space, signs and zeros.
bool boolValue(std::string_view text);

} // namespace ns
