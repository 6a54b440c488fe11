/*
 * Shows a right-caption item in a value-style cell, with bold text at the left and a right-aligned
 * caption at the right end. The caption is measured to its natural width, capped at half the row,
 * and the text takes what remains.
 */
#include "framework/TableRightCaptionItemCell.h"

#include "framework/TableRightCaptionItem.h"
#include "uikit/Font.h"
#include "uikit/Label.h"

#include <algorithm>

namespace fw {

ns::Ref<ui::TableViewCell> TableRightCaptionItemCell::initWithStyle(ui::TableViewCellStyle, const std::string& reuseIdentifier)
{
    // The value style is used whatever style is asked for; its detail label serves as the caption.
    if (!TableLinkedItemCell::initWithStyle(ui::TableViewCellStyle::Value1, reuseIdentifier))
        return nullptr;
    textLabel()->setFont(ui::Font::boldSystemFontOfSize(kFontSize));
    auto caption = detailTextLabel();
    caption->setFont(ui::Font::systemFontOfSize(15));
    caption->setTextColor(ui::Color::fromRGB255(81, 102, 145));
    caption->setTextAlignment(ui::TextAlignment::Right);
    return self<ui::TableViewCell>();
}

void TableRightCaptionItemCell::setObject(const ns::Ref<ns::Object>& object)
{
    if (object.get() == this->object().get())
        return;
    // Calls the linked base directly, skipping TableTextItemCell's binding, and fills both labels
    // here.
    TableLinkedItemCell::setObject(object);
    if (auto item = std::dynamic_pointer_cast<TableRightCaptionItem>(object)) {
        textLabel()->setText(item->text);
        detailTextLabel()->setText(item->caption);
    }
}

// The caption keeps its measured width at the right end; the text takes what is left.
void TableRightCaptionItemCell::layoutSubviews()
{
    TableLinkedItemCell::layoutSubviews();
    auto content = contentView()->bounds();
    auto caption = detailTextLabel();
    // The caption is capped at half the row, e.g. a 320-wide row cuts a 200-wide caption to 160.
    double captionWidth = std::min(caption->sizeThatFits(ui::Size()).width, content.width() / 2);
    caption->setFrame(ui::Rect(content.width() - kHPadding - captionWidth, 0, captionWidth, content.height()));
    // Three paddings are taken: one left of the text, one between text and caption, and one right
    // of the caption. The text width is floored at 0.
    textLabel()->setFrame(ui::Rect(kHPadding, 0, std::max(0.0, content.width() - 3 * kHPadding - captionWidth), content.height()));
}

} // namespace fw
