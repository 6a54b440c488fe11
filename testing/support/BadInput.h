#pragma once
// Inputs that parsers must refuse without crashing, hanging or allocating without bound.

#include <cstddef>
#include <string>

namespace testing_support {

// An XML document of `depth` nested <e> elements.
std::string nestedXML(std::size_t depth);

} // namespace testing_support
