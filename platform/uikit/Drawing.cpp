/*
 * Keeps a stack of open contexts, linked through each context's m_previous, and stores each draw
 * call as a DrawingRecord in the order it was made.
 */
#include "uikit/Drawing.h"

namespace ui {

namespace {
GraphicsContext* g_current = nullptr; // main thread only
}

GraphicsContext* GraphicsContext::current()
{
    return g_current;
}

GraphicsContext::GraphicsContext(Size size)
    : m_size(size)
    , m_previous(g_current)
{
    // The constructor pushes this context and the destructor pops it, so for current() to stay
    // right, contexts must end in the reverse order of opening, as scoped objects do.
    g_current = this;
}

GraphicsContext::~GraphicsContext()
{
    g_current = m_previous;
}

void GraphicsContext::drawImage(const ns::Ref<Image>& image, const Rect& rect)
{
    // A null image records nothing, while fills, strokes and text are always recorded.
    if (image)
        m_records.push_back({ DrawingRecord::Kind::Image, rect, image, std::nullopt, {}, std::nullopt });
}

void GraphicsContext::drawImageClipped(const ns::Ref<Image>& image, const Rect& rect, const Rect& clip)
{
    if (image)
        m_records.push_back({ DrawingRecord::Kind::Image, rect, image, std::nullopt, {}, clip });
}

void GraphicsContext::fillRect(const Color& color, const Rect& rect)
{
    m_records.push_back({ DrawingRecord::Kind::Fill, rect, nullptr, color, {}, std::nullopt });
}

void GraphicsContext::strokeRect(const Color& color, const Rect& rect)
{
    m_records.push_back({ DrawingRecord::Kind::Stroke, rect, nullptr, color, {}, std::nullopt });
}

void GraphicsContext::drawText(const std::string& text, const Rect& rect, std::optional<Color> color)
{
    // Text drawn with no colour keeps an empty colour in its record.
    m_records.push_back({ DrawingRecord::Kind::Text, rect, nullptr, std::move(color), text, std::nullopt });
}

} // namespace ui
