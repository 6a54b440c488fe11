/*
 * Archives a linked item's two URLs, writing each only when set and reading an absent or non-text
 * key back as unset.
 */
#include "framework/TableLinkedItem.h"

#include "foundation/Coder.h"

namespace fw {

void TableLinkedItem::encodeWithCoder(ns::Coder& coder)
{
    TableItem::encodeWithCoder(coder);
    if (URL)
        coder.encodeObject(*URL, "URL");
    if (accessoryURL)
        coder.encodeObject(*accessoryURL, "accessoryURL");
}

ns::Ref<ns::Object> TableLinkedItem::initWithCoder(ns::Coder& coder)
{
    // A failing base read ends the decode with null before any field is set.
    if (!TableItem::initWithCoder(coder))
        return nullptr;
    URL = decodeOptionalText(coder, "URL");
    accessoryURL = decodeOptionalText(coder, "accessoryURL");
    return self();
}

std::optional<std::string> TableLinkedItem::decodeOptionalText(ns::Coder& coder, std::string_view key)
{
    auto value = coder.decodeObjectForKey(key);
    if (!value.isText())
        return std::nullopt;
    return value.asText();
}

} // namespace fw
