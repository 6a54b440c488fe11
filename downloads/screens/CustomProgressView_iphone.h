#pragma once
// The progress bar of a download-queue row: a stretched track picture with rounded, clipped corners and a
// thin grey border, and a fill from the left edge that covers the shown fraction of the width. The fill is
// red while the item downloads and painted with a grey pattern while it is paused. The track and the fill
// are plain views (a picture and a coloured view), so the screen's picture shows them as they are; the bar
// reads as nothing itself (its row shows the percentage in a label). Main thread only.

#include "uikit/View.h"

namespace ui {
class ImageView;
}

class CustomProgressView_iphone : public ui::View {
public:
    static constexpr const char* kTrackImage = "download_progress_bg.png";
    static constexpr const char* kPausedFillImage = "download_progress_gray.png";

    // The track filling the frame, an empty fill, progress 0.
    ns::Ref<ui::View> initWithFrame(const ui::Rect& frame) override;

    // The shown fraction, 0 to 1.
    float progress() const { return m_progress; }
    // Clamps the value to 0 to 1 (anything else, such as NaN, to 0); a change of less than 0.000001 does
    // nothing, else the fill takes that share of the width.
    void setProgress(float progress);
    // YES: the downloading look (red fill, green border); NO: the paused look (grey pattern, grey border).
    void setDownloadingState(bool downloading);

    // The track fills the bar and the fill keeps its share of the width when the bar's size changes (a row
    // narrows its bar while its list edits).
    void layoutSubviews() override;

    const ns::Ref<ui::View>& pView() const { return m_pView; }

private:
    ns::Ref<ui::ImageView> m_track;
    ns::Ref<ui::View> m_pView;
    float m_progress = 0;
};
