/*
 * Lays out a caption item as two labels side by side. The bold, right-aligned textLabel holds the
 * caption in a fixed column kCaptionWidth wide, and detailTextLabel holds the item's text in the
 * rest of the row. setObject lets the base class bind first, then fills both labels.
 * layoutSubviews replaces the frames the base layout gave them.
 */
#include "framework/TableCaptionItemCell.h"

#include "framework/TableCaptionItem.h"
#include "uikit/Font.h"
#include "uikit/Label.h"

#include <algorithm>

namespace fw {

ns::Ref<ui::TableViewCell> TableCaptionItemCell::initWithStyle(ui::TableViewCellStyle, const std::string& reuseIdentifier)
{
    // The requested style is replaced by Value2, so both labels exist.
    if (!TableLinkedItemCell::initWithStyle(ui::TableViewCellStyle::Value2, reuseIdentifier))
        return nullptr;
    auto caption = textLabel();
    caption->setFont(ui::Font::boldSystemFontOfSize(13));
    caption->setTextColor(ui::Color::fromRGB255(81, 102, 145));
    caption->setTextAlignment(ui::TextAlignment::Right);
    detailTextLabel()->setFont(ui::Font::systemFontOfSize(15));
    return self<ui::TableViewCell>();
}

void TableCaptionItemCell::setObject(const ns::Ref<ns::Object>& object)
{
    // Binding the same object again returns early and leaves the labels untouched.
    if (object.get() == this->object().get())
        return;
    TableLinkedItemCell::setObject(object);
    // An object that is not a caption item is still bound by the base class, but the labels keep
    // their earlier text.
    if (auto item = std::dynamic_pointer_cast<TableCaptionItem>(object)) {
        textLabel()->setText(item->caption);
        detailTextLabel()->setText(item->text);
    }
}

double TableCaptionItemCell::rowHeightForObject(const ns::Ref<ui::TableView>& tableView, const ns::Ref<ns::Object>& object)
{
    return TableLinkedItemCell::rowHeightForObject(tableView, object);
}

void TableCaptionItemCell::layoutSubviews()
{
    TableLinkedItemCell::layoutSubviews();
    auto content = contentView()->bounds();
    textLabel()->setFrame(ui::Rect(kHPadding, 0, kCaptionWidth - kHPadding, content.height()));
    double left = kCaptionWidth + kHPadding;
    // The text starts one padding past the caption column, and its width is clamped at zero when
    // the row is too narrow.
    detailTextLabel()->setFrame(ui::Rect(left, 0, std::max(0.0, content.width() - left - kHPadding), content.height()));
}

} // namespace fw
