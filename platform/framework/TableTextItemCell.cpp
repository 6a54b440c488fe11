/*
 * Shows a text item in the title label and sizes long-text rows to fit their wrapped text. It also
 * gives the picture-showing subclasses shared helpers to decide whether a network image exists, to
 * load it and to place it.
 */
#include "framework/TableTextItemCell.h"

#include "framework/ImageView.h"
#include "framework/StyleSheet.h"
#include "framework/TableLongTextItem.h"
#include "uikit/Font.h"
#include "uikit/Label.h"
#include "uikit/TableView.h"
#include "uikit/TextMetrics.h"

#include <algorithm>

namespace fw {

namespace {

// Answers the style sheet's table font when there is one, else the bold system font at kFontSize.
// The same font is used for the label and for measuring, so the row heights match what is drawn.
ns::Ref<ui::Font> tableFont()
{
    auto styleSheet = StyleSheet::globalStyleSheet();
    auto font = styleSheet ? styleSheet->tableFont() : nullptr;
    return font ? font : ui::Font::boldSystemFontOfSize(TableTextItemCell::kFontSize);
}

} // namespace

ns::Ref<ui::TableViewCell> TableTextItemCell::initWithStyle(ui::TableViewCellStyle, const std::string& reuseIdentifier)
{
    if (!TableLinkedItemCell::initWithStyle(ui::TableViewCellStyle::Default, reuseIdentifier))
        return nullptr;
    textLabel()->setFont(tableFont());
    return self<ui::TableViewCell>();
}

void TableTextItemCell::setObject(const ns::Ref<ns::Object>& object)
{
    if (object.get() == this->object().get())
        return;
    TableLinkedItemCell::setObject(object);
    auto item = std::dynamic_pointer_cast<TableTextItem>(object);
    if (!item)
        return;
    auto label = textLabel();
    label->setText(item->text);
    // Only a long-text item wraps; every other text item gets one line, cut at the tail.
    bool wraps = dynamic_cast<TableLongTextItem*>(item.get()) != nullptr;
    label->setNumberOfLines(wraps ? 0 : 1);
    label->setLineBreakMode(wraps ? ui::LineBreakMode::WordWrap : ui::LineBreakMode::TailTruncation);
    if (!item->hasURL() && item->action.isSet())
        selectionStyle = ui::TableViewCellSelectionStyle::Blue;
}

double TableTextItemCell::rowHeightForObject(const ns::Ref<ui::TableView>& tableView, const ns::Ref<ns::Object>& object)
{
    double rowHeight = TableLinkedItemCell::rowHeightForObject(tableView, object);
    // Only long-text items get a measured height; every other row keeps the base height.
    auto item = std::dynamic_pointer_cast<TableLongTextItem>(object);
    if (!item || !tableView)
        return rowHeight;
    // For example, a 320-wide table gives 300 points for the text, less kAccessoryWidth when the
    // row has a URL.
    double width = tableView->bounds().width() - 2 * kHPadding - (item->hasURL() ? kAccessoryWidth : 0);
    auto size = ui::TextMetrics::sizeWithFont(item->text, *tableFont(), ui::Size { width, 100000 }, ui::LineBreakMode::WordWrap);
    return std::max(rowHeight, size.height + 2 * kVPadding);
}

void TableTextItemCell::layoutSubviews()
{
    TableLinkedItemCell::layoutSubviews();
    auto content = contentView()->bounds();
    textLabel()->setFrame(content.insetBy(kHPadding, 0));
}

bool TableTextItemCell::hasPicture(const ns::Ref<ui::Image>& defaultImage, const std::optional<std::string>& imageURL)
{
    // An empty URL string counts as no picture.
    return defaultImage || (imageURL && !imageURL->empty());
}

void TableTextItemCell::showPicture(ImageView& view, const ns::Ref<ui::Image>& defaultImage, const std::optional<std::string>& imageURL)
{
    view.setDefaultImage(defaultImage);
    // An unset URL is passed on as an empty path.
    view.setUrlPath(imageURL.value_or(std::string()));
}

double TableTextItemCell::layOutPicture(ImageView& view, bool shown, double side)
{
    if (!shown) {
        view.setFrame(ui::Rect());
        // Without a picture the text starts at the padding; with a picture of side 50 it starts at
        // 70.
        return kHPadding;
    }
    view.setFrame(ui::Rect(kHPadding, kVPadding, side, side));
    return 2 * kHPadding + side;
}

} // namespace fw
