// Cutting an edited range to the text and replacing its code points, which the text field and the text
// view both rely on for ranges handed in from outside.

#include "uikit/TextRange.h"

#include <gtest/gtest.h>

#include <limits>

using ui::TextRange;

TEST(TextRangeTest, ARangeIsCutToTheText)
{
    constexpr std::size_t kHuge = std::numeric_limits<std::size_t>::max();
    const struct {
        TextRange range;
        std::size_t textLength;
        TextRange expected;
    } cases[] = {
        { { 1, 2 }, 5, { 1, 2 } },
        { { 3, 9 }, 5, { 3, 2 } },
        { { 7, 1 }, 5, { 5, 0 } },
        { { kHuge, kHuge }, 5, { 5, 0 } },
        { { 2, kHuge }, 5, { 2, 3 } },
        { { 0, 4 }, 0, { 0, 0 } },
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.range.clampedTo(c.textLength), c.expected) << c.range.location << "+" << c.range.length;
}

TEST(TextRangeTest, ReplacingCountsCodePointsNotBytes)
{
    EXPECT_EQ(ui::replacingTextRange("星澜视界", { 1, 2 }, "ab"), "星ab界");
    EXPECT_EQ(ui::replacingTextRange("星澜", { 2, 0 }, "ok"), "星澜ok");
    EXPECT_EQ(ui::replacingTextRange("星澜o", { 0, 3 }, ""), "");
    EXPECT_EQ(ui::replacingTextRange("", { 0, 0 }, "新"), "新");
}
