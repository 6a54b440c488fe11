#include "uikit/BarView.h"

#include "uikit/Appearance.h"
#include "uikit/BarButtonItem.h"

#include <algorithm>

namespace ui {

ns::Ref<Image> BarView::backgroundImageForBarMetrics(BarMetrics metrics) const
{
    auto found = m_backgroundImages.find(metrics);
    return found == m_backgroundImages.end() ? nullptr : found->second;
}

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

void BarView::didMoveToWindow()
{
    if (window())
        applyAppearance();
}

void BarView::drawRect(const Rect&)
{
    drawBarBackground(*this, barClass(), Rect(Point {}, bounds().size), backgroundImageForBarMetrics(BarMetrics::Default), barTintColor);
}

double BarView::itemWidth(const BarButtonItem& item)
{
    if (item.isSystemItem() && item.systemItem() == BarButtonSystemItem::FixedSpace)
        return item.width;
    if (item.customView)
        return item.customView->frame().width();
    return item.width > 0 ? item.width : kPlainItemWidth;
}

void BarView::showItemViews(std::vector<ns::Ref<View>> views)
{
    for (const auto& view : m_shownViews)
        if (std::find(views.begin(), views.end(), view) == views.end() && view->superview().get() == this)
            view->removeFromSuperview();
    for (const auto& view : views)
        if (view->superview().get() != this)
            addSubview(view);
    m_shownViews = std::move(views);
}

} // namespace ui
