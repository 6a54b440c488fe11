/*
 * Lays out and sizes the row of a subtext item. A bold one-line title sits on top, and under it a
 * grey 14-point caption wraps over any number of lines. The row height grows to hold the wrapped
 * caption.
 */
#include "framework/TableSubtextItemCell.h"

#include "framework/TableSubtextItem.h"
#include "uikit/Font.h"
#include "uikit/Label.h"
#include "uikit/TableView.h"
#include "uikit/TextMetrics.h"

#include <algorithm>

namespace fw {

namespace {

constexpr double kCaptionFontSize = 14;

} // namespace

ns::Ref<ui::TableViewCell> TableSubtextItemCell::initWithStyle(ui::TableViewCellStyle, const std::string& reuseIdentifier)
{
    // Goes straight to the linked-item setup in the subtitle kit style, so the title font is set
    // here and not taken from the style sheet.
    if (!TableLinkedItemCell::initWithStyle(ui::TableViewCellStyle::Subtitle, reuseIdentifier))
        return nullptr;
    textLabel()->setFont(ui::Font::boldSystemFontOfSize(kFontSize));
    auto caption = detailTextLabel();
    caption->setFont(ui::Font::systemFontOfSize(kCaptionFontSize));
    caption->setTextColor(ui::Color::grayColor());
    caption->setNumberOfLines(0);
    caption->setLineBreakMode(ui::LineBreakMode::WordWrap);
    return self<ui::TableViewCell>();
}

void TableSubtextItemCell::setObject(const ns::Ref<ns::Object>& object)
{
    if (object.get() == this->object().get())
        return;
    TableLinkedItemCell::setObject(object);
    if (auto item = std::dynamic_pointer_cast<TableSubtextItem>(object)) {
        textLabel()->setText(item->text);
        detailTextLabel()->setText(item->caption);
    }
}

double TableSubtextItemCell::rowHeightForObject(const ns::Ref<ui::TableView>& tableView, const ns::Ref<ns::Object>& object)
{
    double rowHeight = TableLinkedItemCell::rowHeightForObject(tableView, object);
    auto item = std::dynamic_pointer_cast<TableSubtextItem>(object);
    if (!item || !tableView)
        return rowHeight;
    double width = tableView->bounds().width() - 2 * kHPadding;
    auto font = ui::Font::systemFontOfSize(kCaptionFontSize);
    // An empty caption adds no height. Otherwise the caption is measured at the row width less
    // both side paddings, for example 300 in a 320-wide table, with a height that is practically
    // unbounded.
    double caption = item->caption.empty() ? 0
                                           : ui::TextMetrics::sizeWithFont(item->caption, *font, ui::Size { width, 100000 }, ui::LineBreakMode::WordWrap).height;
    // The height is one title line plus the caption plus top and bottom padding, and never less
    // than the linked cell's height.
    return std::max(rowHeight, kFontSize * ui::TextMetrics::kLineHeightFactor + caption + 2 * kVPadding);
}

void TableSubtextItemCell::layoutSubviews()
{
    TableLinkedItemCell::layoutSubviews();
    auto content = contentView()->bounds();
    double width = std::max(0.0, content.width() - 2 * kHPadding);
    double titleHeight = kFontSize * ui::TextMetrics::kLineHeightFactor;
    textLabel()->setFrame(ui::Rect(kHPadding, kVPadding, width, titleHeight));
    double top = kVPadding + titleHeight;
    // The caption takes whatever height is left under the title, clamped at zero.
    detailTextLabel()->setFrame(ui::Rect(kHPadding, top, width, std::max(0.0, content.height() - top - kVPadding)));
}

} // namespace fw
