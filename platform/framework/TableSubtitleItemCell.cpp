/*
 * Shows a subtitle item: a bold 15-point title, a grey subtitle of at most two wrapped lines, and
 * an optional square picture at the top left that pushes both texts right. The row height makes
 * room for the taller of the text block and the picture.
 */
#include "framework/TableSubtitleItemCell.h"

#include "framework/ImageView.h"
#include "framework/TableSubtitleItem.h"
#include "uikit/Font.h"
#include "uikit/Label.h"
#include "uikit/TextMetrics.h"

#include <algorithm>

namespace fw {

namespace {

constexpr double kSubtitleFontSize = 14;

} // namespace

ns::Ref<ui::TableViewCell> TableSubtitleItemCell::initWithStyle(ui::TableViewCellStyle, const std::string& reuseIdentifier)
{
    if (!TableLinkedItemCell::initWithStyle(ui::TableViewCellStyle::Subtitle, reuseIdentifier))
        return nullptr;
    textLabel()->setFont(ui::Font::boldSystemFontOfSize(15));
    auto subtitle = detailTextLabel();
    subtitle->setFont(ui::Font::systemFontOfSize(kSubtitleFontSize));
    subtitle->setTextColor(ui::Color::grayColor());
    // The subtitle is limited to two lines, which is why the row height reserves exactly two
    // subtitle lines.
    subtitle->setNumberOfLines(2);
    subtitle->setLineBreakMode(ui::LineBreakMode::WordWrap);
    m_imageView2 = addContentSubview<ImageView>();
    return self<ui::TableViewCell>();
}

void TableSubtitleItemCell::setObject(const ns::Ref<ns::Object>& object)
{
    if (object.get() == this->object().get())
        return;
    TableLinkedItemCell::setObject(object);
    auto item = std::dynamic_pointer_cast<TableSubtitleItem>(object);
    if (!item)
        return;
    textLabel()->setText(item->text);
    detailTextLabel()->setText(item->subtitle);
    showPicture(*m_imageView2, item->defaultImage, item->imageURL);
}

double TableSubtitleItemCell::rowHeightForObject(const ns::Ref<ui::TableView>& tableView, const ns::Ref<ns::Object>& object)
{
    double rowHeight = TableLinkedItemCell::rowHeightForObject(tableView, object);
    auto item = std::dynamic_pointer_cast<TableSubtitleItem>(object);
    if (!item)
        return rowHeight;
    // The text block is one title line, plus two subtitle lines when there is a subtitle. For
    // example, with a picture and no subtitle the row is max(15 × line factor, 50) + 20, and never
    // less than the base height.
    double text = 15 * ui::TextMetrics::kLineHeightFactor + (item->subtitle.empty() ? 0 : 2 * kSubtitleFontSize * ui::TextMetrics::kLineHeightFactor);
    double picture = hasPicture(item->defaultImage, item->imageURL) ? kImageSize : 0;
    return std::max(rowHeight, std::max(text, picture) + 2 * kVPadding);
}

void TableSubtitleItemCell::layoutSubviews()
{
    TableLinkedItemCell::layoutSubviews();
    auto content = contentView()->bounds();
    auto item = std::dynamic_pointer_cast<TableSubtitleItem>(object());
    // The texts start at x = 10 without a picture and at x = 70 (10 + 50 + 10) with one.
    double left = layOutPicture(*m_imageView2, item && hasPicture(item->defaultImage, item->imageURL), kImageSize);
    double width = std::max(0.0, content.width() - left - kHPadding);
    double titleHeight = 15 * ui::TextMetrics::kLineHeightFactor;
    textLabel()->setFrame(ui::Rect(left, kVPadding, width, titleHeight));
    double top = kVPadding + titleHeight;
    detailTextLabel()->setFrame(ui::Rect(left, top, width, std::max(0.0, content.height() - top - kVPadding)));
}

void TableSubtitleItemCell::prepareForReuse()
{
    TableLinkedItemCell::prepareForReuse();
    // The image is cleared so that a reused cell does not show the previous row's picture before
    // setObject binds the new one.
    m_imageView2->unsetImage();
}

} // namespace fw
