// Text measurement and the label built on it: widths of mixed CJK and Latin text, wrapping, truncation,
// and what a label measures and draws.

#include "uikit/Drawing.h"
#include "uikit/Font.h"
#include "uikit/Label.h"
#include "uikit/TextMetrics.h"

#include <gtest/gtest.h>

namespace {

using ui::Font;
using ui::LineBreakMode;
using ui::Size;
using ui::TextMetrics;

// One width case: the text, the font size, and the expected line width in points.
struct WidthCase {
    const char* text;
    double size;
    double width;
};

TEST(TextMetricsTest, FullWidthCharactersTakeTheSizeAndOthersAFraction)
{
    // Full-width characters are as wide as the size, and others are 0.55 of it (11 at 20, 5.5 at
    // 10). The space in "星澜 HD" counts as one of its three narrow characters.
    const WidthCase cases[] = {
        { "abc", 20, 3 * 11.0 },
        { "星澜视界", 15, 4 * 15.0 },
        { "星澜 HD", 10, 2 * 10.0 + 3 * 5.5 },
        { "ｔｖ", 10, 20 },               // full-width Latin forms
        { "한국", 10, 20 },               // hangul
        { "\xff\xfe", 10, 2 * 5.5 },      // bytes that are not UTF-8 each count as one narrow character
        { "", 10, 0 },
    };
    // Streaming c.text names the failing case.
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(TextMetrics::widthOfLine(c.text, c.size), c.width) << c.text;
}

TEST(TextMetricsTest, SizeOfOneLineRoundsUpToWholePoints)
{
    // Latin letters at size 15 are 0.55 × 15 = 8.25 wide. Lines are 1.2 times the size, 18 here,
    // and the width rounds up rather than to nearest.
    auto font = Font::systemFontOfSize(15);
    // 4 x 15 + 3 x 8.25 = 84.75 wide, 18 high.
    EXPECT_EQ(TextMetrics::sizeWithFont("播放ABC列表", *font), (Size { 85, 18 }));
    // Empty text measures zero in both directions, not one empty line's height.
    EXPECT_EQ(TextMetrics::sizeWithFont("", *font), Size {});
    // Line feeds take no room on one line.
    EXPECT_EQ(TextMetrics::sizeWithFont("ab\ncd", *font), TextMetrics::sizeWithFont("abcd", *font));
}

// name labels the case; lines is what wrap must return.
struct WrapCase {
    const char* name;
    const char* text;
    double width;
    LineBreakMode mode;
    std::vector<std::string> lines;
};

// Traced at size 10. "hello world" is 60.5 wide, so it breaks at the space into two 27.5 lines.
// Four letters are exactly 22, so a line equal to the width still fits. "一二ab" would be 31, so the
// Latin word moves down. Character wrap fits seven characters (38.5), counting the space.
TEST(TextMetricsTest, WrapsWordsCJKAndLineFeeds)
{
    // Size 10: a Latin letter 5.5 wide, a CJK character 10.
    const WrapCase cases[] = {
        { "words move whole", "hello world", 40, LineBreakMode::WordWrap, { "hello", "world" } },
        { "a long word breaks between letters", "abcdefghij", 22, LineBreakMode::WordWrap, { "abcd", "efgh", "ij" } },
        { "CJK breaks between characters", "一二三四五", 30, LineBreakMode::WordWrap, { "一二三", "四五" } },
        { "Latin after CJK may start a line", "一二ab cd", 30, LineBreakMode::WordWrap, { "一二", "ab cd" } },
        { "character wrap ignores words", "hello world", 40, LineBreakMode::CharacterWrap, { "hello w", "orld" } },
        { "line feeds always break", "ab\n\ncd", 100, LineBreakMode::WordWrap, { "ab", "", "cd" } },
        { "no width, no wrapping", "hello world", 0, LineBreakMode::WordWrap, { "hello world" } },
        { "narrower than one letter still progresses", "abc", 1, LineBreakMode::WordWrap, { "a", "b", "c" } },
    };
    // name identifies the failing case.
    for (const auto& c : cases)
        EXPECT_EQ(TextMetrics::wrap(c.text, 10, c.width, c.mode), c.lines) << c.name;
}

// "ab cdef" at width 25 splits into "ab" (11) and "cdef" (22), giving 22 wide. A height of 0
// returns both lines, so it doesn't cut lines the way a height of 5 does.
TEST(TextMetricsTest, ConstrainedSizeKeepsWholeLinesThatFitTheHeight)
{
    auto font = Font::systemFontOfSize(10); // lines 12 high
    const std::string text = "一二三四五六七八九十";
    // Three characters fill 30, so ten make four lines (3, 3, 3, 1), 48 high.
    EXPECT_EQ(TextMetrics::sizeWithFont(text, *font, Size { 30, 1000 }, LineBreakMode::WordWrap), (Size { 30, 48 }));
    // A height of 25 keeps two whole lines, 24, and drops the part-line.
    EXPECT_EQ(TextMetrics::sizeWithFont(text, *font, Size { 30, 25 }, LineBreakMode::WordWrap), (Size { 30, 24 }));
    // A height smaller than a line still gives one line.
    EXPECT_EQ(TextMetrics::sizeWithFont(text, *font, Size { 30, 5 }, LineBreakMode::WordWrap), (Size { 30, 12 }));
    // The widest line decides the width.
    EXPECT_EQ(TextMetrics::sizeWithFont("ab cdef", *font, Size { 25, 0 }, LineBreakMode::WordWrap), (Size { 22, 24 }));
}

TEST(TextMetricsTest, FitLineTruncatesWhereTheModeSays)
{
    // Size 10: letters 5.5, the ellipsis 5.5; 30 points hold 5 letters, or 4 and the mark.
    EXPECT_EQ(TextMetrics::fitLine("abcdefgh", 10, 30, LineBreakMode::TailTruncation), "abcd\u2026");
    // Head truncation keeps the last four letters after the mark.
    EXPECT_EQ(TextMetrics::fitLine("abcdefgh", 10, 30, LineBreakMode::HeadTruncation), "\u2026efgh");
    // Middle truncation splits the four letters that fit, two before the mark and two after.
    EXPECT_EQ(TextMetrics::fitLine("abcdefgh", 10, 30, LineBreakMode::MiddleTruncation), "ab\u2026gh");
    // Clip adds no mark, so five letters (27.5) fit.
    EXPECT_EQ(TextMetrics::fitLine("abcdefgh", 10, 30, LineBreakMode::Clip), "abcde");
    // "abc" is 16.5 wide and comes back unchanged. In the next check, one CJK character plus the
    // mark is 15.5, and two would be 25.5, over 25, so only one is kept.
    EXPECT_EQ(TextMetrics::fitLine("abc", 10, 30, LineBreakMode::TailTruncation), "abc");
    // A CJK character is never cut in half.
    EXPECT_EQ(TextMetrics::fitLine("一二三四", 10, 25, LineBreakMode::TailTruncation), "一\u2026");
}

// initWithFrame hands back a base-class reference, so it is cast back to Label. The font is set
// before the text.
ns::Ref<ui::Label> makeLabel(const ui::Rect& frame, const std::string& text, double fontSize)
{
    auto label = std::static_pointer_cast<ui::Label>(ns::alloc<ui::Label>()->initWithFrame(frame));
    label->setFont(Font::systemFontOfSize(fontSize));
    label->setText(text);
    return label;
}

TEST(LabelTest, SizeToFitMeasuresMixedTextOnOneLine)
{
    auto label = makeLabel(ui::Rect(10, 20, 5, 5), "版本 1.2", 14);
    // Only the size changes; the origin (10, 20) stays.
    label->sizeToFit();
    // 2 x 14 + 4 x 7.7 = 58.8 -> 59; 14 x 1.2 = 16.8 -> 17.
    EXPECT_EQ(label->frame(), ui::Rect(10, 20, 59, 17));
}

TEST(LabelTest, SizeThatFitsWrapsWithinTheLineLimit)
{
    auto label = makeLabel(ui::Rect(), "一二三四五六七八九十", 10);
    // Zero lines means no limit, so ten characters at width 30 make four lines, 48 high.
    label->setNumberOfLines(0);
    EXPECT_EQ(label->sizeThatFits(Size { 30, 0 }), (Size { 30, 48 }));
    // Two lines cap the height at 24.
    label->setNumberOfLines(2);
    EXPECT_EQ(label->sizeThatFits(Size { 30, 0 }), (Size { 30, 24 }));
    // Empty text measures zero, not one line.
    label->setText("");
    EXPECT_EQ(label->sizeThatFits(Size { 30, 0 }), Size {});
}

TEST(LabelTest, DrawsOneRecordPerLineAlignedAndInTheShownColour)
{
    // At size 10, "ab cdef" would be 38.5 wide, so the lines are "ab", "cdef" and "ghij". Three
    // 12-high lines fill the 36-high frame.
    auto label = makeLabel(ui::Rect(0, 0, 30, 36), "ab cdef ghij", 10);
    label->setNumberOfLines(0);
    label->setTextAlignment(ui::TextAlignment::Right);
    label->setTextColor(ui::Color::redColor());
    label->setHighlightedTextColor(ui::Color::blueColor());
    // Highlighted, so the records carry the highlighted colour, blue, rather than the text colour.
    label->setHighlighted(true);
    // Runs the display pass whose records are read next.
    label->displayIfNeeded();
    const auto& records = label->drawingRecords();
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].text, "ab");
    EXPECT_EQ(records[1].text, "cdef");
    EXPECT_EQ(records[2].text, "ghij");
    EXPECT_DOUBLE_EQ(records[1].rect.maxX(), 30); // right aligned
    EXPECT_DOUBLE_EQ(records[0].rect.minY(), 0);
    EXPECT_EQ(records[2].color, ui::Color::blueColor());
}

