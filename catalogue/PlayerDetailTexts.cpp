/*
 * Formats the detail page's labels and pads the description with blank lines so that a short text
 * still fills the visible height.
 */
#include "catalogue/PlayerDetailTexts.h"

#include "foundation/Format.h"
#include "foundation/Text.h"
#include "uikit/TextMetrics.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr std::size_t kPlayerDetailShownActors = 3;
constexpr std::size_t kPlayerDetailTallScreenLines = 12;
constexpr std::size_t kPlayerDetailScreenLines = 7;

} // namespace

std::string PlayerDetailTexts::actorLine(const std::optional<std::string>& actors)
{
    std::string line = "主演:";
    if (!actors || actors->empty())
        return line;
    // The first three slash-separated names are appended in order with nothing between them:
    // "A/B/C/D" gives the lead followed by "ABC".
    const auto names = ns::split(*actors, "/");
    for (std::size_t i = 0; i < names.size() && i < kPlayerDetailShownActors; ++i)
        line += names[i];
    return line;
}

std::string PlayerDetailTexts::gradeText(const std::optional<std::string>& vote)
{
    // The product is taken in single precision, as the grade has always been shown.
    const float grade = ns::floatValue(vote.value_or(std::string {})) * 5.0f;
    // A vote of "0.5" gives 2.5 and the text "2.5分".
    return ns::format("%2.1f分", static_cast<double>(grade));
}

std::string PlayerDetailTexts::labelled(const char* label, const std::optional<std::string>& value)
{
    return std::string(label) + value.value_or(std::string {});
}

std::string PlayerDetailTexts::clickText(const std::optional<std::string>& clickTotal)
{
    return clickTotal.value_or(std::string {}) + "人赞";
}

std::size_t PlayerDetailTexts::descriptionPadding(const std::string& description, const ui::Font& font, double viewWidth,
    bool tallScreen)
{
    const std::size_t lines = tallScreen ? kPlayerDetailTallScreenLines : kPlayerDetailScreenLines;
    // A width that is zero, negative or NaN skips measuring and pads fully.
    if (!(viewWidth > 0))
        return lines;
    // The count of full view widths the text spans stands for its lines: a text 1000 points wide
    // in a 300-point view gives 3, so 7 - 3 = 4 newlines on a short screen; 7 or more gives none.
    const double widths = std::trunc(ui::TextMetrics::sizeWithFont(description, font).width / viewWidth);
    if (widths >= static_cast<double>(lines))
        return 0;
    return lines - static_cast<std::size_t>(widths);
}

std::string PlayerDetailTexts::descriptionText(const std::optional<std::string>& description, const ui::Font& font,
    double viewWidth, bool tallScreen)
{
    std::string text = description && !description->empty() ? *description : std::string(kNoDescription);
    text.append(descriptionPadding(text, font, viewWidth, tallScreen), '\n');
    return kDescriptionLead + text;
}
