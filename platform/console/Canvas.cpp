#include "console/Canvas.h"

#include "console/ImageDecoder.h"
#include "foundation/FileIO.h"
#include "foundation/Text.h"
#include "uikit/Color.h"
#include "uikit/Drawing.h"
#include "uikit/Image.h"
#include "uikit/TextMetrics.h"

#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <variant>
#include <vector>

namespace console {

namespace {

// The font family of every text: it has Chinese, and fontconfig falls back from it for anything it lacks.
constexpr const char* kCanvasFontFamily = "Noto Sans CJK SC";

// How far past its rectangle a line may reach by the platform's metrics and still count as fitting it (the
// views' own measuring rounds).
constexpr double kCanvasMetricsSlack = 1e-6;
// How much smaller than its exact share a line shrunk to fit its rectangle is made.
constexpr double kCanvasShrinkMargin = 1e-3;
// The largest side, in pixels, at which a drawn image is painted before it is scaled into place.
constexpr double kCanvasDrawnImageLargestSide = 4096;

const ui::Color kCanvasPlaceholderFill = ui::Color(0.9, 0.9, 0.9);
const ui::Color kCanvasPlaceholderBorder = ui::Color(0.7, 0.7, 0.7);
const ui::Color kCanvasPlaceholderText = ui::Color(0.45, 0.45, 0.45);
constexpr double kCanvasPlaceholderBorderWidth = 0.5;
constexpr double kCanvasPlaceholderLargestFont = 10;
constexpr double kCanvasPlaceholderSmallestFont = 6;

int canvasPixelsFor(double points, double scale)
{
    const double pixels = std::round(points * scale);
    return pixels >= 1 && pixels <= INT32_MAX ? static_cast<int>(pixels) : 1;
}

Canvas::Align canvasAlign(ui::TextAlignment alignment)
{
    switch (alignment) {
    case ui::TextAlignment::Center:
        return Canvas::Align::Center;
    case ui::TextAlignment::Right:
        return Canvas::Align::Right;
    case ui::TextAlignment::Left:
    case ui::TextAlignment::Justified:
        break;
    }
    return Canvas::Align::Left;
}

PangoAlignment pangoAlignment(Canvas::Align align)
{
    switch (align) {
    case Canvas::Align::Center:
        return PANGO_ALIGN_CENTER;
    case Canvas::Align::Right:
        return PANGO_ALIGN_RIGHT;
    case Canvas::Align::Left:
        break;
    }
    return PANGO_ALIGN_LEFT;
}

void setLayoutFont(PangoLayout* layout, double size, bool bold)
{
    PangoFontDescription* font = pango_font_description_new();
    pango_font_description_set_family_static(font, kCanvasFontFamily);
    pango_font_description_set_weight(font, bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_absolute_size(font, size * PANGO_SCALE);
    pango_layout_set_font_description(layout, font);
    pango_font_description_free(font);
}

// The width of the layout's text, in points.
double layoutWidth(PangoLayout* layout)
{
    int width = 0;
    pango_layout_get_size(layout, &width, nullptr);
    return static_cast<double>(width) / PANGO_SCALE;
}

// Pango's units for a length in points, at most what its int holds.
int pangoUnits(double points)
{
    const double units = std::round(points * PANGO_SCALE);
    return units < INT32_MAX ? static_cast<int>(units) : INT32_MAX;
}

// The layout keeps only its first `count` lines, the last of them ellipsised: pango's height limit counts
// lines per paragraph when given as a count, so the limit is given as the height those lines take.
void keepFirstLines(PangoLayout* layout, int count)
{
    PangoLayoutIter* lines = pango_layout_get_iter(layout);
    for (int line = 1; line < count; ++line)
        pango_layout_iter_next_line(lines);
    int top = 0;
    int bottom = 0;
    pango_layout_iter_get_line_yrange(lines, &top, &bottom);
    pango_layout_iter_free(lines);
    pango_layout_set_height(layout, bottom);
}

// No exception may cross cairo's C frames: a failed append is a write error.
cairo_status_t appendCanvasPNGBytes(void* closure, const unsigned char* bytes, unsigned int length)
{
    try {
        auto* out = static_cast<ns::Data*>(closure);
        out->insert(out->end(), bytes, bytes + length);
        return CAIRO_STATUS_SUCCESS;
    } catch (...) {
        return CAIRO_STATUS_WRITE_ERROR;
    }
}

} // namespace

struct Canvas::Painter {
    enum class Frame { Save, Group };
    struct CairoContextRelease {
        void operator()(cairo_t* cairo) const { cairo_destroy(cairo); }
    };
    struct GObjectRelease {
        void operator()(void* object) const { g_object_unref(object); }
    };