TEST(LabelTest, LinesPastTheBoundsEndInTheTailMark)
{
    auto label = makeLabel(ui::Rect(0, 0, 30, 24), "ab cdef ghijkl", 10); // room for two lines
    label->setNumberOfLines(0);
    // The third line doesn't fit, so the second ends in the mark: "cdef…" is 27.5 wide.
    EXPECT_EQ(label->displayedLines(), (std::vector<std::string> { "ab", "cdef\u2026" }));
    label->setNumberOfLines(1);
    // With one line, the text is cut on that line: "ab c" (22, including the space) plus the mark
    // makes 27.5.
    EXPECT_EQ(label->displayedLines(), (std::vector<std::string> { "ab c\u2026" }));
}

TEST(LabelTest, ShrinksItsFontToFitWhenAsked)
{
    auto label = makeLabel(ui::Rect(0, 0, 55, 20), "abcdefghij", 20); // 110 wide at 20
    label->adjustsFontSizeToFitWidth = true;
    label->minimumFontSize = 8;
    // At size 10 the ten letters are exactly 55, the frame's width. 8 is allowed, so shrinking
    // stops at 10.
    EXPECT_DOUBLE_EQ(label->displayedFont()->pointSize(), 10);
    EXPECT_EQ(label->displayedLines(), (std::vector<std::string> { "abcdefghij" }));
    label->minimumFontSize = 15;
    // The floor of 15 wins even though the text then doesn't fit.
    EXPECT_DOUBLE_EQ(label->displayedFont()->pointSize(), 15);
}

} // namespace
