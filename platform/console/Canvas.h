#pragma once
// A picture being painted, for the console's picture of the screen. It starts white, of a size in points;
// every call takes points, and the canvas holds `scale` pixels per point. It paints rectangles, rounded
// rectangles, text laid out by pango in a font that has Chinese (Noto Sans CJK), and the kit's images
// (decoded PNG or JPEG, a colour, what an image context recorded, or a labelled grey box for an image with
// no pixels), under clips and group opacity; then it answers or writes the PNG. A size too large to allocate
// gives a canvas that paints nothing and writes no PNG. Nothing of cairo or pango shows through this header.
//
// One thread at a time (any thread). Not copyable.

#include "foundation/Value.h"
#include "uikit/Geometry.h"
#include "uikit/ViewDescription.h"

#include <memory>
#include <string>
#include <string_view>

namespace ui {
class Color;
class Image;
}

namespace console {

class Canvas {
public:
    enum class Align { Left, Center, Right };

    // A white canvas of the size in points, at least one pixel a side; a scale that is not positive is 1.
    Canvas(ui::Size points, double scale);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    // The size in pixels: the points times the scale, rounded.
    ui::Size pixelSize() const;

    // Colours paint with their alpha; a pattern colour tiles its image from the top left corner of what it
    // paints (the rectangle, the text's rectangle), as the phone lays a pattern from the corner of the view.
    void fillRect(const ui::Rect& rect, const ui::Color& color);
    // The border lies inside the rectangle, as a layer's border does.
    void strokeRect(const ui::Rect& rect, const ui::Color& color, double lineWidth);
    // The radius is at most half the shorter side.
    void fillRoundedRect(const ui::Rect& rect, double radius, const ui::Color& color);

    // The text laid out in the rectangle's width, wrapped at words (inside a word where one does not fit),
    // at most maxLines lines and no more than the height holds (maxLines 0: as many as fit), the last line
    // shown ending in an ellipsis when text is left out. One line is centred in the height; more start at
    // the top. Bytes that are not UTF-8 show as replacement characters.
    //
    // Views measure, wrap and shorten their texts by the platform's metrics (ui::TextMetrics), which the real
    // glyphs do not follow exactly: a line that fits the rectangle by those metrics is what its view chose to
    // show, so it is drawn whole and inside the rectangle, in a font made as much smaller as its real glyphs
    // need. Only a text wider than its rectangle by the metrics too is wrapped and cut here.
    void drawText(const ui::Rect& rect, std::string_view text, double fontSize, const ui::Color& color, Align align,
        bool bold = false, int maxLines = 0);
    // The image scaled into the rectangle: its PNG or JPEG pixels, its one colour, what was drawn into the
    // image context it came from (over transparency), or, for an image without pixels (a manifest entry with
    // no file, bytes that do not decode), a light grey box with a thin border and the image's name.
    void drawImage(const ui::Rect& rect, const ui::Image& image);

    // What a view describes it paints (a shape, a text, a picture), where the drawing says.
    void paint(const ui::Drawing& drawing);

    // save and restore the clip; clip narrows it to the rectangle. A restore without its save does nothing.
    void save();
    void restore();
    void clip(const ui::Rect& rect);
    // What is painted between push and pop is laid on the picture with the alpha (0 to 1) as one group,
    // so overlapping parts do not show through each other. A pop ends any save still open inside the group;
    // a pop without its push does nothing; a group never popped is not in the picture.
    void pushOpacity(double alpha);
    void popOpacity();

    // Writes the PNG atomically (a temporary file, then a rename); false when it cannot.
    [[nodiscard]] bool writePNG(const std::string& path) const;
    // The PNG bytes; empty when they cannot be made.
    ns::Data pngData() const;

private:
    struct Painter;
    enum class Ground { White, Transparent };
    Canvas(ui::Size points, double scale, Ground ground);
    // The pattern of a pattern colour starts at the origin.
    void setSource(const ui::Color& color, ui::Point origin);
    void drawPlaceholder(const ui::Rect& rect, const std::string& name);

    std::unique_ptr<Painter> m_painter;
};

} // namespace console
