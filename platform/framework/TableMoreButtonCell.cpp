/*
 * Shows the load-more row: bold centred text over an optional centred subtitle, with a gray
 * spinner at the left while the bound item loads. Binding reads isLoading only once. Rebinding the
 * same item returns early, so a later change to that item shows only through setAnimating.
 */
#include "framework/TableMoreButtonCell.h"

#include "framework/ImageView.h"
#include "framework/TableMoreButton.h"
#include "uikit/ActivityIndicatorView.h"
#include "uikit/Font.h"
#include "uikit/Label.h"

#include <algorithm>

namespace fw {

ns::Ref<ui::TableViewCell> TableMoreButtonCell::initWithStyle(ui::TableViewCellStyle style, const std::string& reuseIdentifier)
{
    if (!TableSubtitleItemCell::initWithStyle(style, reuseIdentifier))
        return nullptr;
    textLabel()->setFont(ui::Font::boldSystemFontOfSize(15));
    textLabel()->setTextColor(ui::Color::fromRGB255(36, 112, 216));
    textLabel()->setTextAlignment(ui::TextAlignment::Center);
    detailTextLabel()->setTextAlignment(ui::TextAlignment::Center);
    m_activityIndicatorView = ns::alloc<ui::ActivityIndicatorView>()->initWithActivityIndicatorStyle(ui::ActivityIndicatorViewStyle::Gray);
    // Hidden when stopped, so the spinner is seen only while it turns.
    m_activityIndicatorView->setHidesWhenStopped(true);
    contentView()->addSubview(m_activityIndicatorView);
    return self<ui::TableViewCell>();
}

void TableMoreButtonCell::setObject(const ns::Ref<ns::Object>& object)
{
    if (object.get() == this->object().get())
        return;
    TableSubtitleItemCell::setObject(object);
    auto item = std::dynamic_pointer_cast<TableMoreButton>(object);
    // A null or non-more-button object stops the spinner.
    setAnimating(item && item->isLoading);
    // Replaces the accessory and selection the linked base derived from the URLs: this row is
    // always selectable and never has an accessory.
    selectionStyle = ui::TableViewCellSelectionStyle::Blue;
    accessoryType = ui::TableViewCellAccessoryType::None;
}

void TableMoreButtonCell::setAnimating(bool animating)
{
    m_animating = animating;
    // Before initWithStyle creates the spinner, only the flag is stored.
    if (!m_activityIndicatorView)
        return;
    if (animating)
        m_activityIndicatorView->startAnimating();
    else
        m_activityIndicatorView->stopAnimating();
}

// The texts across the row, the spinner at the left, both centred vertically.
void TableMoreButtonCell::layoutSubviews()
{
    TableSubtitleItemCell::layoutSubviews();
    auto content = contentView()->bounds();
    // The inherited picture view is collapsed, as this row shows no picture.
    imageView2()->setFrame(ui::Rect());
    auto spinner = m_activityIndicatorView->sizeThatFits(content.size);
    m_activityIndicatorView->setFrame(ui::Rect(kHPadding, (content.height() - spinner.height) / 2, spinner.width, spinner.height));
    double width = std::max(0.0, content.width() - 2 * kHPadding);
    bool hasSubtitle = !detailTextLabel()->text().empty();
    // With a subtitle the two labels split the height, e.g. 44 gives two 22-high lines; without
    // one, the text fills the row.
    double lineHeight = content.height() / (hasSubtitle ? 2 : 1);
    textLabel()->setFrame(ui::Rect(kHPadding, 0, width, lineHeight));
    detailTextLabel()->setFrame(hasSubtitle ? ui::Rect(kHPadding, lineHeight, width, lineHeight) : ui::Rect());
}

} // namespace fw
