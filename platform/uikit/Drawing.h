#pragma once
// Drawing, recorded instead of rasterised. While a view draws (View::displayIfNeeded) or an image context
// is open, GraphicsContext::current() answers the context that records the calls; with none open the calls
// do nothing. Main thread only.

#include "foundation/Object.h"
#include "uikit/Color.h"
#include "uikit/Geometry.h"

#include <optional>
#include <string>
#include <vector>

namespace ui {

class Image;

struct DrawingRecord {
    enum class Kind { Image, Fill, Stroke, Text };
    Kind kind = Kind::Fill;
    Rect rect;
    ns::Ref<Image> image;
    std::optional<Color> color;
    std::string text;
    // Of an image drawn only in part: the part of `rect` that shows (the picture keeps its full size).
    std::optional<Rect> clip;
};

class GraphicsContext {
public:
    // The innermost open context; null when none is open.
    static GraphicsContext* current();

    explicit GraphicsContext(Size size);
    ~GraphicsContext();
    GraphicsContext(const GraphicsContext&) = delete;
    GraphicsContext& operator=(const GraphicsContext&) = delete;

    Size size() const { return m_size; }
    void drawImage(const ns::Ref<Image>& image, const Rect& rect);
    // Draws the image at the rectangle, showing only the part inside the clip.
    void drawImageClipped(const ns::Ref<Image>& image, const Rect& rect, const Rect& clip);
    void fillRect(const Color& color, const Rect& rect);
    void strokeRect(const Color& color, const Rect& rect);
    void drawText(const std::string& text, const Rect& rect, std::optional<Color> color = std::nullopt);
    const std::vector<DrawingRecord>& records() const { return m_records; }
    std::vector<DrawingRecord> takeRecords() { return std::move(m_records); }

private:
    Size m_size;
    std::vector<DrawingRecord> m_records;
    GraphicsContext* m_previous;
};

} // namespace ui
