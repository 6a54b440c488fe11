#pragma once
// A copy of an image at another size in points, at the image's own scale (57 x 57 points at scale 1 are
// 57 x 57 pixels, at scale 2 they are 114 x 114).
//
// An image made from PNG bytes is decoded and its pixels scaled (Bitmap::scaledTo): the answer is a PNG image
// whose bytes hold them, as RGBA when the source has alpha (an alpha channel or a transparent colour), else as
// RGB. Its size is its pixel size over the scale, so a side that is no whole number of pixels is rounded to one.
// Any other image (JPEG, headless, or PNG bytes that cannot be decoded or are too large) is drawn into an
// image context of the size and scale instead, which answers a headless image recording the drawing.
//
// Null for a null image, or a size whose sides are not positive or come to more than Bitmap::kMaxSide pixels.
// Main thread only, since image contexts are.

#include "foundation/Object.h"
#include "uikit/Geometry.h"

namespace ui {

class Image;

ns::Ref<Image> ImageScaledToSize(const ns::Ref<Image>& image, Size size);

} // namespace ui
