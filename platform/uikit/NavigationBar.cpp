#include "uikit/NavigationBar.h"

#include "uikit/Appearance.h"
#include "uikit/BarButtonItem.h"
#include "uikit/NavigationItem.h"

#include <algorithm>

namespace ui {

namespace {

// The width a bar item without a custom view or a width of its own takes.
constexpr double kPlainItemWidth = 50;

// How wide the item stands in the bar; fixed spaces take their width, which may be negative.
double itemWidth(const BarButtonItem& item)
{
    if (item.isSystemItem() && item.systemItem() == BarButtonSystemItem::FixedSpace)
        return item.width;
    if (item.customView)
        return item.customView->frame().width();
    return item.width > 0 ? item.width : kPlainItemWidth;
}

bool isSpace(const BarButtonItem& item)
{
    return item.isSystemItem()
        && (item.systemItem() == BarButtonSystemItem::FixedSpace || item.systemItem() == BarButtonSystemItem::FlexibleSpace);
}

} // namespace

ns::Ref<Image> NavigationBar::backgroundImageForBarMetrics(BarMetrics metrics) const
{
    auto found = m_backgroundImages.find(metrics);
    return found == m_backgroundImages.end() ? nullptr : found->second;
}

void NavigationBar::setBackgroundImage(const ns::Ref<Image>& image, BarMetrics metrics)
{
    if (image)
        m_backgroundImages[metrics] = image;
    else
        m_backgroundImages.erase(metrics);
    setNeedsDisplay();
}

void NavigationBar::setItems(std::vector<ns::Ref<NavigationItem>> items, bool)
{
    for (const auto& item : m_items)
        if (item->m_bar.lock().get() == this)
            item->m_bar.reset();
    m_items = std::move(items);
    for (const auto& item : m_items)
        item->m_bar = self<NavigationBar>();
    showTopItem();
}

void NavigationBar::pushNavigationItem(const ns::Ref<NavigationItem>& item, bool)
{
    if (!item || std::find(m_items.begin(), m_items.end(), item) != m_items.end())
        return;
    item->m_bar = self<NavigationBar>();
    m_items.push_back(item);
    showTopItem();
}

ns::Ref<NavigationItem> NavigationBar::popNavigationItemAnimated(bool)
{
    auto top = topItem();
    if (!top)
        return nullptr;
    auto me = self<NavigationBar>();
    if (auto observer = delegate(); observer && !observer->shouldPopItem(me, top))
        return nullptr;
    m_items.pop_back();
    if (top->m_bar.lock().get() == this)
        top->m_bar.reset();
    showTopItem();
    if (auto observer = delegate())
        observer->didPopItem(me, top);
    return top;
}

void NavigationBar::itemsChanged()
{
    showTopItem();
}

void NavigationBar::showTopItem()
{
    // The views the top item places, with their frames; views already in the bar stay, so that they do not
    // leave and re-enter the window on every layout.
    std::vector<std::pair<ns::Ref<View>, Rect>> placed;
    if (auto top = topItem()) {
        double width = bounds().width();
        auto place = [&](const ns::Ref<View>& view, double x) {
            Rect f = view->frame();
            placed.emplace_back(view, Rect(x, (kHeight - f.height()) / 2, f.width(), f.height()));
        };
        double left = kEdgeMargin;
        for (const auto& item : top->leftBarButtonItems()) {
            if (!item)
                continue;
            if (item->customView)
                place(item->customView, left);
            left += itemWidth(*item) + (isSpace(*item) ? 0 : kItemSpacing);
        }
        double right = width - kEdgeMargin;
        for (const auto& item : top->rightBarButtonItems()) {
            if (!item)
                continue;
            double w = itemWidth(*item);
            if (item->customView)
                place(item->customView, right - w);
            right -= w + (isSpace(*item) ? 0 : kItemSpacing);
        }
        if (auto title = top->titleView)
            place(title, (width - title->frame().width()) / 2);
    }
    for (const auto& view : m_shownViews) {
        bool kept = std::any_of(placed.begin(), placed.end(), [&](const auto& entry) { return entry.first == view; });
        if (!kept && view->superview().get() == this)
            view->removeFromSuperview();
    }
    m_shownViews.clear();
    for (const auto& [view, frame] : placed) {
        view->setFrame(frame);
        if (view->superview().get() != this)
            addSubview(view);
        m_shownViews.push_back(view);
    }
}

void NavigationBar::applyAppearance()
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

void NavigationBar::layoutSubviews()
{
    showTopItem();
}

void NavigationBar::didMoveToWindow()
{
    if (window())
        applyAppearance();
}

void NavigationBar::drawRect(const Rect&)
{
    drawBarBackground(*this, typeid(NavigationBar), Rect(Point {}, bounds().size), backgroundImageForBarMetrics(BarMetrics::Default), barTintColor);
}

} // namespace ui
