#pragma once
// The row slider's control: a kit slider turned a quarter turn through its transform, so that its track
// runs from the top (minimum) to the bottom (maximum). Under that turn a new frame gives the slider the
// frame's size the other way round as its bounds, and the slider describes itself upright in its frame:
// a vertical track (its track image when it has one) with the thumb at the value's place, read as
// "slider" and its value. Without the turn it is a plain slider. Main thread only.

#include "uikit/Slider.h"

class RowSliderView : public ui::Slider {
public:
    // The turn the row slider is made with: pi/2 (1.5707963267948966 radians), written out exactly so
    // that the turned frame keeps whole points.
    static ui::AffineTransform quarterTurn() { return ui::AffineTransform { 0, 1, -1, 0, 0, 0 }; }

    void setFrame(const ui::Rect& frame) override;
    ui::ViewDescription describe() const override;

    // Whether the transform turns the slider upright (a quarter turn either way).
    bool isTurnedUpright() const;
};
