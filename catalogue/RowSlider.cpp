/*
 * Keeps the row slider's show and hide logic and the arithmetic between slider values and rows.
 * List events call toggleBanner and then set the value, and slider moves scroll the table. Each
 * such activity sets the active mark. Each timer tick either clears that mark or, when it is
 * already clear, takes the slider away. A slider left alone therefore goes on the first or second
 * tick after the last activity.
 */
#include "catalogue/RowSlider.h"

#include "catalogue/RowSliderView.h"
#include "foundation/Timer.h"
#include "framework/TableViewController.h"
#include "uikit/Action.h"
#include "uikit/Image.h"
#include "uikit/TableView.h"

#include <algorithm>
#include <cmath>

ns::Ref<RowSlider> RowSlider::initWithController(const ns::Ref<fw::TableViewController>& controller)
{
    m_controller = controller;
    return self<RowSlider>();
}

ns::Ref<ui::TableView> RowSlider::tableView() const
{
    auto controller = m_controller.lock();
    // With the controller gone this is null, and rowCount then reports 0 rows.
    return controller ? controller->tableView() : nullptr;
}

std::int64_t RowSlider::rowCount() const
{
    auto table = tableView();
    // Only section 0 counts; a table with no sections has 0 rows.
    return table && table->numberOfSections() > 0 ? table->numberOfRowsInSection(0) : 0;
}

bool RowSlider::isSliderShown() const
{
    auto controller = m_controller.lock();
    // Another view in the banner slot counts as not shown, so this class never removes or replaces
    // it.
    return controller && m_sliderView && controller->bannerView() == m_sliderView;
}

void RowSlider::toggleBanner()
{
    auto controller = m_controller.lock();
    if (!controller)
        return;
    // Strictly more: 11 rows show the slider, 10 do not.
    if (rowCount() > kRowThreshold) {
        // Marked active so the next tick does not dismiss a slider that was just shown.
        m_activeStatus = true;
        // A fresh slider is made only when the slot is empty; an occupied slot is left alone.
        if (!controller->bannerView())
            initSliderView();
    } else if (isSliderShown()) {
        controller->setBannerView(nullptr, true);
    }
}

void RowSlider::initSliderView()
{
    auto controller = m_controller.lock();
    if (!controller)
        return;
    auto slider = ns::alloc<RowSliderView>();
    slider->initWithFrame(ui::Rect());
    slider->setValue(1.0f);
    slider->setTransform(RowSliderView::quarterTurn());
    slider->setBackgroundColor(ui::Color::clearColor());
    slider->setThumbImage(ui::Image::imageNamed("playerobject_sliderthumb.png"), ui::ControlStates::Normal);
    slider->setThumbImage(ui::Image::imageNamed("playerobject_sliderlightthumb.png"), ui::ControlStates::Highlighted);
    auto track = ui::Image::imageNamed("playerobject_slidertrack.png");
    slider->setMinimumTrackImage(track, ui::ControlStates::Normal);
    slider->setMaximumTrackImage(track, ui::ControlStates::Normal);
    // Value changes reach rowSliderAction through sliderValueChanged.
    slider->addTarget(ui::Action(self<RowSlider>(), &RowSlider::sliderValueChanged), ui::ControlEvent::ValueChanged);
    m_sliderView = slider;
    controller->setBannerView(slider, true);
}

void RowSlider::scrollSliderView()
{
    toggleBanner();
    if (!isSliderShown())
        return;
    auto visible = tableView()->indexPathsForVisibleRows();
    // No visible rows counts as row 0.
    std::int64_t firstRow = visible.empty() ? 0 : visible.front().row;
    // Example: first visible row 20 of 50 gives 24 / 50 = 0.48.
    m_sliderView->setValue(valueOnDragStart(firstRow, rowCount()), true);
}

void RowSlider::refreshSliderView()
{
    toggleBanner();
    if (!isSliderShown())
        return;
    // Example: 40 rows at value 0.5 gives 30 / 40 * 0.5 = 0.375.
    m_sliderView->setValue(valueOnShowModel(m_sliderView->value(), rowCount()), true);
}

void RowSlider::sliderValueChanged(const ns::Ref<ns::Object>& sender)
{
    if (auto slider = std::dynamic_pointer_cast<ui::Slider>(sender))
        rowSliderAction(slider->value());
}

void RowSlider::rowSliderAction(float value)
{
    if (auto row = rowForValue(value, rowCount()))
        tableView()->scrollToRowAtIndexPath(ui::IndexPath::indexPathForRow(*row, 0), ui::TableViewScrollPosition::Top, true);
    // Marked active even when the list is empty and nothing scrolled.
    m_activeStatus = true;
}

void RowSlider::startMonitor()
{
    // Resetting the holder replaces any running timer, so a repeated call keeps one timer.
    m_activeStatus = false;
    ns::Weak<RowSlider> weakSelf = self<RowSlider>();
    m_monitorTimer.reset(ns::Timer::scheduledTimer(kMonitorInterval, ns::Timer::Repeats::Yes, [weakSelf](ns::Timer&) {
        if (auto rowSlider = weakSelf.lock())
            rowSlider->dismissSliderView();
    }));
}

void RowSlider::stopMonitor()
{
    m_monitorTimer.reset();
}

void RowSlider::dismissSliderView()
{
    // The mark is consumed here, so only a tick with no activity since the previous tick hides the
    // slider.
    if (m_activeStatus) {
        m_activeStatus = false;
        return;
    }
    if (isSliderShown())
        m_controller.lock()->setBannerView(nullptr, true);
}

void RowSlider::scrollTableViewToTop()
{
    auto table = tableView();
    // Example: an 8-row list at offset 30 jumps to 0 without animation, while one pulled to -60 is
    // left as it is.
    if (table && rowCount() <= kRowThreshold && table->contentOffset().y > kTopOffsetLimit)
        table->setContentOffset(ui::Point { 0, 0 }, false);
}

ui::Rect RowSlider::rectForBannerView(const ui::Rect& defaultBannerRect)
{
    const double height = defaultBannerRect.height();
    // Example: a default banner (0, 400, 320, 50) gives (270, 0, 50, 450).
    return ui::Rect(defaultBannerRect.width() - height, 0, height, defaultBannerRect.y() + height);
}

float RowSlider::valueOnDragStart(std::int64_t firstVisibleRow, std::int64_t rowCount)
{
    // This guard keeps the division below from dividing by zero.
    if (rowCount <= 0)
        return 0;
    // Near the end this can exceed 1: row 48 of 50 gives 52 / 50 = 1.04.
    return static_cast<float>(firstVisibleRow + 4) / static_cast<float>(rowCount);
}

float RowSlider::valueOnShowModel(float currentValue, std::int64_t rowCount)
{
    if (rowCount <= 0)
        return 0;
    const float rows = static_cast<float>(rowCount);
    return (rows - 10) / rows * currentValue;
}

std::optional<std::int64_t> RowSlider::rowForValue(float value, std::int64_t rowCount)
{
    if (rowCount <= 0)
        return std::nullopt;
    // Example: 0.48 with 50 rows gives row 24. A value of 1.0 gives row 50, which the clamp turns
    // into 49.
    const auto row = static_cast<std::int64_t>(std::floor(value * static_cast<float>(rowCount)));
    return std::clamp<std::int64_t>(row, 0, rowCount - 1);
}