    // The pixels of an image that has them, at about the pixels per point asked for: its decoded bytes, or
    // what a drawn image records painted at that density; null for an image without.
    static CairoSurface pixelsOf(const ui::Image& image, double pixelsPerPoint);

    CairoSurface surface;
    std::unique_ptr<cairo_t, CairoContextRelease> cairo;
    std::unique_ptr<PangoFontMap, GObjectRelease> fonts;
    std::unique_ptr<PangoContext, GObjectRelease> text;
    double scale = 1;
    int pixelWidth = 1;
    int pixelHeight = 1;
    // The saves and opacity groups open, innermost last, with each group's alpha.
    std::vector<std::pair<Frame, double>> frames;

    cairo_t* cr() const { return cairo.get(); }
    void rectangle(const ui::Rect& rect) const { cairo_rectangle(cr(), rect.x(), rect.y(), rect.width(), rect.height()); }
};

Canvas::Canvas(ui::Size points, double scale)
    : Canvas(points, scale, Ground::White)
{
}

Canvas::Canvas(ui::Size points, double scale, Ground ground)
    : m_painter(std::make_unique<Painter>())
{
    if (!(scale > 0) || !std::isfinite(scale))
        scale = 1;
    Painter& p = *m_painter;
    p.scale = scale;
    p.pixelWidth = canvasPixelsFor(points.width, scale);
    p.pixelHeight = canvasPixelsFor(points.height, scale);
    // A new image surface is transparent.
    p.surface.reset(cairo_image_surface_create(ground == Ground::White ? CAIRO_FORMAT_RGB24 : CAIRO_FORMAT_ARGB32, p.pixelWidth, p.pixelHeight));
    p.cairo.reset(cairo_create(p.surface.get()));
    cairo_scale(p.cr(), scale, scale);
    if (ground == Ground::White) {
        cairo_set_source_rgb(p.cr(), 1, 1, 1);
        cairo_paint(p.cr());
    }

    // Text is laid out in points, in a context that never takes the canvas's scale: pango guesses the first
    // line's height wrongly under a scaled transform, letting a second line spill out of a one-line height.
    // Positions are not rounded to whole points, so the glyphs sit where they belong at any scale. The font
    // map is the canvas's own: no pango state is shared with another thread, and none outlives the canvas.
    p.fonts.reset(pango_cairo_font_map_new());
    p.text.reset(pango_font_map_create_context(p.fonts.get()));
    pango_context_set_round_glyph_positions(p.text.get(), FALSE);
    // Grey antialiasing (no coloured fringes) and unhinted metrics, so text lays out alike at every scale.
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    pango_cairo_context_set_font_options(p.text.get(), options);
    cairo_font_options_destroy(options);
}

Canvas::~Canvas() = default;

ui::Size Canvas::pixelSize() const
{
    return ui::Size { static_cast<double>(m_painter->pixelWidth), static_cast<double>(m_painter->pixelHeight) };
}

CairoSurface Canvas::Painter::pixelsOf(const ui::Image& image, double pixelsPerPoint)
{
    if (!image.isDrawn())
        return ImageDecoder::decode(image.sourceData());
    const ui::Size size = image.size();
    const double side = std::max(size.width, size.height);
    if (!(side > 0) || !(pixelsPerPoint > 0))
        return nullptr;
    Canvas drawn(size, std::min(pixelsPerPoint, kCanvasDrawnImageLargestSide / side), Ground::Transparent);
    for (const auto& record : image.drawingRecords())
        drawn.paint(ui::drawingOfRecord(record));
    Painter& painted = *drawn.m_painter;
    cairo_surface_flush(painted.surface.get());
    if (cairo_status(painted.cr()) != CAIRO_STATUS_SUCCESS || cairo_surface_status(painted.surface.get()) != CAIRO_STATUS_SUCCESS)
        return nullptr;
    // The drawing context lets go of its own reference to the surface when the canvas goes.
    return std::move(painted.surface);
}

void Canvas::setSource(const ui::Color& color, ui::Point origin)
{
    cairo_t* cr = m_painter->cr();
    const ns::Ref<ui::Image>& tile = color.patternImage();
    if (!tile) {
        cairo_set_source_rgba(cr, color.red(), color.green(), color.blue(), color.alpha());
        return;
    }
    if (tile->fillColor()) {
        setSource(*tile->fillColor(), origin);
        return;
    }
    CairoSurface picture = Painter::pixelsOf(*tile, m_painter->scale);
    if (!picture || !(tile->size().width > 0)) {
        setSource(kCanvasPlaceholderFill, origin);
        return;
    }
    // The pattern maps points, from the origin on, to the tile's pixels.
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(picture.get());
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_REPEAT);
    cairo_matrix_t pointsToPixels;
    const double pixelsPerPoint = cairo_image_surface_get_width(picture.get()) / tile->size().width;
    cairo_matrix_init_scale(&pointsToPixels, pixelsPerPoint, pixelsPerPoint);
    cairo_matrix_translate(&pointsToPixels, -origin.x, -origin.y);
    cairo_pattern_set_matrix(pattern, &pointsToPixels);
    cairo_set_source(cr, pattern);
    cairo_pattern_destroy(pattern);
}

void Canvas::fillRect(const ui::Rect& rect, const ui::Color& color)
{
    if (rect.isEmpty())
        return;
    setSource(color, rect.origin);
    m_painter->rectangle(rect);
    cairo_fill(m_painter->cr());
}

void Canvas::strokeRect(const ui::Rect& rect, const ui::Color& color, double lineWidth)
{
    if (rect.isEmpty() || !(lineWidth > 0))
        return;
    lineWidth = std::min({ lineWidth, rect.width() / 2, rect.height() / 2 });
    setSource(color, rect.origin);
    m_painter->rectangle(rect.insetBy(lineWidth / 2, lineWidth / 2));
    cairo_set_line_width(m_painter->cr(), lineWidth);
    cairo_stroke(m_painter->cr());
}

void Canvas::fillRoundedRect(const ui::Rect& rect, double radius, const ui::Color& color)
{
    if (rect.isEmpty())
        return;
    radius = std::clamp(radius, 0.0, std::min(rect.width(), rect.height()) / 2);
    cairo_t* cr = m_painter->cr();
    cairo_new_sub_path(cr);
    constexpr double quarter = std::numbers::pi / 2;
    cairo_arc(cr, rect.maxX() - radius, rect.minY() + radius, radius, -quarter, 0);
    cairo_arc(cr, rect.maxX() - radius, rect.maxY() - radius, radius, 0, quarter);
    cairo_arc(cr, rect.minX() + radius, rect.maxY() - radius, radius, quarter, 2 * quarter);
    cairo_arc(cr, rect.minX() + radius, rect.minY() + radius, radius, 2 * quarter, 3 * quarter);
    cairo_close_path(cr);
    setSource(color, rect.origin);
    cairo_fill(cr);
}

void Canvas::drawText(const ui::Rect& rect, std::string_view text, double fontSize, const ui::Color& color,
    Align align, bool bold, int maxLines)
{
    if (text.empty() || rect.isEmpty() || !(fontSize > 0))
        return;
    Painter& p = *m_painter;
    std::unique_ptr<PangoLayout, Painter::GObjectRelease> layout(pango_layout_new(p.text.get()));
    setLayoutFont(layout.get(), fontSize, bold);
    const std::string valid = ns::makeValidUTF8(text);
    pango_layout_set_text(layout.get(), valid.data(), static_cast<int>(valid.size()));

    const bool chosenLine = valid.find('\n') == std::string::npos
        && ui::TextMetrics::widthOfLine(valid, fontSize) <= rect.width() + kCanvasMetricsSlack;
    if (chosenLine) {
        // One line, unwrapped, in a font small enough for the rectangle, placed by its alignment.
        const double natural = layoutWidth(layout.get());
        // A little smaller than the exact share: pango keeps sizes in whole units of its own.
        if (natural > rect.width())
            setLayoutFont(layout.get(), fontSize * rect.width() / natural * (1 - kCanvasShrinkMargin), bold);
        const double width = std::min(layoutWidth(layout.get()), rect.width());
        const double x = align == Align::Left ? rect.minX() : align == Align::Right ? rect.maxX() - width : rect.midX() - width / 2;
        int height = 0;
        pango_layout_get_size(layout.get(), nullptr, &height);
        setSource(color, rect.origin);
        cairo_move_to(p.cr(), x, rect.midY() - static_cast<double>(height) / PANGO_SCALE / 2);
        pango_cairo_show_layout(p.cr(), layout.get());
        return;
    }

    pango_layout_set_width(layout.get(), std::max(1, pangoUnits(rect.width())));
    pango_layout_set_height(layout.get(), std::max(1, pangoUnits(rect.height())));
    pango_layout_set_wrap(layout.get(), PANGO_WRAP_WORD_CHAR);
    pango_layout_set_ellipsize(layout.get(), PANGO_ELLIPSIZE_END);
    pango_layout_set_alignment(layout.get(), pangoAlignment(align));
    if (maxLines > 0 && pango_layout_get_line_count(layout.get()) > maxLines)
        keepFirstLines(layout.get(), maxLines);

    int height = 0;
    pango_layout_get_size(layout.get(), nullptr, &height);
    const double textHeight = static_cast<double>(height) / PANGO_SCALE;
    const bool oneLine = pango_layout_get_line_count(layout.get()) == 1;
    setSource(color, rect.origin);
    cairo_move_to(p.cr(), rect.x(), oneLine ? rect.midY() - textHeight / 2 : rect.y());
    pango_cairo_show_layout(p.cr(), layout.get());
}

void Canvas::drawImage(const ui::Rect& rect, const ui::Image& image)
{
    if (rect.isEmpty())
        return;
    if (image.fillColor()) {
        fillRect(rect, *image.fillColor());
        return;
    }
    const ui::Size size = image.size();
    const double density = size.width > 0 && size.height > 0
        ? m_painter->scale * std::max(rect.width() / size.width, rect.height() / size.height)
        : m_painter->scale;
    CairoSurface picture = Painter::pixelsOf(image, density);
    if (!picture) {
        // A drawn image without a size has nothing to show.
        if (!image.isDrawn())
            drawPlaceholder(rect, image.name());
        return;
    }
    cairo_t* cr = m_painter->cr();
    cairo_save(cr);
    m_painter->rectangle(rect);
    cairo_clip(cr);
    cairo_translate(cr, rect.x(), rect.y());
    cairo_scale(cr, rect.width() / cairo_image_surface_get_width(picture.get()),
        rect.height() / cairo_image_surface_get_height(picture.get()));
    cairo_set_source_surface(cr, picture.get(), 0, 0);
    // Padding, not transparency, beyond the edges: a scaled edge pixel stays its own colour.
    cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    cairo_restore(cr);
}

void Canvas::paint(const ui::Drawing& drawing)
{
    if (const auto* shape = std::get_if<ui::ShapeDrawing>(&drawing)) {
        if (shape->lineWidth > 0)
            strokeRect(shape->frame, shape->color, shape->lineWidth);
        else if (shape->cornerRadius > 0)
            fillRoundedRect(shape->frame, shape->cornerRadius, shape->color);
        else
            fillRect(shape->frame, shape->color);
    } else if (const auto* text = std::get_if<ui::TextDrawing>(&drawing)) {
        drawText(text->frame, text->text, text->fontSize, text->color, canvasAlign(text->alignment), text->bold, text->maxLines);
    } else if (const auto* picture = std::get_if<ui::PictureDrawing>(&drawing); picture && picture->image) {
        if (picture->clip) {
            save();
            clip(*picture->clip);
        }
        drawImage(picture->frame, *picture->image);
        if (picture->clip)
            restore();
    }
}

void Canvas::drawPlaceholder(const ui::Rect& rect, const std::string& name)
{
    fillRect(rect, kCanvasPlaceholderFill);
    strokeRect(rect, kCanvasPlaceholderBorder, kCanvasPlaceholderBorderWidth);
    const double fontSize = std::min(kCanvasPlaceholderLargestFont, rect.height() / 2);
    if (fontSize >= kCanvasPlaceholderSmallestFont)
        drawText(rect.insetBy(2, 0), name, fontSize, kCanvasPlaceholderText, Align::Center, false, 1);
}

void Canvas::save()
{
    cairo_save(m_painter->cr());
    m_painter->frames.emplace_back(Painter::Frame::Save, 0);
}

void Canvas::restore()
{
    auto& frames = m_painter->frames;
    if (frames.empty() || frames.back().first != Painter::Frame::Save)
        return;
    frames.pop_back();
    cairo_restore(m_painter->cr());
}

void Canvas::clip(const ui::Rect& rect)
{
    m_painter->rectangle(rect);
    cairo_clip(m_painter->cr());
}

void Canvas::pushOpacity(double alpha)
{
    cairo_push_group(m_painter->cr());
    m_painter->frames.emplace_back(Painter::Frame::Group, std::clamp(alpha, 0.0, 1.0));
}

void Canvas::popOpacity()
{
    auto& frames = m_painter->frames;
    const auto group = std::find_if(
        frames.rbegin(), frames.rend(), [](const auto& frame) { return frame.first == Painter::Frame::Group; });
    if (group == frames.rend())
        return;
    cairo_t* cr = m_painter->cr();
    while (frames.back().first == Painter::Frame::Save) {
        cairo_restore(cr);
        frames.pop_back();
    }
    const double alpha = frames.back().second;
    frames.pop_back();
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, alpha);
}

ns::Data Canvas::pngData() const
{
    ns::Data png;
    cairo_surface_flush(m_painter->surface.get());
    if (cairo_surface_write_to_png_stream(m_painter->surface.get(), appendCanvasPNGBytes, &png) != CAIRO_STATUS_SUCCESS)
        return {};
    return png;
}

bool Canvas::writePNG(const std::string& path) const
{
    const ns::Data png = pngData();
    return !png.empty() && ns::writeFileAtomically(path, png);
}

} // namespace console
