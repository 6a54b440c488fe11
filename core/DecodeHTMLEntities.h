#pragma once
// The six character entities the list cells meet in service texts, replaced in a fixed order ("&amp;"
// first, so "&amp;lt;" also becomes "<"); every other entity is left as it stands. Any thread.

#include <string>
#include <string_view>

std::string DecodeHTMLEntities(std::string_view text);
