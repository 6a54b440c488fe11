/*
 * Builds subtitle row items and carries them through a coder. The subtitle and the image URL are
 * written after the text item's own keys, each only when it has a value.
 */
#include "framework/TableSubtitleItem.h"

#include "foundation/Coder.h"

namespace fw {

ns::Ref<TableSubtitleItem> TableSubtitleItem::itemWithText(const std::string& text, const std::string& subtitle,
    const std::optional<std::string>& imageURL, const std::optional<std::string>& URL, const std::optional<std::string>& accessoryURL)
{
    auto item = ns::alloc<TableSubtitleItem>();
    item->text = text;
    item->subtitle = subtitle;
    item->imageURL = imageURL;
    item->URL = URL;
    item->accessoryURL = accessoryURL;
    return item;
}

void TableSubtitleItem::encodeWithCoder(ns::Coder& coder)
{
    TableTextItem::encodeWithCoder(coder);
    if (!subtitle.empty())
        coder.encodeObject(subtitle, "subtitle");
    if (imageURL)
        coder.encodeObject(*imageURL, "imageURL");
}

ns::Ref<ns::Object> TableSubtitleItem::initWithCoder(ns::Coder& coder)
{
    // The base decoding runs first; when it fails, the subtitle and the image URL are not read and
    // null is answered.
    if (!TableTextItem::initWithCoder(coder))
        return nullptr;
    subtitle = coder.decodeObjectForKey("subtitle").asText();
    imageURL = decodeOptionalText(coder, "imageURL");
    return self();
}

} // namespace fw
