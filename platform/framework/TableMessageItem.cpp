/*
 * Builds message items and archives them over the text item's keys. Title and caption are written
 * only when not empty, and the timestamp and picture URL only when set.
 */
#include "framework/TableMessageItem.h"

#include "foundation/Coder.h"

namespace fw {

ns::Ref<TableMessageItem> TableMessageItem::itemWithTitle(const std::string& title, const std::string& caption,
    const std::string& text, std::optional<ns::Date> timestamp, const std::optional<std::string>& imageURL,
    const std::optional<std::string>& URL)
{
    auto item = ns::alloc<TableMessageItem>();
    item->title = title;
    item->caption = caption;
    item->text = text;
    item->timestamp = timestamp;
    item->imageURL = imageURL;
    item->URL = URL;
    return item;
}

void TableMessageItem::encodeWithCoder(ns::Coder& coder)
{
    TableTextItem::encodeWithCoder(coder);
    if (!title.empty())
        coder.encodeObject(title, "title");
    if (!caption.empty())
        coder.encodeObject(caption, "caption");
    if (timestamp)
        coder.encodeObject(*timestamp, "timestamp");
    // defaultImage is neither written nor read, so a decoded item has no placeholder until one is
    // set.
    if (imageURL)
        coder.encodeObject(*imageURL, "imageURL");
}

ns::Ref<ns::Object> TableMessageItem::initWithCoder(ns::Coder& coder)
{
    if (!TableTextItem::initWithCoder(coder))
        return nullptr;
    // Title and caption read their keys through asText directly, with no isText check as imageURL
    // has.
    title = coder.decodeObjectForKey("title").asText();
    caption = coder.decodeObjectForKey("caption").asText();
    auto time = coder.decodeObjectForKey("timestamp");
    // A timestamp key holding anything but a date reads back as unset.
    timestamp = time.isDate() ? std::optional<ns::Date>(time.asDate()) : std::nullopt;
    imageURL = decodeOptionalText(coder, "imageURL");
    return self();
}

} // namespace fw
