/*
 * Builds an episode row item by passing each argument by reference to setFields, in the order
 * given.
 */
#include "catalogue/TableSubImageItem.h"

#include "framework/Style.h"
#include "uikit/Image.h"

ns::Ref<TableSubImageItem> TableSubImageItem::itemWithText(const std::string& text,
    const std::optional<std::string>& subdescription, const std::optional<std::string>& subprice, bool subpricestatus,
    const std::optional<std::string>& subcategory, const ns::Ref<ui::Image>& substatusImage,
    const ns::Ref<ui::Image>& subindicatorImage, const std::optional<std::string>& subrating,
    const ns::Ref<ui::Image>& substarforeImage, const ns::Ref<ui::Image>& substarbackImage, bool usedarkbackground,
    const std::optional<std::string>& imageURL, const ns::Ref<ui::Image>& defaultImage,
    const ns::Ref<fw::Style>& imageStyle, const std::optional<std::string>& URL,
    const std::optional<std::string>& accessoryURL)
{
    auto item = ns::alloc<TableSubImageItem>();
    // Unlike the catalogue item's factory, this one hands setFields const references. Whatever
    // setFields keeps, the caller's values stay as they were.
    item->setFields(text, subdescription, subprice, subpricestatus, subcategory, substatusImage, subindicatorImage, subrating,
        substarforeImage, substarbackImage, usedarkbackground, imageURL, defaultImage, imageStyle, URL, accessoryURL);
    return item;
}
