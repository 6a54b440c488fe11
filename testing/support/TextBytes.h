#pragma once
// The bytes of a text, as a test hands them to a parser, a file or a reply.

#include "foundation/Value.h"

#include <string_view>

namespace testing_support {

inline ns::Data bytesOf(std::string_view text)
{
    return ns::Data(text.begin(), text.end());
}

} // namespace testing_support
