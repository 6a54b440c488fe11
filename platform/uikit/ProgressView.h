#pragma once
// A progress bar: progress from 0 to 1 (single precision; values outside are clamped), a style and the
// tints and images of its look. Main thread only.

#include "uikit/View.h"

#include <optional>

namespace ui {

class Image;

enum class ProgressViewStyle : std::int64_t { Default = 0, Bar = 1 };

class ProgressView : public View {
public:
    ns::Ref<View> initWithFrame(const Rect& frame) override;
    // The style's height (9 points for the default style, 11 for the bar) and a zero width.
    ns::Ref<ProgressView> initWithProgressViewStyle(ProgressViewStyle style);

    ProgressViewStyle progressViewStyle = ProgressViewStyle::Default;
    float progress() const { return m_progress; }
    void setProgress(float progress, bool animated = false);

    std::optional<Color> progressTintColor;
    std::optional<Color> trackTintColor;
    ns::Ref<Image> progressImage;
    ns::Ref<Image> trackImage;

    // Fills the done part of the bounds in the progress tint (or draws the progress image there).
    void drawRect(const Rect& rect) override;
    std::string description() const override;
    // Reads as "progress N%"; paints the track and the part done.
    ViewDescription describe() const override;

private:
    float m_progress = 0;
};

} // namespace ui
