#pragma once
// The vertical row slider of the long lists (the catalogue and the episode set): a slider at the right
// edge of the list, in the table controller's banner slot, that jumps the list to a row. It shows only
// while the list holds more than 10 rows and goes away 3 to 6 seconds after the last drag or slider move.
//
// A screen owns one RowSlider made for it and calls it from its hooks:
//   viewDidLoad / setPage        -> startMonitor()
//   view goes away / dealloc     -> stopMonitor()
//   didBeginDragging             -> scrollSliderView()   (value (r + 4) / n, r the first visible row)
//   showModel                    -> refreshSliderView()  (value (n - 10) / n of the current value)
//   didShowModel                 -> scrollTableViewToTop()
//   rectForBannerView            -> return rowSlider->rectForBannerView(base's rectangle)
// The slider calls rowSliderAction itself when its value changes. n is the number of rows of section 0.
//
// The slider is made at a zero frame with value 1.0, rotated by pi/2 through its transform so that it
// runs top to bottom, with the images "playerobject_sliderthumb.png" (highlighted:
// "playerobject_sliderlightthumb.png") and "playerobject_slidertrack.png" for both tracks.
//
// The controller is held weakly; the repeating 3-second timer on the main run loop holds this object
// weakly and is invalidated by stopMonitor and when this object goes. Main thread only.

#include "foundation/Object.h"
#include "foundation/ScopedTimer.h"
#include "uikit/Geometry.h"

#include <cstdint>
#include <optional>

namespace fw {
class TableViewController;
}
namespace ui {
class Slider;
class TableView;
}

class RowSlider : public ns::Object {
public:
    // Rows a list must exceed before the slider shows.
    static constexpr std::int64_t kRowThreshold = 10;
    static constexpr double kMonitorInterval = 3.0;
    // A list scrolled down no further than this (a short list pulled down) jumps back to the top.
    static constexpr double kTopOffsetLimit = -50;

    ns::Ref<RowSlider> initWithController(const ns::Ref<fw::TableViewController>& controller);

    // The slider made by initSliderView (null before).
    const ns::Ref<ui::Slider>& sliderView() const { return m_sliderView; }
    // Whether the slider is in the controller's banner slot now.
    bool isSliderShown() const;
    bool activeStatus() const { return m_activeStatus; }
    void setActiveStatus(bool activeStatus) { m_activeStatus = activeStatus; }
    // The repeating timer while monitoring; null when stopped.
    const ns::Ref<ns::Timer>& monitorTimer() const { return m_monitorTimer.timer(); }

    // More than 10 rows: marks the slider active and shows it when the slot is empty; else takes the
    // slider out of the slot.
    void toggleBanner();
    // Makes the slider and puts it into the banner slot.
    void initSliderView();
    // The user started dragging the list.
    void scrollSliderView();
    // The list's rows were shown again.
    void refreshSliderView();
    // The slider moved to the value: the list scrolls to row floor(value * n) (at most n - 1) at the top.
    void rowSliderAction(float value);
    void startMonitor();
    void stopMonitor();
    // The timer's tick: clears the active mark, or takes the slider away when it was not active.
    void dismissSliderView();
    // A list of 10 rows or fewer not pulled down beyond -50 points jumps to the top.
    void scrollTableViewToTop();
    // The slot for the slider: a strip as wide as the default banner is high, at the right edge, from the
    // top of the view to the bottom of the default banner.
    static ui::Rect rectForBannerView(const ui::Rect& defaultBannerRect);

    // The slider values the list's events ask for (single precision, as the slider's).
    static float valueOnDragStart(std::int64_t firstVisibleRow, std::int64_t rowCount);
    static float valueOnShowModel(float currentValue, std::int64_t rowCount);
    // The row a slider value stands for; none when the list is empty.
    static std::optional<std::int64_t> rowForValue(float value, std::int64_t rowCount);

private:
    // The slider's value-changed action.
    void sliderValueChanged(const ns::Ref<ns::Object>& sender);
    ns::Ref<ui::TableView> tableView() const;
    std::int64_t rowCount() const;

    ns::Weak<fw::TableViewController> m_controller;
    ns::Ref<ui::Slider> m_sliderView;
    bool m_activeStatus = false;
    ns::ScopedTimer m_monitorTimer;
};
