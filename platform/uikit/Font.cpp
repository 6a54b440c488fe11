/*
 * Builds fonts by name and size; the system factories and fontWithSize all go through
 * fontWithName, which refuses an empty name, turns a negative size into 0 and reads boldness from
 * the name.
 */
#include "uikit/Font.h"

#include "foundation/Format.h"

namespace ui {

ns::Ref<Font> Font::systemFontOfSize(double size)
{
    return fontWithName(kSystemFontName, size);
}

ns::Ref<Font> Font::boldSystemFontOfSize(double size)
{
    return fontWithName(kBoldSystemFontName, size);
}

ns::Ref<Font> Font::fontWithName(const std::string& name, double size)
{
    if (name.empty())
        return nullptr;
    auto font = ns::alloc<Font>();
    font->m_name = name;
    font->m_size = size > 0 ? size : 0;
    // Case matters here: "Helvetica-Bold" counts as bold, "helvetica-bold" does not.
    font->m_bold = name.find("Bold") != std::string::npos;
    return font;
}

ns::Ref<Font> Font::fontWithSize(double size) const
{
    return fontWithName(m_name, size);
}

std::string Font::description() const
{
    return ns::format("%@ %g", m_name, m_size);
}

} // namespace ui
