#pragma once
// A font: a name and a point size, nothing more. Text is measured by TextMetrics from the size alone, so
// every font of a size measures alike; the name is kept for the console and for callers that compare it.
// Fonts are immutable once made: any thread may use them.

#include "foundation/Object.h"

#include <string>

namespace ui {

class Font : public ns::Object {
public:
    // The name the system font reports, plain and bold.
    static constexpr const char* kSystemFontName = "Helvetica";
    static constexpr const char* kBoldSystemFontName = "Helvetica-Bold";

    static ns::Ref<Font> systemFontOfSize(double size);
    static ns::Ref<Font> boldSystemFontOfSize(double size);
    // A font of any name (such as "Arial" or "Arial-BoldMT"); it counts as bold when the name holds "Bold".
    // Null for an empty name.
    static ns::Ref<Font> fontWithName(const std::string& name, double size);
    // The size labels, text fields and buttons use when given no font.
    static double systemFontSize() { return 17; }
    static double labelFontSize() { return 17; }
    static double buttonFontSize() { return 15; }

    const std::string& fontName() const { return m_name; }
    double pointSize() const { return m_size; }
    bool isBold() const { return m_bold; }
    // The same face at another size.
    ns::Ref<Font> fontWithSize(double size) const;
    // The height of one line of text: 1.2 times the size.
    double lineHeight() const { return m_size * 1.2; }

    // "<name> <size>", as the console shows a font.
    std::string description() const override;

private:
    std::string m_name;
    double m_size = 0;
    bool m_bold = false;
};

} // namespace ui
