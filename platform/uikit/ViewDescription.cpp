/*
 * Turns view contents into the parts of a description: a drawing for each recorded display step,
 * one-line and per-character text, stacked text lines, and a tap that a finger would make. Each
 * function stands alone and keeps no state; the tap closure holds the view weakly, so it can
 * outlive the view.
 */
#include "uikit/ViewDescription.h"

#include "foundation/Text.h"
#include "uikit/Drawing.h"
#include "uikit/EventDispatch.h"
#include "uikit/Font.h"
#include "uikit/Image.h"
#include "uikit/View.h"

#include <algorithm>

namespace ui {

std::string oneLineText(std::string_view text)
{
    std::string line(text);
    // Each line break or tab becomes one space before trimming, so "a\nb" reads "a b" and does not
    // run the words together.
    std::replace_if(line.begin(), line.end(), [](char c) { return c == '\n' || c == '\r' || c == '\t'; }, ' ');
    return ns::trimWhitespace(line);
}

Drawing drawingOfRecord(const DrawingRecord& record)
{
    switch (record.kind) {
    case DrawingRecord::Kind::Image:
        return PictureDrawing { record.rect, record.image, record.clip };
    case DrawingRecord::Kind::Fill:
        // A record without a colour paints black, as do stroke and text records.
        return ShapeDrawing { record.rect, record.color.value_or(Color::blackColor()) };
    case DrawingRecord::Kind::Stroke:
        // The same rectangle as a fill, but with lineWidth 1, so the picture draws only its
        // outline.
        return ShapeDrawing { record.rect, record.color.value_or(Color::blackColor()), 0, 1 };
    case DrawingRecord::Kind::Text:
        break;
    }
    TextDrawing text;
    text.frame = record.rect;
    text.text = record.text;
    // The record's rectangle is one line high, so the font size is found from that height rather
    // than stored in the record.
    text.fontSize = record.rect.height() / TextMetrics::kLineHeightFactor;
    text.color = record.color.value_or(Color::blackColor());
    return text;
}

std::string imageNameOf(const ns::Ref<Image>& image)
{
    return image ? image->name() : std::string();
}

void addTextLines(std::vector<Drawing>& drawings, const std::vector<std::string>& lines, const Rect& area, const Font& font,
    const Color& color, TextAlignment alignment)
{
    double y = area.minY();
    for (const auto& line : lines) {
        TextDrawing text;
        text.frame = Rect(area.minX(), y, area.width(), font.lineHeight());
        text.text = line;
        text.fontSize = font.pointSize();
        text.bold = font.isBold();
        text.color = color;
        text.alignment = alignment;
        drawings.push_back(std::move(text));
        // Each line starts one line height below the last, so three lines in an area at y 10 with
        // an 18-point line height sit at 10, 28 and 46.
        y += font.lineHeight();
    }
}

std::function<void()> fingerTap(const View& view, std::optional<Point> point)
{
    return [weak = weakView(view), point] {
        if (auto strong = weak.lock()) {
            Rect bounds = strong->bounds();
            // The bounds are read when the tap runs, not when it is made, so the default point is
            // the middle of the current bounds: for bounds (0, 0, 100, 40) that is (50, 20).
            EventDispatch::tap(strong, point.value_or(Point { bounds.midX(), bounds.midY() }));
        }
    };
}

std::vector<std::string> textCharacters(const std::string& text)
{
    std::string valid = ns::makeValidUTF8(text);
    std::vector<std::string> result;
    for (std::size_t i = 0; i < valid.size();) {
        auto lead = static_cast<unsigned char>(valid[i]);
        // The lead byte gives the sequence length: 0xC3 (as in "é") starts 2 bytes, 0xE0 to 0xEF
        // start 3 and 0xF0 and above start 4; the clamp below stops a sequence at the end of the
        // text.
        std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
        length = std::min(length, valid.size() - i);
        result.push_back(valid.substr(i, length));
        i += length;
    }
    return result;
}

} // namespace ui
