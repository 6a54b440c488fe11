#pragma once
// The cell of a text item (and of any framework item without a cell of its own): the item's text in the
// title label, one line, or wrapped over as many lines as it needs for a long-text item (the row grows to
// hold them). A row with an action can be selected like a row with a URL. Main thread only.

#include "framework/TableLinkedItemCell.h"

#include <optional>
#include <string>

namespace ui {
class Image;
}

namespace fw {

class ImageView;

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

protected:
    // For the cells that show an item's picture in a network image view.
    // Whether an item with these fields has a picture to show.
    static bool hasPicture(const ns::Ref<ui::Image>& defaultImage, const std::optional<std::string>& imageURL);
    // Shows the default image until the picture at the URL (none when unset) has loaded.
    static void showPicture(ImageView& view, const ns::Ref<ui::Image>& defaultImage, const std::optional<std::string>& imageURL);
    // Lays the picture out as a square of the side at the top left, inside the padding, or gives it no frame
    // when not shown; answers where the text beside it starts.
    static double layOutPicture(ImageView& view, bool shown, double side);
};

} // namespace fw
