#include "catalogue/PlayerDetailTextView.h"

#include "foundation/Text.h"
#include "uikit/Font.h"
#include "uikit/ViewDescription.h"

#include <algorithm>

namespace {

// The margin the text view keeps around its text.
constexpr double kPlayerDetailTextInset = 8;

} // namespace

ui::ViewDescription PlayerDetailTextView::describe() const
{
    ui::ViewDescription description = ui::TextView::describe();
    description.children = ui::ChildrenReading::Walk;
    // The text is read from its first line that shows something: the lines above it are left free for the
    // header views.
    const auto lines = displayedLines();
    const auto first = std::find_if(lines.begin(), lines.end(), [](const std::string& line) { return !ns::trim(line).empty(); });
    const double lineHeight = font()->lineHeight();
    const double top = kPlayerDetailTextInset + static_cast<double>(first - lines.begin()) * lineHeight;
    const double height = std::max(lineHeight, static_cast<double>(lines.end() - first) * lineHeight);
    for (auto& element : description.elements)
        element.frame = ui::Rect(element.frame.minX(), top, element.frame.width(), height);
    return description;
}
