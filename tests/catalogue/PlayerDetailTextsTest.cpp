// The texts of the detail page: the actor line, the grade, the labelled fields and the description with
// the line breaks that fill a short one down to the banner.

#include "catalogue/PlayerDetailTexts.h"
#include "foundation/Text.h"
#include "uikit/Font.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using Text = std::optional<std::string>;

std::string repeated(const std::string& piece, std::size_t times)
{
    std::string text;
    for (std::size_t i = 0; i < times; ++i)
        text += piece;
    return text;
}

TEST(PlayerDetailTexts, ActorLineShowsTheFirstThreeNames)
{
    // Names split on "/" and the first three pieces are kept, then empty ones are dropped:
    // "A//C/D" keeps A, "" and C and shows "主演:AC". An absent value shows the bare label.
    const std::pair<Text, const char*> cases[] = {
        { "A/B/C/D", "主演:ABC" },
        { "A", "主演:A" },
        { "A/B", "主演:AB" },
        { "", "主演:" },
        { std::nullopt, "主演:" },
        { "甲/乙/丙/丁/戊", "主演:甲乙丙" },
        { "A//C/D", "主演:AC" },
    };
    for (const auto& [actors, line] : cases) {
        SCOPED_TRACE(actors.value_or("(none)"));
        EXPECT_EQ(PlayerDetailTexts::actorLine(actors), line);
    }
}

TEST(PlayerDetailTexts, GradeIsFiveTimesTheVote)
{
    // The vote is multiplied by five and shown with one decimal: 1.7 → 8.5, 1.90 → 9.5. Empty,
    // absent or unparsable votes show 0.0.
    const std::pair<Text, const char*> cases[] = {
        { "1.7", "8.5分" },
        { "2", "10.0分" },
        { "0.3", "1.5分" },
        { "1.90", "9.5分" },
        { "", "0.0分" },
        { std::nullopt, "0.0分" },
        { "not a number", "0.0分" },
        { "0", "0.0分" },
    };
    for (const auto& [vote, grade] : cases) {
        SCOPED_TRACE(vote.value_or("(none)"));
        EXPECT_EQ(PlayerDetailTexts::gradeText(vote), grade);
    }
}

TEST(PlayerDetailTexts, LabelledFieldsShowEmptyForAMissingValue)
{
    EXPECT_EQ(PlayerDetailTexts::labelled("导演:", std::string("张三")), "导演:张三");
    EXPECT_EQ(PlayerDetailTexts::labelled("年代:", std::nullopt), "年代:");
    // An absent count still shows the suffix alone.
    EXPECT_EQ(PlayerDetailTexts::clickText(std::string("1024")), "1024人赞");
    EXPECT_EQ(PlayerDetailTexts::clickText(std::nullopt), "人赞");
}

// In the text view's font of 16 points a CJK character is 16 points wide: 20 of them fill one 320-point
// width of the view.
TEST(PlayerDetailTexts, ShortDescriptionsGetLineBreaksUpToTheScreensLines)
{
    const auto font = ui::Font::systemFontOfSize(16);
    struct Case {
        std::size_t characters;
        bool tallScreen;
        std::size_t padding;
    };
    // The cases fit 7 lines (12 on a tall screen) minus the whole 20-character lines, never below
    // zero. 19 characters give 7 and 20 give 6. 139 on a short screen give 7 − 6 = 1. 240 on a
    // tall one give 12 − 12 = 0, and 400 give 0.
    const Case cases[] = {
        { 1, false, 7 }, { 1, true, 12 },
        { 19, false, 7 }, { 20, false, 6 }, { 21, true, 11 },
        { 139, false, 1 }, { 140, false, 0 }, { 140, true, 5 },
        { 240, true, 0 }, { 400, false, 0 }, { 400, true, 0 },
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(std::to_string(test.characters) + (test.tallScreen ? " on a tall screen" : ""));
        EXPECT_EQ(PlayerDetailTexts::descriptionPadding(repeated("剧", test.characters), *font, 320, test.tallScreen), test.padding);
    }
}

TEST(PlayerDetailTexts, DescriptionTextLeadsAndPads)
{
    const auto font = ui::Font::systemFontOfSize(16);
    const std::string lead = PlayerDetailTexts::kDescriptionLead;
    // Ten line breaks and six spaces go before every description, whatever its length.
    EXPECT_EQ(lead, "\n\n\n\n\n\n\n\n\n\n      ");
    // Four characters fill less than one line, so the seven padding breaks of a short screen
    // follow.
    EXPECT_EQ(PlayerDetailTexts::descriptionText(std::string("一个故事"), *font, 320, false), lead + "一个故事" + std::string(7, '\n'));
    // No description shows "暂无内容", padded like any other.
    for (const Text& none : { Text(), Text("") }) {
        EXPECT_EQ(PlayerDetailTexts::descriptionText(none, *font, 320, true), lead + "暂无内容" + std::string(12, '\n'));
    }
    const std::string whole = repeated("长", 200);
    // 200 characters make ten full lines, more than the seven a short screen needs, so no padding
    // follows.
    EXPECT_EQ(PlayerDetailTexts::descriptionText(whole, *font, 320, false), lead + whole);
}

} // namespace
