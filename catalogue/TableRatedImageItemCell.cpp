/*
 * Shows a rated catalogue item in a row cell. The thumbnail view is made at init; the indicator
 * and the two star strips are made by their getters on first use. bindRatedParts copies the item's
 * parts onto those views, and subclasses pass frames to layOutRatedParts to place them. Binding
 * reaches a strip or the indicator only through its getter, so such a view exists once an item has
 * asked for it. Layout and the unrated-strip reset skip views not yet made. prepareForReuse calls
 * every getter, so after a cell's first reuse all four views exist.
 */
#include "catalogue/TableRatedImageItemCell.h"

#include "catalogue/TableRatedImageItem.h"
#include "framework/ImageView.h"
#include "framework/StyleSheet.h"
#include "uikit/Font.h"
#include "uikit/Image.h"
#include "uikit/ImageView.h"
#include "uikit/Label.h"

#include <algorithm>
#include <cmath>

ns::Ref<ui::TableViewCell> TableRatedImageItemCell::initWithStyle(ui::TableViewCellStyle style, const std::string& reuseIdentifier)
{
    // When the base init fails, nothing of this class is built and the caller gets null.
    if (!fw::TableLinkedItemCell::initWithStyle(style, reuseIdentifier))
        return nullptr;
    styleTitleLabel();
    // The thumbnail is the one view made eagerly: bindRatedParts, layOutRatedParts and
    // prepareForReuse use m_imageView2 without a null check.
    m_imageView2 = makeImageView();
    return self<ui::TableViewCell>();
}

ns::Ref<fw::ImageView> TableRatedImageItemCell::makeImageView()
{
    auto view = ns::alloc<fw::ImageView>();
    view->init();
    view->setBackgroundColor(ui::Color::clearColor());
    view->setAlpha(1.0);
    // The pictures of a row are read through the row's texts and its stars, not by their names.
    view->accessibilityLabel = "";
    contentView()->addSubview(view);
    return view;
}

std::optional<ui::Color> TableRatedImageItemCell::highlightedTextColor()
{
    // Without a global style sheet the title label is given no highlighted colour.
    if (auto styleSheet = fw::StyleSheet::globalStyleSheet())
        return styleSheet->highlightedTextColor();
    return std::nullopt;
}

ns::Ref<fw::ImageView> TableRatedImageItemCell::imageindicatorView()
{
    // Made and added to the content view on the first call; every later call returns that same
    // view.
    if (!m_imageindicatorView)
        m_imageindicatorView = makeImageView();
    return m_imageindicatorView;
}

ns::Ref<fw::ImageView> TableRatedImageItemCell::imagestarforeView()
{
    if (!m_imagestarforeView) {
        m_imagestarforeView = makeImageView();
        // Drawing through a style is what lets the rating narrow the strip.
        if (auto styleSheet = fw::StyleSheet::globalStyleSheet())
            m_imagestarforeView->setStyle(styleSheet->styleWithSelector("rectangle"));
    }
    return m_imagestarforeView;
}

ns::Ref<fw::ImageView> TableRatedImageItemCell::imagestarbackView()
{
    if (!m_imagestarbackView) {
        m_imagestarbackView = makeImageView();
        // The empty strip always lies under the filled one, whichever was asked for first.
        if (m_imagestarforeView)
            contentView()->insertSubviewBelowSubview(m_imagestarbackView, m_imagestarforeView);
    }
    return m_imagestarbackView;
}

ns::Ref<TableRatedImageItem> TableRatedImageItemCell::ratedItem() const
{
    // Null both when no item is bound and when the bound item is of another class.
    return std::dynamic_pointer_cast<TableRatedImageItem>(item());
}

void TableRatedImageItemCell::styleTitleLabel()
{
    auto title = textLabel();
    title->setFont(ui::Font::systemFontOfSize(17));
    title->setTextColor(ui::Color(0.2, 0.2, 0.2));
    title->setHighlightedTextColor(highlightedTextColor());
    title->setBackgroundColor(ui::Color::clearColor());
    title->setTextAlignment(ui::TextAlignment::Left);
    title->setLineBreakMode(ui::LineBreakMode::TailTruncation);
    title->adjustsFontSizeToFitWidth = false;
    title->minimumFontSize = 15;
}

