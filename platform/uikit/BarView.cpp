/*
 * Holds the look that navigation bars and toolbars share and turns it into drawing and
 * descriptions. Background images are kept per bar metrics, set either directly or by
 * applyAppearance when the bar enters a window. drawRect hands the Default-metrics image and the
 * bar tint to drawBarBackground. Subclasses frame their items with itemWidth, pass the custom
 * views to showItemViews, and describe the other items with itemElement and addItemDrawing.
 */
#include "uikit/BarView.h"

#include "uikit/Appearance.h"
#include "uikit/BarButtonItem.h"
#include "uikit/Image.h"
#include "uikit/SystemCaption.h"
#include "uikit/ViewDescription.h"

#include <algorithm>

namespace ui {

ns::Ref<Image> BarView::backgroundImageForBarMetrics(BarMetrics metrics) const
{
    auto found = m_backgroundImages.find(metrics);
    return found == m_backgroundImages.end() ? nullptr : found->second;
}

// A null image removes the entry, so backgroundImageForBarMetrics answers null for those metrics
// again; in either case the bar redraws.
void BarView::setBackgroundImage(const ns::Ref<Image>& image, BarMetrics metrics)
{
    if (image)
        m_backgroundImages[metrics] = image;
    else
        m_backgroundImages.erase(metrics);
    setNeedsDisplay();
}

void BarView::applyAppearance()
{
    // Only the settings the proxies give are copied; a setting they leave unset keeps the bar's
    // current value.
    auto settings = Appearance::settingsFor(*this);
    if (settings->tintColor)
        tintColor = settings->tintColor;
    if (settings->barTintColor)
        barTintColor = settings->barTintColor;
    if (settings->backgroundColor)
        setBackgroundColor(settings->backgroundColor);
    if (settings->barStyle)
        barStyle = *settings->barStyle;
    // Each proxy image goes through setBackgroundImage, so each one also marks the bar for
    // display.
    for (const auto& [metrics, image] : settings->backgroundImages())
        setBackgroundImage(image, metrics);
}

void BarView::didMoveToWindow()
{
    // Leaving a window (window() null) leaves the look as it was.
    if (window())
        applyAppearance();
}

void BarView::drawRect(const Rect&)
{
    // Only the Default-metrics image is drawn, over the whole bounds from the origin, whatever
    // rectangle was asked for.
    drawBarBackground(*this, barClass(), Rect(Point {}, bounds().size), backgroundImageForBarMetrics(BarMetrics::Default), barTintColor);
}

double BarView::itemWidth(const BarButtonItem& item)
{
    // A fixed space answers its width even when it is 0 or negative, while other items count their
    // width only above 0. For width -10, a fixed space gives -10 but a titled item gives
    // kPlainItemWidth, 50.
    if (item.isSystemItem() && item.systemItem() == BarButtonSystemItem::FixedSpace)
        return item.width;
    if (item.customView)
        return item.customView->frame().width();
    return item.width > 0 ? item.width : kPlainItemWidth;
}

void BarView::showItemViews(std::vector<ns::Ref<View>> views)
{
    // A view leaves only if it is no longer shown and still has this bar as its superview, so a
    // view moved elsewhere in the meantime is left alone.
    for (const auto& view : m_shownViews)
        if (std::find(views.begin(), views.end(), view) == views.end() && view->superview().get() == this)
            view->removeFromSuperview();
    // Views already in the bar are not added again, which would make them leave and re-enter the
    // window.
    for (const auto& view : views)
        if (view->superview().get() != this)
            addSubview(view);
    m_shownViews = std::move(views);
}

ViewDescription BarView::describe() const
{
    ViewDescription description = View::describe();
    description.readOwnElementsOnly();
    // The default fill appears only when the last display recorded no drawing and no background
    // colour is set. It is near-black for the dark styles and near-white otherwise, plus a
    // half-point grey line along the bottom edge.
    if (description.drawings.empty() && !backgroundColor()) {
        const bool dark = barStyle != BarStyle::Default;
        description.drawings.push_back(ShapeDrawing { bounds(), dark ? Color(0.1, 0.1, 0.1) : Color(0.97, 0.97, 0.97) });
        description.drawings.push_back(ShapeDrawing { Rect(bounds().minX(), bounds().maxY() - 0.5, bounds().width(), 0.5), Color::lightGrayColor() });
    }
    return description;
}

bool BarView::isSpaceItem(const BarButtonItem& item)
{
    return item.isSystemItem()
        && (item.systemItem() == BarButtonSystemItem::FixedSpace || item.systemItem() == BarButtonSystemItem::FlexibleSpace);
}

namespace {

// The name a system item reads as.
std::string systemBarItemName(BarButtonSystemItem item)
{
    // The table is indexed by the BarButtonSystemItem value. The two space items have empty names,
    // and a value past the table reads as empty.
    static const char* const kNames[] = { "Done", "Cancel", "Edit", "Save", "Add", "", "", "Compose", "Reply", "Action",
        "Organize", "Bookmarks", "Search", "Refresh", "Stop", "Camera", "Trash", "Play", "Pause", "Rewind", "FastForward" };
    auto index = static_cast<std::size_t>(item);
    return index < std::size(kNames) ? systemCaption(kNames[index]) : "";
}

std::string plainBarItemText(const BarButtonItem& item)
{
    if (!item.title.empty())
        return item.title;
    if (std::string name = imageNameOf(item.image); !name.empty())
        return name;
    if (item.isSystemItem())
        return systemBarItemName(item.systemItem());
    return "item";
}

} // namespace

ViewElement BarView::itemElement(const ns::Ref<BarButtonItem>& item, const Rect& frame)
{
    ViewElement element { .frame = frame, .text = plainBarItemText(*item), .textFrom = item->customView };
    if (item->enabled) {
        // The tap holds the item weakly, so the element keeps no item alive, and a tap after the
        // item is gone does nothing. A disabled item gets no tap at all.
        element.tap = [weak = ns::Weak<BarButtonItem>(item)] {
            if (auto strong = weak.lock())
                strong->tap();
        };
    }
    return element;
}

void BarView::addItemDrawing(ViewDescription& description, const BarButtonItem& item, const Rect& frame) const
{
    // Custom views paint themselves and spaces show nothing, so neither adds a drawing.
    if (item.customView || isSpaceItem(item))
        return;
    // An image without a title is centred, each side capped by the frame: a 30×60 image in a 50×44
    // frame is drawn 30×44.
    if (item.image && item.title.empty()) {
        const Size size = item.image->size();
        const double width = std::min(size.width, frame.width());
        const double height = std::min(size.height, frame.height());
        description.drawings.push_back(PictureDrawing { Rect(frame.midX() - width / 2, frame.midY() - height / 2, width, height), item.image });
        return;
    }
    TextDrawing title;
    title.frame = frame;
    title.text = plainBarItemText(item);
    title.fontSize = 13;
    title.bold = item.style == BarButtonItemStyle::Done;
    // With no tint colour, a default-style bar uses a blue and the dark styles use white; a
    // disabled item's colour is then dimmed to 40% alpha.
    title.color = tintColor.value_or(barStyle == BarStyle::Default ? Color(0, 0.48, 1) : Color::whiteColor());
    title.color = item.enabled ? title.color : title.color.withAlpha(0.4);
    title.alignment = TextAlignment::Center;
    description.drawings.push_back(std::move(title));
}

} // namespace ui
