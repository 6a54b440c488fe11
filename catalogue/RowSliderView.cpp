/*
 * Gives a kit slider an upright form when its transform is a quarter turn, that is when the
 * transform's b component is 1 or -1 within 1e-9. In that state setFrame swaps the frame's width
 * and height into the bounds, and describe builds its own description. Otherwise both calls go
 * straight to ui::Slider.
 */
#include "catalogue/RowSliderView.h"

#include "foundation/Format.h"
#include "uikit/Image.h"
#include "uikit/ViewDescription.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kRowSliderTrackWidth = 4;
constexpr double kRowSliderThumbSide = 23;

} // namespace

bool RowSliderView::isTurnedUpright() const
{
    // A quarter turn either way maps the x axis onto the y axis.
    return std::fabs(std::fabs(transform().b) - 1) < 1e-9;
}

void RowSliderView::setFrame(const ui::Rect& frame)
{
    // The base call comes first so that the frame is set. Only then are the bounds swapped. For
    // example, a frame 30 wide and 200 high gives bounds 200 wide and 30 high, the length the
    // turned track runs along.
    ui::Slider::setFrame(frame);
    if (isTurnedUpright())
        setBounds(ui::Rect(bounds().origin, ui::Size { frame.height(), frame.width() }));
}

ui::ViewDescription RowSliderView::describe() const
{
    if (!isTurnedUpright())
        return ui::Slider::describe();
    // Builds on ui::View's description and skips ui::Slider's, then adds its own element and its
    // own track and thumb drawings.
    ui::ViewDescription description = ui::View::describe();
    description.role = ui::ViewRole::Slider;
    description.readOwnElementsOnly();
    // Described upright, in the frame's size: the track runs from the top (minimum) to the bottom (maximum).
    const ui::Size upright = frame().size;
    const ui::Rect area(bounds().origin, upright);
    description.bounds = area;
    description.elements.push_back(ui::ViewElement { .frame = area, .text = ns::format("slider %.2f", static_cast<double>(value())) });

    const double range = static_cast<double>(maximumValue() - minimumValue());
    // When the range is zero or negative the fraction is 0, so the thumb sits at the top. For
    // example, min 0, max 10 and value 5 give 0.5.
    const double fraction = range > 0 ? static_cast<double>(value() - minimumValue()) / range : 0;
    // The thumb is never wider than the area, so a 20-wide area gets a 20-point thumb.
    const double thumb = std::min(area.width(), kRowSliderThumbSide);
    const ui::Rect track(area.midX() - kRowSliderTrackWidth / 2, area.minY(), kRowSliderTrackWidth, area.height());
    if (auto trackImage = maximumTrackImageForState(state()))
        description.drawings.push_back(ui::PictureDrawing { track, trackImage });
    else
        description.drawings.push_back(ui::ShapeDrawing { track, ui::Color::lightGrayColor(), kRowSliderTrackWidth / 2 });
    // The thumb travels over the height left below it. For example, a 200-high area with a
    // 23-point thumb at fraction 0.5 puts its top at minY + 88.5.
    const ui::Rect thumbRect(area.midX() - thumb / 2, area.minY() + (area.height() - thumb) * fraction, thumb, thumb);
    if (auto image = currentThumbImage())
        description.drawings.push_back(ui::PictureDrawing { thumbRect, image });
    else
        description.drawings.push_back(ui::ShapeDrawing { thumbRect, ui::Color::whiteColor(), thumb / 2 });
    return description;
}
