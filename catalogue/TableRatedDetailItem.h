#pragma once
// A catalogue or episode row: a rated image row (TableRatedImageItem) with a second line (subdescription),
// a short price text at its right end (subprice), a third line right of the stars (subcategory), a badge in
// the top-left corner (substatusImage), and the flag that picks the row's background picture
// (usedarkbackground: the lists give the first row true, the second false, and so on). subpricestatus is
// carried and archived but not shown.
//
// Archiving writes the text item's keys, then "subdescription", "subprice", "subpricestatus",
// "subcategory", "subrating", "usedarkbackground", "imageURL": texts only when set, the two flags always.
// Main thread only.

#include "catalogue/TableRatedImageItem.h"

class TableRatedDetailItem : public TableRatedImageItem {
public:
    std::optional<std::string> subdescription;
    std::optional<std::string> subprice;
    bool subpricestatus = false;
    std::optional<std::string> subcategory;
    ns::Ref<ui::Image> substatusImage;
    bool usedarkbackground = false;

    void encodeWithCoder(ns::Coder& coder) override;
    ns::Ref<ns::Object> initWithCoder(ns::Coder& coder) override;

protected:
    // Sets every field, as the rows' one constructor does. The texts are taken by value and moved in: a list
    // makes a row for every record at each load, so a text the caller built costs no copy.
    void setFields(std::string text, std::optional<std::string> subdescription, std::optional<std::string> subprice,
        bool subpricestatus, std::optional<std::string> subcategory, const ns::Ref<ui::Image>& substatusImage,
        const ns::Ref<ui::Image>& subindicatorImage, std::optional<std::string> subrating,
        const ns::Ref<ui::Image>& substarforeImage, const ns::Ref<ui::Image>& substarbackImage, bool usedarkbackground,
        std::optional<std::string> imageURL, const ns::Ref<ui::Image>& defaultImage,
        const ns::Ref<fw::Style>& imageStyle, std::optional<std::string> URL, std::optional<std::string> accessoryURL);
};