void TableRatedImageItemCell::bindRatedParts(const TableRatedImageItem& item)
{
    if (!item.text.empty())
        textLabel()->setText(item.text);
    if (item.subindicatorImage) {
        imageindicatorView()->setDefaultImage(item.subindicatorImage);
        accessoryType = ui::TableViewCellAccessoryType::None;
    }
    if (item.substarbackImage)
        imagestarbackView()->setDefaultImage(item.substarbackImage);
    if (item.substarforeImage)
        imagestarforeView()->setDefaultImage(item.substarforeImage);
    // A row without a rating shows no filled stars rather than those of the row this cell showed before.
    if (auto fraction = item.starFraction())
        imagestarforeView()->setCliprectscale(*fraction);
    else if (m_imagestarforeView)
        m_imagestarforeView->setCliprectscale(0);
    // The label follows the clip scale the view holds now, including the 0 set for an unrated
    // item. For 0.6 that is lround(3.0) = 3 filled stars: "★★★☆☆".
    if (m_imagestarforeView)
        m_imagestarforeView->accessibilityLabel = starsText(m_imagestarforeView->cliprectscale());
    if (item.defaultImage)
        m_imageView2->setDefaultImage(item.defaultImage);
    // Neither an unset address nor an empty one starts a load.
    if (hasText(item.imageURL))
        m_imageView2->setUrlPath(*item.imageURL);
    if (item.imageStyle)
        m_imageView2->setStyle(item.imageStyle);
}

void TableRatedImageItemCell::layOutRatedParts(const ui::Rect& titleFrame, const RatedFrames& frames)
{
    auto item = ratedItem();
    // With no item bound, every rated part gets the zero rectangle. The thumbnail's frame depends
    // on the default image only, so an item that has an address but no default image shows no
    // thumbnail.
    m_imageView2->setFrame(frameWhen(item && item->defaultImage, frames.thumbnail));
    // This goes by the label's current text, not by the item's title.
    textLabel()->setFrame(frameWhen(!textLabel()->text().empty(), titleFrame));
    if (m_imageindicatorView)
        m_imageindicatorView->setFrame(frameWhen(item && item->subindicatorImage, frames.indicator));
    if (m_imagestarforeView)
        m_imagestarforeView->setFrame(frameWhen(item && item->substarforeImage, frames.strips));
    if (m_imagestarbackView)
        m_imagestarbackView->setFrame(frameWhen(item && item->substarbackImage, frames.strips));
}

ns::Ref<ui::View> TableRatedImageItemCell::rowBackgroundView(const std::string& imageName) const
{
    // The bundle name gets ".png" appended. When no such image exists, the view is made without an
    // image.
    auto image = ui::Image::imageNamed(imageName + ".png");
    auto view = ns::alloc<ui::ImageView>();
    view->initWithImage(image ? image->stretchableImageWithLeftCapWidth(0, 1) : nullptr);
    view->setBackgroundColor(ui::Color::clearColor());
    view->autoresizingMask = ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight;
    // The view starts at the cell's bounds, and its flexible width and height keep it filling the
    // cell as the cell resizes.
    view->setFrame(bounds());
    view->accessibilityLabel = "";
    return view;
}

void TableRatedImageItemCell::prepareForReuse()
{
    fw::TableLinkedItemCell::prepareForReuse();
    // The base is reset first. The getters then create any views not made yet, so each of the four
    // views exists from here on.
    m_imageView2->unsetImage();
    imageindicatorView()->unsetImage();
    imagestarforeView()->unsetImage();
    imagestarbackView()->unsetImage();
}

std::string TableRatedImageItemCell::starsText(double fraction)
{
    constexpr int kStars = 5;
    // NaN counts as 0, and values are clamped to 0..1. For example, 1.4 gives 5 stars, and 0.5
    // gives 2.5, which lround rounds away from zero to 3 stars.
    const double clamped = std::clamp(std::isnan(fraction) ? 0.0 : fraction, 0.0, 1.0);
    const int filled = static_cast<int>(std::lround(clamped * kStars));
    std::string text;
    for (int star = 0; star < kStars; ++star)
        text += star < filled ? "★" : "☆";
    return text;
}
