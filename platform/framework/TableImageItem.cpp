/*
 * Builds image items and archives them: the factory fills the text, picture and link fields, and
 * archiving writes the text item's keys first, then imageURL on top.
 */
#include "framework/TableImageItem.h"

#include "foundation/Coder.h"

namespace fw {

ns::Ref<TableImageItem> TableImageItem::itemWithText(const std::string& text, const std::optional<std::string>& imageURL,
    const ns::Ref<ui::Image>& defaultImage, const ns::Ref<Style>& imageStyle, const std::optional<std::string>& URL)
{
    auto item = ns::alloc<TableImageItem>();
    item->text = text;
    item->imageURL = imageURL;
    item->defaultImage = defaultImage;
    item->imageStyle = imageStyle;
    item->URL = URL;
    return item;
}

void TableImageItem::encodeWithCoder(ns::Coder& coder)
{
    TableTextItem::encodeWithCoder(coder);
    // An unset imageURL writes no key, and decodeOptionalText reads that back as unset again, so
    // the round trip keeps unset apart from empty.
    if (imageURL)
        coder.encodeObject(*imageURL, "imageURL");
}

ns::Ref<ns::Object> TableImageItem::initWithCoder(ns::Coder& coder)
{
    if (!TableTextItem::initWithCoder(coder))
        return nullptr;
    imageURL = decodeOptionalText(coder, "imageURL");
    return self();
}

} // namespace fw
