/*
 * Builds text row items and archives their text. The shorter factories pass unset URLs on to the
 * three-argument one, and the action factory adds an action to a row that has no URLs.
 */
#include "framework/TableTextItem.h"

#include "foundation/Coder.h"

namespace fw {

ns::Ref<TableTextItem> TableTextItem::itemWithText(const std::string& text)
{
    return itemWithText(text, std::nullopt, std::nullopt);
}

ns::Ref<TableTextItem> TableTextItem::itemWithText(const std::string& text, const std::optional<std::string>& URL)
{
    return itemWithText(text, URL, std::nullopt);
}

ns::Ref<TableTextItem> TableTextItem::itemWithText(const std::string& text, const std::optional<std::string>& URL,
    const std::optional<std::string>& accessoryURL)
{
    auto item = ns::alloc<TableTextItem>();
    item->text = text;
    item->URL = URL;
    item->accessoryURL = accessoryURL;
    return item;
}

ns::Ref<TableTextItem> TableTextItem::itemWithText(const std::string& text, ui::Action action)
{
    auto item = itemWithText(text);
    // Because no URL is set, the text cell makes this row selectable on the strength of its
    // action.
    item->action = std::move(action);
    return item;
}

void TableTextItem::encodeWithCoder(ns::Coder& coder)
{
    TableLinkedItem::encodeWithCoder(coder);
    if (!text.empty())
        coder.encodeObject(text, "text");
}

ns::Ref<ns::Object> TableTextItem::initWithCoder(ns::Coder& coder)
{
    // When the base decoding fails, the text is not read and null is answered.
    if (!TableLinkedItem::initWithCoder(coder))
        return nullptr;
    text = coder.decodeObjectForKey("text").asText();
    return self();
}

} // namespace fw
