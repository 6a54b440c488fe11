/*
 * Binds and lays out an image item's row. Binding passes the item's style and picture to the image
 * view, and the row height follows the default image. Layout puts the picture at the left and
 * narrows the text label to the space beside it. pictureSize drives both the layout and the
 * no-picture case.
 */
#include "framework/TableImageItemCell.h"

#include "framework/ImageView.h"
#include "framework/TableImageItem.h"
#include "uikit/Image.h"
#include "uikit/Label.h"

#include <algorithm>

namespace fw {

namespace {

// The picture's size: the default image's, or a square of the row's inner height without one.
ui::Size pictureSize(const TableImageItem& item, double rowHeight)
{
    if (item.defaultImage)
        return item.defaultImage->size();
    // With only a URL, the picture is a square filling the row between the vertical paddings, e.g.
    // rowHeight 44 gives 44 - 2 × kVPadding on each side.
    if (item.imageURL && !item.imageURL->empty())
        return ui::Size { rowHeight - 2 * TableTextItemCell::kVPadding, rowHeight - 2 * TableTextItemCell::kVPadding };
    // No default image and no URL (or an empty one) gives a zero size, which layoutSubviews treats
    // as no picture.
    return ui::Size();
}

} // namespace

ns::Ref<ui::TableViewCell> TableImageItemCell::initWithStyle(ui::TableViewCellStyle style, const std::string& reuseIdentifier)
{
    if (!TableTextItemCell::initWithStyle(style, reuseIdentifier))
        return nullptr;
    m_imageView2 = addContentSubview<ImageView>();
    return self<ui::TableViewCell>();
}

void TableImageItemCell::setObject(const ns::Ref<ns::Object>& object)
{
    // Rebinding the same item returns before any work, so the picture is not shown again.
    if (object.get() == this->object().get())
        return;
    TableTextItemCell::setObject(object);
    auto item = std::dynamic_pointer_cast<TableImageItem>(object);
    // A non-image object still gets the base text binding, but the image view is left untouched.
    if (!item)
        return;
    m_imageView2->setStyle(item->imageStyle);
    showPicture(*m_imageView2, item->defaultImage, item->imageURL);
}

double TableImageItemCell::rowHeightForObject(const ns::Ref<ui::TableView>& tableView, const ns::Ref<ns::Object>& object)
{
    double rowHeight = TableLinkedItemCell::rowHeightForObject(tableView, object);
    auto item = std::dynamic_pointer_cast<TableImageItem>(object);
    // Without a default image the base height stands; with one, the row fits the image plus
    // padding above and below, e.g. a 60-high image gives 60 + 2 × kVPadding, even if that is
    // below the base height.
    if (!item || !item->defaultImage)
        return rowHeight;
    return item->defaultImage->size().height + 2 * kVPadding;
}

void TableImageItemCell::layoutSubviews()
{
    TableTextItemCell::layoutSubviews();
    auto content = contentView()->bounds();
    auto item = std::dynamic_pointer_cast<TableImageItem>(object());
    auto size = item ? pictureSize(*item, content.height()) : ui::Size();
    // With no picture the image view collapses to a zero frame, and the text keeps the frame the
    // base layout gave it.
    if (size.width <= 0 || size.height <= 0) {
        m_imageView2->setFrame(ui::Rect());
        return;
    }
    m_imageView2->setFrame(ui::Rect(kHPadding, (content.height() - size.height) / 2, size.width, size.height));
    // The text starts one padding right of the picture; its width is floored at 0 so a narrow row
    // never gets a negative width.
    double left = 2 * kHPadding + size.width;
    textLabel()->setFrame(ui::Rect(left, 0, std::max(0.0, content.width() - left - kHPadding), content.height()));
}

void TableImageItemCell::prepareForReuse()
{
    TableTextItemCell::prepareForReuse();
    m_imageView2->unsetImage();
}

} // namespace fw
