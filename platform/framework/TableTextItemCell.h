#pragma once
// The cell of a text item (and of any framework item without a cell of its own): the item's text in the
// title label, one line, or wrapped over as many lines as it needs for a long-text item (the row grows to
// hold them). A row with an action can be selected like a row with a URL. Main thread only.

#include "framework/TableLinkedItemCell.h"

namespace fw {

class TableTextItemCell : public TableLinkedItemCell {
public:
    // The kit style is the default one whatever is asked; the reuse identifier is passed on.
    ns::Ref<ui::TableViewCell> initWithStyle(ui::TableViewCellStyle style, const std::string& reuseIdentifier) override;

    void setObject(const ns::Ref<ns::Object>& object) override;
    double rowHeightForObject(const ns::Ref<ui::TableView>& tableView, const ns::Ref<ns::Object>& object) override;
    void layoutSubviews() override;

    // The cell's margins and the text's font size, shared with the other framework cells.
    static constexpr double kHPadding = 10;
    static constexpr double kVPadding = 10;
    static constexpr double kFontSize = 17;
};

} // namespace fw
