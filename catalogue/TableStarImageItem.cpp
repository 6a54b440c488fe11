/*
 * Builds a catalogue row item. All the fields go through setFields, with the texts moved in rather
 * than copied.
 */
#include "catalogue/TableStarImageItem.h"

#include "framework/Style.h"
#include "uikit/Image.h"

#include <utility>

ns::Ref<TableStarImageItem> TableStarImageItem::itemWithText(std::string text,
    std::optional<std::string> subdescription, std::optional<std::string> subprice, bool subpricestatus,
    std::optional<std::string> subcategory, const ns::Ref<ui::Image>& substatusImage,
    const ns::Ref<ui::Image>& subindicatorImage, std::optional<std::string> subrating,
    const ns::Ref<ui::Image>& substarforeImage, const ns::Ref<ui::Image>& substarbackImage, bool usedarkbackground,
    std::optional<std::string> imageURL, const ns::Ref<ui::Image>& defaultImage, const ns::Ref<fw::Style>& imageStyle,
    std::optional<std::string> URL, std::optional<std::string> accessoryURL)
{
    auto item = ns::alloc<TableStarImageItem>();
    // Each text parameter is taken by value, so callers that pass temporaries hand their strings
    // over without a copy. After the move, the parameters here are left unspecified and are not
    // read again.
    item->setFields(std::move(text), std::move(subdescription), std::move(subprice), subpricestatus,
        std::move(subcategory), substatusImage, subindicatorImage, std::move(subrating), substarforeImage,
        substarbackImage, usedarkbackground, std::move(imageURL), defaultImage, imageStyle, std::move(URL),
        std::move(accessoryURL));
    return item;
}
