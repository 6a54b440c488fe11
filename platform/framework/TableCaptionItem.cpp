/*
 * Creates caption items and adds the caption to what the text item reads and writes through a
 * coder.
 */
#include "framework/TableCaptionItem.h"

#include "foundation/Coder.h"

namespace fw {

ns::Ref<TableCaptionItem> TableCaptionItem::itemWithText(const std::string& text, const std::string& caption,
    const std::optional<std::string>& URL, const std::optional<std::string>& accessoryURL)
{
    return makeItem<TableCaptionItem>(text, caption, URL, accessoryURL);
}

void TableCaptionItem::encodeWithCoder(ns::Coder& coder)
{
    TableTextItem::encodeWithCoder(coder);
    if (!caption.empty())
        coder.encodeObject(caption, "caption");
}

ns::Ref<ns::Object> TableCaptionItem::initWithCoder(ns::Coder& coder)
{
    // A failed base decode returns null before the caption is read.
    if (!TableTextItem::initWithCoder(coder))
        return nullptr;
    // Read unconditionally, because encodeWithCoder leaves the key out when the caption is empty.
    caption = coder.decodeObjectForKey("caption").asText();
    return self();
}

} // namespace fw
