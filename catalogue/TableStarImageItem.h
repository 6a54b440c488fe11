#pragma once
// A row of a catalogue list: a rated detail row shown by TableStarImageItemCell. The catalogue's data
// source puts the video record in userInfo. Main thread only.

#include "catalogue/TableRatedDetailItem.h"

class TableStarImageItem : public TableRatedDetailItem {
public:
    // Sets the title, then the fields in the order of the arguments, then the URLs (texts moved in, see
    // setFields).
    static ns::Ref<TableStarImageItem> itemWithText(std::string text, std::optional<std::string> subdescription,
        std::optional<std::string> subprice, bool subpricestatus, std::optional<std::string> subcategory,
        const ns::Ref<ui::Image>& substatusImage, const ns::Ref<ui::Image>& subindicatorImage,
        std::optional<std::string> subrating, const ns::Ref<ui::Image>& substarforeImage,
        const ns::Ref<ui::Image>& substarbackImage, bool usedarkbackground, std::optional<std::string> imageURL,
        const ns::Ref<ui::Image>& defaultImage, const ns::Ref<fw::Style>& imageStyle, std::optional<std::string> URL,
        std::optional<std::string> accessoryURL);
};
