#pragma once
// A row of the search results: a rated image row (title, thumbnail, stars, indicator) shown by
// TableSearchImageItemCell in a 53-point row. Main thread only.

#include "catalogue/TableRatedImageItem.h"

class TableSearchImageItem : public TableRatedImageItem {
public:
    // Sets the title, then the fields in the order of the arguments, then the URL.
    static ns::Ref<TableSearchImageItem> itemWithText(const std::string& text, const ns::Ref<ui::Image>& subindicatorImage,
        const std::optional<std::string>& subrating, const ns::Ref<ui::Image>& substarforeImage,
        const ns::Ref<ui::Image>& substarbackImage, const std::optional<std::string>& imageURL,
        const ns::Ref<ui::Image>& defaultImage, const ns::Ref<fw::Style>& imageStyle,
        const std::optional<std::string>& URL);
};
