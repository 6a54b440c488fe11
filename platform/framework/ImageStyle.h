#pragma once
// A style that draws a picture into the frame, placed by a content mode: its own picture when it has one,
// else the view's content (an image view's displayed picture), else its default image. Main thread.

#include "framework/Style.h"
#include "uikit/View.h"

namespace ui {
class Image;
}

namespace fw {

class ImageStyle : public Style {
public:
    static ns::Ref<ImageStyle> styleWithImage(const ns::Ref<ui::Image>& image, const ns::Ref<Style>& next);

    ns::Ref<ui::Image> image;
    ns::Ref<ui::Image> defaultImage;
    ui::ContentMode contentMode = ui::ContentMode::ScaleToFill;

    void draw(StyleContext& context) const override;

    // Where a picture of the size goes in the frame under the content mode.
    static ui::Rect rectForImage(ui::Size imageSize, const ui::Rect& frame, ui::ContentMode mode);
};

} // namespace fw
