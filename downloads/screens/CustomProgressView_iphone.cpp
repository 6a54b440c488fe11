/*
 * Builds the bar from a stretched track picture and a fill view, both rounded by one helper, and
 * keeps the fill's width in step with the clamped progress. setProgress stores the value and lays
 * out again. layoutSubviews sizes the track to the bounds and the fill to its share of the width.
 * setDownloadingState only recolours the fill and its border.
 */
#include "downloads/screens/CustomProgressView_iphone.h"

#include "downloads/screens/DownloadRowViews.h"
#include "uikit/Image.h"
#include "uikit/ImageView.h"
#include "uikit/Layer.h"

#include <cmath>

namespace {

constexpr double kBarCornerRadius = 3;
constexpr double kBarBorderWidth = 0.5;
// The 5-point left cap and top cap stay unstretched when the track picture widens.
constexpr std::int64_t kBarTrackCap = 5;
// Changes smaller than this leave the fill where it is.
constexpr float kBarProgressEpsilon = 0.000001f;

ui::Color barTrackBorderColor()
{
    // Grey: the border of the bar and of the paused fill.
    return ui::Color::fromRGB255(149, 149, 149);
}

ui::Color barDownloadingBorderColor()
{
    // Green: the fill's border from creation and while downloading.
    return ui::Color::fromRGB255(60, 134, 28);
}

// Rounded, clipped corners with a thin border (the platform's clipping is the layer's mask).
void roundBarCorners(ui::View& view, const ui::Color& borderColor)
{
    view.clipsToBounds = true;
    view.layer()->masksToBounds = true;
    view.layer()->cornerRadius = kBarCornerRadius;
    view.layer()->borderWidth = kBarBorderWidth;
    view.layer()->borderColor = borderColor;
}

} // namespace

ns::Ref<ui::View> CustomProgressView_iphone::initWithFrame(const ui::Rect& frame)
{
    if (!ui::View::initWithFrame(frame))
        return nullptr;
    ns::Ref<ui::Image> track = ui::Image::imageNamed(kTrackImage);
    // A missing picture leaves the track view empty.
    if (track)
        track = track->stretchableImageWithLeftCapWidth(kBarTrackCap, kBarTrackCap);
    m_track = makeDownloadDecoration(bounds(), track);
    addSubview(m_track);
    roundBarCorners(*this, barTrackBorderColor());

    // The fill starts with a zero frame and gets its size only from layoutSubviews.
    m_pView = ns::alloc<ui::View>()->initWithFrame(ui::Rect());
    roundBarCorners(*m_pView, barDownloadingBorderColor());
    addSubview(m_pView);
    m_progress = 0;
    return self<ui::View>();
}

void CustomProgressView_iphone::setProgress(float progress)
{
    // Comparisons with NaN are false, so NaN falls to 0. Likewise 1.7 becomes 1 and -0.2 becomes
    // 0.
    const float value = progress > 1 ? 1.0f : (progress > 0 ? progress : 0.0f);
    // With m_progress 0.5, a new value of 0.5000005 is dropped and no layout runs.
    if (std::fabs(value - m_progress) < kBarProgressEpsilon)
        return;
    m_progress = value;
    layoutSubviews();
}

void CustomProgressView_iphone::layoutSubviews()
{
    const ui::Rect area = bounds();
    m_track->setFrame(area);
    // A 195-point bar at progress 0.4 gets a fill 78 points wide; height and origin follow the
    // bounds.
    m_pView->setFrame(ui::Rect(0, 0, area.width() * static_cast<double>(m_progress), area.height()));
}

void CustomProgressView_iphone::setDownloadingState(bool downloading)
{
    if (downloading) {
        // Only colours change here; the fill's width and the stored progress stay as they are.
        m_pView->setBackgroundColor(ui::Color::fromRGB255(188, 26, 36));
        m_pView->layer()->borderColor = barDownloadingBorderColor();
    } else {
        m_pView->setBackgroundColor(ui::Color::withPatternImage(ui::Image::imageNamed(kPausedFillImage)));
        m_pView->layer()->borderColor = barTrackBorderColor();
    }
}
