#pragma once
// A row of an episode list: a rated detail row shown by TableSubImageItemCell (a larger thumbnail, the
// rest of the row further right). Main thread only.

#include "catalogue/TableRatedDetailItem.h"

class TableSubImageItem : public TableRatedDetailItem {
public:
    // Sets the title, then the fields in the order of the arguments, then the URLs.
    static ns::Ref<TableSubImageItem> itemWithText(const std::string& text,
        const std::optional<std::string>& subdescription, const std::optional<std::string>& subprice,
        bool subpricestatus, const std::optional<std::string>& subcategory, const ns::Ref<ui::Image>& substatusImage,
        const ns::Ref<ui::Image>& subindicatorImage, const std::optional<std::string>& subrating,
        const ns::Ref<ui::Image>& substarforeImage, const ns::Ref<ui::Image>& substarbackImage, bool usedarkbackground,
        const std::optional<std::string>& imageURL, const ns::Ref<ui::Image>& defaultImage,
        const ns::Ref<fw::Style>& imageStyle, const std::optional<std::string>& URL,
        const std::optional<std::string>& accessoryURL);
};
