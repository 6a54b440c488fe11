/*
 * Overrides the strip's layout and reporting hooks for the phone. It uses a bold caption, a fixed
 * 277-wide scroll area, 57-point icons on a 73-point step, ranks counted from 1, and reports sent
 * to beginLoadAppDetail instead of RefreshFromAlsoBought. Loading the row and handling taps stay
 * with the base.
 */
#include "appdeals/AlsoBoughtView_iphone.h"

#include "core/UIThemeTextViews.h"
#include "uikit/Color.h"
#include "uikit/Font.h"
#include "uikit/ImageView.h"

#include <algorithm>

namespace {

// The step is the 57-point icon plus a 16-point gap.
constexpr double kPhoneIconStep = 73;
// The last icon is 16 narrower than its step.
constexpr double kPhoneTrailingGap = 16;

} // namespace

void AlsoBoughtView_iphone::buildSubviews(const ui::Rect&)
{
    // The phone keeps a line view but shows none.
    lineView = ns::alloc<ui::ImageView>();
    // It is never added as a subview.
    lineView->initWithFrame(ui::Rect());

    auto caption = ns::alloc<UILabelTheme>();
    caption->initWithFrame(ui::Rect(11, 16, 150, 18));
    caption->setText("你可能感兴趣的");
    caption->setFont(ui::Font::fontWithName("Arial-BoldMT", 17));
    caption->setBackgroundColor(ui::Color::clearColor());
    caption->dayTextColor = ui::Color::fromRGB255(82, 82, 82);
    caption->nightTextColor = ui::Color::fromRGB255(136, 155, 184);
    addSubview(caption);

    // The frame is fixed and not derived from the view's width.
    addScrollArea(ui::Rect(21, 52, 277, 81));
}

void AlsoBoughtView_iphone::updateLayout()
{
    // Moves the scroll area 21 lower than buildSubviews placed it; its width and height stay the
    // same.
    scrollView->setFrame(ui::Rect(21, 73, 277, 81));
}

ui::Rect AlsoBoughtView_iphone::iconFrame(std::size_t index) const
{
    return ui::Rect(kPhoneIconStep * static_cast<double>(index), 0, 57, 57);
}

ui::Rect AlsoBoughtView_iphone::labelFrame(std::size_t index) const
{
    return ui::Rect(kPhoneIconStep * static_cast<double>(index), 68, 60, 13);
}

ui::Size AlsoBoughtView_iphone::contentSizeForCount(std::size_t count) const
{
    // Three apps give 3*73-16 = 203, which is exactly where the last icon ends (2*73+57). Zero
    // apps would give -16, which is clamped to 0.
    const double width = kPhoneIconStep * static_cast<double>(count) - kPhoneTrailingGap;
    return ui::Size(std::max(0.0, width), 81);
}

std::int32_t AlsoBoughtView_iphone::rankForIndex(std::size_t index) const
{
    // Phone ranks start at 1, so the first icon reports Rank 1.
    return static_cast<std::int32_t>(index) + 1;
}

const AlsoBoughtView::AppReport& AlsoBoughtView_iphone::appReport() const
{
    return beginLoadAppDetail;
}
