/*
 * Builds a search row item by copying each argument into its field. An unset text or a null image
 * stays unset, and the cell reads that as nothing to show.
 */
#include "catalogue/TableSearchImageItem.h"

#include "framework/Style.h"
#include "uikit/Image.h"

ns::Ref<TableSearchImageItem> TableSearchImageItem::itemWithText(const std::string& text,
    const ns::Ref<ui::Image>& subindicatorImage, const std::optional<std::string>& subrating,
    const ns::Ref<ui::Image>& substarforeImage, const ns::Ref<ui::Image>& substarbackImage,
    const std::optional<std::string>& imageURL, const ns::Ref<ui::Image>& defaultImage,
    const ns::Ref<fw::Style>& imageStyle, const std::optional<std::string>& URL)
{
    // Each call makes a new item, and no argument is checked. An empty title is stored as it is.
    auto item = ns::alloc<TableSearchImageItem>();
    item->text = text;
    item->subindicatorImage = subindicatorImage;
    item->subrating = subrating;
    item->substarforeImage = substarforeImage;
    item->substarbackImage = substarbackImage;
    item->imageURL = imageURL;
    item->defaultImage = defaultImage;
    item->imageStyle = imageStyle;
    item->URL = URL;
    return item;
}
