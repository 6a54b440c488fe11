#pragma once
// The titles of an episode list. The documents of one series come sorted by episode number: the head
// document (number 0) names the series, every other document is an episode ("第<n>集 <series>") or, for a
// variety show, an issue whose number is read from its own name ("第<k>期 <rest of the name>").
//
// One EpisodeTitle walks the documents of one list in order: the head document sets the series name that
// later titles use, so it must be shown the documents from the first. Pure text work, no state beyond the
// series name; any thread, one walk per object.

#include <optional>
#include <string>
#include <string_view>

class EpisodeTitle {
public:
    using Text = std::optional<std::string>;

    // The type code of a variety show, whose documents are issues.
    static constexpr std::string_view kVarietyType = "12";
    // The number an issue gets when its name reads as the number 0 (it matches no real issue's name).
    static constexpr int kUnnumberedIssue = 999999;

    // The episode or issue number of a document: the leading number of its idx text, 0 when the text is
    // absent or does not begin with a number. 0 marks the head document.
    static int episodeNumber(const Text& assetIdx);

    // The title of the next document of the list. A head document's name (empty when absent) becomes the
    // series name and its own title. An episode is titled with its idx text and the series name. An
    // issue without a name takes the series name; the issue number k is the leading number of what
    // follows the series name in its name (the whole name when the series name is empty or absent from
    // it); when k's decimal text occurs there the title is "第<k>期" and what follows that text, otherwise
    // the name stays the title.
    std::string titleFor(const Text& assetIdx, const Text& assetType, const Text& assetName);

    // The series name the head document set; empty before it.
    const std::string& seriesName() const { return m_seriesName; }

private:
    std::string issueTitle(const std::string& name) const;

    std::string m_seriesName;
};
