/*
 * Writes all depth opening tags and then all closing tags, so the document is well formed at any
 * depth.
 */
#include "support/BadInput.h"

namespace testing_support {

std::string nestedXML(std::size_t depth)
{
    std::string xml;
    // Each level takes 7 bytes, "<e>" and "</e>"; depth 3 gives 21.
    xml.reserve(depth * 7);
    for (std::size_t i = 0; i < depth; ++i)
        xml += "<e>";
    for (std::size_t i = 0; i < depth; ++i)
        xml += "</e>";
    return xml;
}

} // namespace testing_support
