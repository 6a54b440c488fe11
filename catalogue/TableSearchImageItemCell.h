#pragma once
// The cell of a search row (TableSearchImageItem), 53 points high: the background picture
// "search_tableviewcell", the thumbnail 33 by 33 at (5, 5) (only when the item has a default image), the
// title at (43, 8), the stars at (190, 12) and the indicator at (290, 17). The cell keeps the style it is
// made with. See TableRatedImageItemCell for binding and reuse. Main thread only.

#include "catalogue/TableRatedImageItemCell.h"

class TableSearchImageItemCell : public TableRatedImageItemCell {
public:
    static constexpr double kRowHeight = 53;

    ns::Ref<ui::TableViewCell> initWithStyle(ui::TableViewCellStyle style, const std::string& reuseIdentifier) override;

    void setObject(const ns::Ref<ns::Object>& object) override;
    double rowHeightForObject(const ns::Ref<ui::TableView>& tableView, const ns::Ref<ns::Object>& object) override;
    void layoutSubviews() override;
};
