/*
 * Tests for EpisodeTitle, which turns an entry's idx, type and name into a display title. Each
 * parameter case feeds its documents in order to a single EpisodeTitle, because titleFor remembers
 * a series name taken from the latest head document. A head document is one whose idx is absent,
 * not a number or 0, and its title is just its own name. Episodes (types 11 and 13) become
 * "第<idx>集 <series>", keeping the idx text exactly as written. Issues (type 12) take a number
 * found after the series name as "第<n>期"; when no number can be read they keep their own name. A
 * separate test checks how episodeNumber reads an idx.
 */
#include "catalogue/EpisodeTitle.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using Text = std::optional<std::string>;

// The fields are optional so that the cases can test absent values as well as empty ones.
struct EpisodeTitleDocument {
    Text idx;
    Text type;
    Text name;
    std::string expectedTitle;
};

struct EpisodeTitleCase {
    const char* what;
    std::vector<EpisodeTitleDocument> documents;
};

const Text kEpisodeTitleAbsent = std::nullopt;

class EpisodeTitleWalk : public ::testing::TestWithParam<EpisodeTitleCase> {};

TEST_P(EpisodeTitleWalk, TitlesEachDocumentInOrder)
{
    // One EpisodeTitle per case, so a series name set by a head document carries on to the
    // documents after it.
    EpisodeTitle titles;
    const auto& documents = GetParam().documents;
    for (std::size_t i = 0; i < documents.size(); ++i) {
        const auto& document = documents[i];
        // The case's description and the document's index identify a failure.
        EXPECT_EQ(titles.titleFor(document.idx, document.type, document.name), document.expectedTitle)
            << GetParam().what << ", document " << i;
    }
}

// Tests are named Case0, Case1 and so on, in the order of the values.
INSTANTIATE_TEST_SUITE_P(Series, EpisodeTitleWalk,
    ::testing::Values(
        EpisodeTitleCase { "episodes take the head document's name",
            { { "0", "11", "X", "X" }, { "1", "11", "X", "第1集 X" }, { "2", "11", "whatever", "第2集 X" },
                { "3", "11", kEpisodeTitleAbsent, "第3集 X" } } },
        EpisodeTitleCase { "episode keeps its idx text as written",
            { { "0", "13", "动画", "动画" }, { "07", "13", "动画 7", "第07集 动画" }, { " 12", "13", "", "第 12集 动画" } } },
        EpisodeTitleCase { "episodes before any head document have an empty series name",
            { { "4", "11", "Y", "第4集 " } } },
        EpisodeTitleCase { "a head document without a name leaves the series name empty",
            { { "0", "11", kEpisodeTitleAbsent, "" }, { "1", "11", "Z", "第1集 " } } },
        EpisodeTitleCase { "an idx that is absent or not a number marks a head document",
            { { kEpisodeTitleAbsent, "11", "A", "A" }, { "1", "11", "", "第1集 A" }, { "abc", "11", "B", "B" },
                { "2", "11", "", "第2集 B" } } },
        EpisodeTitleCase { "an issue's number is read after the series name",
            { { "0", "12", "X", "X" }, { "1", "12", "X 12 Y", "第12期  Y" }, { "2", "12", "X20130105期", "第20130105期 期" } } },
        EpisodeTitleCase { "an issue without a number after the series name keeps its name",
            { { "0", "12", "X", "X" }, { "1", "12", "X 特别篇", "X 特别篇" }, { "2", "12", "X 0 Y", "X 0 Y" } } },
        EpisodeTitleCase { "an issue without the series name in it reads its whole name",
            { { "0", "12", "X", "X" }, { "1", "12", "5 精彩", "第5期  精彩" }, { "2", "12", "Y 5 精彩", "Y 5 精彩" } } },
        EpisodeTitleCase { "an issue without a name takes the series name",
            { { "0", "12", "X", "X" }, { "1", "12", kEpisodeTitleAbsent, "X" } } },
        EpisodeTitleCase { "with an empty series name the whole issue name is read",
            { { "0", "12", "", "" }, { "1", "12", "3 Y", "第3期  Y" }, { "2", "12", kEpisodeTitleAbsent, "" } } },
        EpisodeTitleCase { "an issue number too large to read keeps the name",
            { { "0", "12", "X", "X" }, { "1", "12", "X 99999999999 Y", "X 99999999999 Y" } } },
        EpisodeTitleCase { "a title already made is kept when the list is titled again",
            { { "0", "12", "X", "X" }, { "1", "12", "第12期  Y", "第12期  Y" } } },
        EpisodeTitleCase { "a later head document changes the series name",
            { { "0", "11", "X", "X" }, { "1", "11", "", "第1集 X" }, { "0", "11", "W", "W" }, { "1", "11", "", "第1集 W" } } }),
    [](const ::testing::TestParamInfo<EpisodeTitleCase>& info) { return "Case" + std::to_string(info.index); });

TEST(EpisodeTitleNumber, ReadsTheLeadingNumberOfTheIdx)
{
    const struct {
        Text idx;
        int number;
    } cases[] = { { kEpisodeTitleAbsent, 0 }, { "", 0 }, { "0", 0 }, { "12", 12 }, { " 3a", 3 }, { "-2", -2 }, { "x1", 0 } };
    for (const auto& c : cases)
        EXPECT_EQ(EpisodeTitle::episodeNumber(c.idx), c.number) << c.idx.value_or("(absent)");
}

} // namespace
