/*
 * Builds and lays out a message row. It shows the title line with the timestamp at its right end,
 * an optional caption line, and the message text wrapped over up to two lines, all right of the
 * picture. rowHeightForObject and layoutSubviews both use the lineHeight rule, so the measured row
 * matches the laid-out labels. Binding fills the labels and loads the picture; reuse clears them.
 */
#include "framework/TableMessageItemCell.h"

#include "foundation/Clock.h"
#include "foundation/DateFormatter.h"
#include "framework/ImageView.h"
#include "framework/TableMessageItem.h"
#include "uikit/Font.h"
#include "uikit/Label.h"
#include "uikit/TextMetrics.h"

#include <algorithm>

namespace fw {

namespace {

// kImageSize is the picture's side; kTextLines is the number of text lines used by both the label
// and the row height.
constexpr double kImageSize = 34;
constexpr double kSmallFontSize = 13;
constexpr double kTextLines = 2;

// Makes a transparent, non-opaque label in the system font, bold or regular.
ns::Ref<ui::Label> makeMessageLabel(double fontSize, bool bold, const ui::Color& color)
{
    auto label = ns::alloc<ui::Label>();
    label->init();
    label->setFont(bold ? ui::Font::boldSystemFontOfSize(fontSize) : ui::Font::systemFontOfSize(fontSize));
    label->setTextColor(color);
    label->setBackgroundColor(ui::Color::clearColor());
    label->opaque = false;
    return label;
}

// One line's height for a font size, e.g. 13 × kLineHeightFactor.
double lineHeight(double fontSize)
{
    return fontSize * ui::TextMetrics::kLineHeightFactor;
}

// "HH:mm" for a time of today, else the day.
std::string timestampText(ns::Date date)
{
    // Compares the day strings of the date and of the clock's now; equal strings mean today, shown
    // as the time, else the date as yyyy-MM-dd.
    ns::DateFormatter day("yyyy-MM-dd");
    if (day.stringFromDate(date) == day.stringFromDate(ns::Date { ns::Clock::now() }))
        return ns::DateFormatter("HH:mm").stringFromDate(date);
    return day.stringFromDate(date);
}

} // namespace

ns::Ref<ui::TableViewCell> TableMessageItemCell::initWithStyle(ui::TableViewCellStyle, const std::string& reuseIdentifier)
{
    // The requested style is ignored; the cell always starts from the default style and places its
    // own labels.
    if (!TableLinkedItemCell::initWithStyle(ui::TableViewCellStyle::Default, reuseIdentifier))
        return nullptr;
    m_titleLabel = makeMessageLabel(15, true, ui::Color::blackColor());
    m_captionLabel = makeMessageLabel(kSmallFontSize, false, ui::Color::darkGrayColor());
    m_timestampLabel = makeMessageLabel(kSmallFontSize, false, ui::Color::fromRGB255(36, 112, 216));
    m_timestampLabel->setTextAlignment(ui::TextAlignment::Right);
    auto text = textLabel();
    text->setFont(ui::Font::systemFontOfSize(kSmallFontSize));
    text->setTextColor(ui::Color::grayColor());
    // The message text wraps at words and stops after kTextLines lines, matching the two lines
    // rowHeightForObject reserves.
    text->setNumberOfLines(std::int64_t(kTextLines));
    text->setLineBreakMode(ui::LineBreakMode::WordWrap);
    for (const ns::Ref<ui::View>& view : { ns::Ref<ui::View>(m_titleLabel), ns::Ref<ui::View>(m_captionLabel), ns::Ref<ui::View>(m_timestampLabel) })
        contentView()->addSubview(view);
    m_imageView2 = addContentSubview<ImageView>();
    return self<ui::TableViewCell>();
}

void TableMessageItemCell::setObject(const ns::Ref<ns::Object>& object)
{
    if (object.get() == this->object().get())
        return;
    // Calls the linked base directly, skipping TableTextItemCell's binding, so the text label is
    // filled here.
    TableLinkedItemCell::setObject(object);
    auto item = std::dynamic_pointer_cast<TableMessageItem>(object);
    if (!item)
        return;
    m_titleLabel->setText(item->title);
    m_captionLabel->setText(item->caption);
    // A message without a timestamp gets empty text, which layoutSubviews reads as no timestamp
    // column.
    m_timestampLabel->setText(item->timestamp ? timestampText(*item->timestamp) : std::string());
    textLabel()->setText(item->text);
    showPicture(*m_imageView2, item->defaultImage, item->imageURL);
}

double TableMessageItemCell::rowHeightForObject(const ns::Ref<ui::TableView>& tableView, const ns::Ref<ns::Object>& object)
{
    double rowHeight = TableLinkedItemCell::rowHeightForObject(tableView, object);
    auto item = std::dynamic_pointer_cast<TableMessageItem>(object);
    if (!item)
        return rowHeight;
    // The title line always counts, the caption line only when not empty, and two text lines when
    // there is text. With all three this gives 15k + 13k + 26k, where k is kLineHeightFactor,
    // before the padding.
    double height = lineHeight(15) + (item->caption.empty() ? 0 : lineHeight(kSmallFontSize))
        + (item->text.empty() ? 0 : kTextLines * lineHeight(kSmallFontSize));
    // The row is never shorter than the base row height.
    return std::max(rowHeight, height + 2 * kVPadding);
}

void TableMessageItemCell::layoutSubviews()
{
    TableLinkedItemCell::layoutSubviews();
    auto content = contentView()->bounds();
    auto item = std::dynamic_pointer_cast<TableMessageItem>(object());
    // The value returned by layOutPicture is used as the left edge of every label.
    double left = layOutPicture(*m_imageView2, item && hasPicture(item->defaultImage, item->imageURL), kImageSize);
    double width = std::max(0.0, content.width() - left - kHPadding);
    // The timestamp keeps its natural width and the title gets the rest, less one padding gap when
    // a timestamp shows. For example, width 200 and a 40-wide timestamp leave 160 - kHPadding for
    // the title.
    double timestampWidth = m_timestampLabel->text().empty() ? 0 : m_timestampLabel->sizeThatFits(ui::Size()).width;
    double y = kVPadding;
    m_titleLabel->setFrame(ui::Rect(left, y, std::max(0.0, width - timestampWidth - (timestampWidth > 0 ? kHPadding : 0)), lineHeight(15)));
    m_timestampLabel->setFrame(timestampWidth > 0 ? ui::Rect(left + width - timestampWidth, y, timestampWidth, lineHeight(15)) : ui::Rect());
    y += lineHeight(15);
    // An empty caption collapses, and the message text moves up into its line.
    if (m_captionLabel->text().empty()) {
        m_captionLabel->setFrame(ui::Rect());
    } else {
        m_captionLabel->setFrame(ui::Rect(left, y, width, lineHeight(kSmallFontSize)));
        y += lineHeight(kSmallFontSize);
    }
    // The text takes the height left down to the bottom padding, floored at 0 for short rows.
    textLabel()->setFrame(ui::Rect(left, y, width, std::max(0.0, content.height() - y - kVPadding)));
}

void TableMessageItemCell::prepareForReuse()
{
    // Empties the extra labels and the picture so a reused cell shows nothing stale; the timestamp
    // must be cleared because layout sizes its column from its text.
    TableLinkedItemCell::prepareForReuse();
    m_titleLabel->setText("");
    m_captionLabel->setText("");
    m_timestampLabel->setText("");
    m_imageView2->unsetImage();
}

} // namespace fw
