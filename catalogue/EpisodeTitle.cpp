/*
 * Builds episode and issue titles from each document's idx, type and name. The object keeps the
 * series name taken from the head document, so that the calls later in the same walk can title
 * their documents with it.
 */
#include "catalogue/EpisodeTitle.h"

#include "foundation/Format.h"
#include "foundation/Text.h"

namespace {

// What follows the first occurrence of `part` in `text`; the whole text when `part` is empty or absent.
std::string_view episodeTitleTextAfter(std::string_view text, std::string_view part)
{
    if (part.empty())
        return text;
    const auto at = text.find(part);
    return at == std::string_view::npos ? text : text.substr(at + part.size());
}

} // namespace

int EpisodeTitle::episodeNumber(const Text& assetIdx)
{
    // An absent idx counts as 0, the same as the head document's number.
    return assetIdx ? ns::intValue(*assetIdx) : 0;
}

std::string EpisodeTitle::titleFor(const Text& assetIdx, const Text& assetType, const Text& assetName)
{
    if (episodeNumber(assetIdx) == 0) {
        // Any document whose number is 0 resets the series name, so a second head in one walk
        // starts a new series.
        m_seriesName = assetName.value_or(std::string {});
        return m_seriesName;
    }
    // A nonzero number means assetIdx holds a value. Any type but "12", an absent type included,
    // gets the episode form.
    if (assetType != kVarietyType)
        return ns::format("第%@集 %@", *assetIdx, m_seriesName);
    return issueTitle(assetName.value_or(m_seriesName));
}

std::string EpisodeTitle::issueTitle(const std::string& name) const
{
    // With series "Show" and name "Show12 live", rest is "12 live" and issue is 12. "12" is found
    // in rest, so the title is "第12期" followed by " live".
    const std::string_view rest = episodeTitleTextAfter(name, m_seriesName);
    int issue = ns::intValue(rest);
    if (issue == 0)
        issue = kUnnumberedIssue;
    const std::string number = std::to_string(issue);
    if (rest.find(number) == std::string_view::npos)
        return name;
    return ns::format("第%i期 %@", issue, episodeTitleTextAfter(rest, number));
}
