#pragma once
// The small views the my-videos screen's lists and switch are made of: a label on a clear background in a
// given font, colour and alignment, and a picture that is part of a view's look (a row's background, a
// strip, a track), which a person does not read. Main thread.

#include "foundation/Object.h"
#include "uikit/Color.h"
#include "uikit/Geometry.h"
#include "uikit/TextMetrics.h"

#include <string>

namespace ui {
class Image;
class ImageView;
class Label;
}

ns::Ref<ui::Label> makeDownloadLabel(const ui::Rect& frame, const std::string& fontName, double fontSize, const ui::Color& color,
    ui::TextAlignment alignment = ui::TextAlignment::Left);
// The picture in the frame; a null picture leaves it empty.
ns::Ref<ui::ImageView> makeDownloadDecoration(const ui::Rect& frame, const ns::Ref<ui::Image>& image);
// The bundle's picture "<name>.png", read from its file each time rather than through the picture cache; null
// when the bundle has no such picture.
ns::Ref<ui::Image> bundlePicture(const char* name);
