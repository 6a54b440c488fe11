/*
 * Parses the category picker's text into a choice and picks the page title for it. It keeps the
 * genre, region and year terms, which combine into a query suffix. applyChoice changes one term;
 * combination reads all three.
 */
#include "catalogue/CategoryFilter.h"

#include "foundation/Text.h"

#include <vector>

namespace {

constexpr std::string_view kPickerFieldSeparator = "##";
constexpr std::size_t kPickerFieldCount = 5;
constexpr std::string_view kClearingKey = "0";
constexpr std::string_view kAllLabelMark = "全部";

} // namespace

std::optional<CategoryFilter::PickerChoice> CategoryFilter::choiceFromPickerText(std::string_view text)
{
    const std::vector<std::string> fields = ns::split(text, kPickerFieldSeparator);
    if (fields.size() < kPickerFieldCount)
        return std::nullopt;
    // Fields 0 and 3 (the id and the kind's label) are not kept, and fields past the fifth are
    // ignored. Example: "7##a##Action##类型##0" gives value "a", label "Action" and kind 0.
    return PickerChoice { fields[1], fields[2], ns::integerValue(fields[4]) };
}

std::string CategoryFilter::titleForChoice(const PickerChoice& choice, const std::string& pageName)
{
    return ns::contains(choice.label, kAllLabelMark) ? pageName : choice.label;
}

void CategoryFilter::applyChoice(const PickerChoice& choice)
{
    // The year term is the default, so any kind other than 0 or 1 lands there.
    std::optional<std::string>* term = &m_categoryYear;
    std::string_view prefix = "fq=year:";
    if (choice.kind == 0) {
        term = &m_categoryType;
        prefix = "q=category:";
    } else if (choice.kind == 1) {
        term = &m_categoryRegion;
        prefix = "fq=origintype:";
    }
    if (choice.value == kClearingKey)
        term->reset();
    else
        *term = std::string(prefix) + choice.value;
}

std::string CategoryFilter::combination() const
{
    // Example: with only the region set to "fq=origintype:us", the result is
    // "&q=*:*&fq=origintype:us".
    std::string suffix = "&" + m_categoryType.value_or("q=*:*");
    if (m_categoryRegion)
        suffix += "&" + *m_categoryRegion;
    if (m_categoryYear)
        suffix += "&" + *m_categoryYear;
    return suffix;
}
