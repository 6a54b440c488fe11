/*
 * Fills an item's title, image and tag and returns the item, for use right after ns::alloc.
 */
#include "uikit/TabBarItem.h"

namespace ui {

ns::Ref<TabBarItem> TabBarItem::initWithTitle(const std::string& itemTitle, const ns::Ref<Image>& itemImage, std::int64_t itemTag)
{
    title = itemTitle;
    image = itemImage;
    tag = itemTag;
    return self<TabBarItem>();
}

} // namespace ui
