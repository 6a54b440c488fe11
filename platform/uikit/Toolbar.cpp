#include "uikit/Toolbar.h"

#include "uikit/Appearance.h"
#include "uikit/BarButtonItem.h"

#include <algorithm>

namespace ui {

namespace {

constexpr double kEdgeMargin = 5;
constexpr double kItemSpacing = 8;
constexpr double kPlainItemWidth = 50;

bool isSystem(const BarButtonItem& item, BarButtonSystemItem which)
{
    return item.isSystemItem() && item.systemItem() == which;
}

} // namespace

void Toolbar::setItems(std::vector<ns::Ref<BarButtonItem>> items, bool)
{
    m_items = std::move(items);
    layoutSubviews();
}

ns::Ref<Image> Toolbar::backgroundImageForBarMetrics(BarMetrics metrics) const
{
    auto found = m_backgroundImages.find(metrics);
    return found == m_backgroundImages.end() ? nullptr : found->second;
}

void Toolbar::setBackgroundImage(const ns::Ref<Image>& image, BarMetrics metrics)
{
    if (image)
        m_backgroundImages[metrics] = image;
    else
        m_backgroundImages.erase(metrics);
    setNeedsDisplay();
}

std::vector<Rect> Toolbar::itemFrames() const
{
    // Items and fixed spaces take their widths (items with a spacing after them); flexible spaces share
    // what is left.
    std::vector<double> widths;
    double used = 0;
    int flexible = 0;
    for (const auto& item : m_items) {
        double w = 0;
        if (isSystem(*item, BarButtonSystemItem::FlexibleSpace))
            ++flexible;
        else if (isSystem(*item, BarButtonSystemItem::FixedSpace))
            w = item->width;
        else
            w = (item->customView ? item->customView->frame().width() : (item->width > 0 ? item->width : kPlainItemWidth)) + kItemSpacing;
        widths.push_back(w);
        used += w;
    }
    double room = bounds().width() - 2 * kEdgeMargin - used;
    double share = flexible > 0 && room > 0 ? room / flexible : 0;
    std::vector<Rect> frames;
    double x = kEdgeMargin;
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        const auto& item = *m_items[i];
        bool flexibleSpace = isSystem(item, BarButtonSystemItem::FlexibleSpace);
        bool space = flexibleSpace || isSystem(item, BarButtonSystemItem::FixedSpace);
        double advance = flexibleSpace ? share : widths[i];
        double w = space ? advance : advance - kItemSpacing;
        double h = item.customView ? item.customView->frame().height() : bounds().height();
        frames.emplace_back(x, (bounds().height() - h) / 2, w, h);
        x += advance;
    }
    return frames;
}

void Toolbar::layoutSubviews()
{
    auto frames = itemFrames();
    std::vector<ns::Ref<View>> shown;
    for (std::size_t i = 0; i < m_items.size(); ++i)
        if (auto view = m_items[i]->customView) {
            view->setFrame(frames[i]);
            shown.push_back(view);
        }
    for (const auto& view : m_shownViews)
        if (std::find(shown.begin(), shown.end(), view) == shown.end() && view->superview().get() == this)
            view->removeFromSuperview();
    for (const auto& view : shown)
        if (view->superview().get() != this)
            addSubview(view);
    m_shownViews = std::move(shown);
}

void Toolbar::applyAppearance()
{
    auto settings = Appearance::settingsFor(*this);
    if (settings->tintColor)
        tintColor = settings->tintColor;
    if (settings->barTintColor)
        barTintColor = settings->barTintColor;
    if (settings->backgroundColor)
        setBackgroundColor(settings->backgroundColor);
    if (settings->barStyle)
        barStyle = *settings->barStyle;
    for (const auto& [metrics, image] : settings->backgroundImages())
        setBackgroundImage(image, metrics);
}

void Toolbar::didMoveToWindow()
{
    if (window())
        applyAppearance();
}

void Toolbar::drawRect(const Rect&)
{
    drawBarBackground(*this, typeid(Toolbar), Rect(Point {}, bounds().size), backgroundImageForBarMetrics(BarMetrics::Default), barTintColor);
}

} // namespace ui
