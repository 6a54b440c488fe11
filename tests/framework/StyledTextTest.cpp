// Styled text: reading XHTML and plain text into nodes, refusing malformed markup, laying runs out in
// lines, the colours of links and classed spans, and the styled-text label that shows it.

#include "FrameworkFixture.h"

#include "foundation/Log.h"
#include "framework/DefaultStyleSheet.h"
#include "framework/StyledText.h"
#include "framework/StyledTextLabel.h"
#include "framework/StyledTextNode.h"
#include "framework/TextStyle.h"
#include "uikit/Drawing.h"
#include "uikit/Font.h"
#include "uikit/ViewDescription.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using framework_tests::FrameworkFixture;
using Kind = fw::StyledTextNode::Kind;

// Node kinds of the tree in document order, as letters: t text, n line break, g image, b bold, i italic,
// a link, s span, d block.
std::string shape(const std::vector<ns::Ref<fw::StyledTextNode>>& nodes)
{
    std::string out;
    for (const auto& node : nodes) {
        out += "tngbiasd"[static_cast<int>(node->kind)];
        if (!node->children.empty())
            out += "(" + shape(node->children) + ")";
    }
    return out;
}

// A sheet with two classed text styles, as screens make them.
class TwoColourSheet : public fw::DefaultStyleSheet {
public:
    ns::Ref<fw::StyleSheet> init() override
    {
        fw::DefaultStyleSheet::init();
        addStyle("grayText", [](ui::ControlState) {
            return fw::TextStyle::styleWithFont(ui::Font::systemFontOfSize(14), ui::Color::fromRGB255(102, 102, 102), nullptr);
        });
        addStyle("grassText", [](ui::ControlState) {
            return fw::TextStyle::styleWithFont(ui::Font::systemFontOfSize(20), ui::Color::fromRGB255(52, 161, 32), nullptr);
        });
        return self<fw::StyleSheet>();
    }
};

class StyledTextTest : public FrameworkFixture {
protected:
    ~StyledTextTest() override { fw::StyleSheet::setGlobalStyleSheet(nullptr); }
};

TEST_F(StyledTextTest, XHTMLBecomesNodesAndPlainText)
{
    struct Case {
        const char* source;
        bool lineBreaks;
        bool URLs;
        const char* shape;
        const char* plain;
    };
    const Case cases[] = {
        { "plain <b>bold</b> <i>it</i>", false, false, "tb(t)ti(t)", "plain bold it" },
        { "<strong>a</strong><em>b</em>", false, false, "b(t)i(t)", "ab" },
        { "one<br/>two", false, false, "tnt", "one\ntwo" },
        { "one\ntwo", true, false, "tnt", "one\ntwo" },
        { "one\ntwo", false, false, "ttt", "one two" },
        { "<span class=\"grayText\">x</span>\t<span class=\"grassText\"><b>5</b></span>", false, false, "s(t)ts(b(t))", "x\t5" },
        { "<div>a</div>b", false, false, "d(t)t", "a\nb" },
        { "&lt;b&gt; &amp; &nbsp;&copy;", false, false, "t", "<b> & \u00A0\u00A9" },
        { "see http://127.0.0.1/x now", false, true, "ta(t)t", "see http://127.0.0.1/x now" },
        { "see http://127.0.0.1/x now", false, false, "t", "see http://127.0.0.1/x now" },
        { "<a href=\"http://127.0.0.1/y\">http://127.0.0.1/y</a>", false, true, "a(t)", "http://127.0.0.1/y" },
        { "<img src=\"bundle://x.png\" width=\"10\" height=\"12\"/>pic", false, false, "gt", "pic" },
        { "<unknown>kept</unknown>", false, false, "s(t)", "kept" },
        { "", false, false, "", "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        auto text = fw::StyledText::textFromXHTML(c.source, c.lineBreaks, c.URLs);
        ASSERT_TRUE(text);
        EXPECT_EQ(shape(text->rootNodes()), c.shape);
        EXPECT_EQ(text->plainText(), c.plain);
    }
    auto link = fw::StyledText::textFromXHTML("go <a href=\"tt://home\">home</a>", false, false)->rootNodes()[1];
    EXPECT_EQ(link->URL, "tt://home");
    auto image = fw::StyledText::textFromXHTML("<img src=\"bundle://x.png\" width=\"10\" height=\"12\"/>", false, false)->rootNodes()[0];
    EXPECT_EQ(image->URL, "bundle://x.png");
    EXPECT_EQ(image->width, 10);
    EXPECT_EQ(image->height, 12);
}

TEST_F(StyledTextTest, MalformedOrOversizedMarkupGivesNullWithOneLogLine)
{
    const std::string oversized(fw::StyledText::kMaxSourceBytes + 1, 'a');
    const std::string cases[] = { "<b>open", "<b>crossed</i>", "a & b", "&bogus;", "<", "</x><x>", "<b a=1>x</b>", oversized };
    for (const auto& source : cases) {
        SCOPED_TRACE(source.substr(0, 20));
        ns::LogCapture log;
        EXPECT_FALSE(fw::StyledText::textFromXHTML(source, true, true));
        EXPECT_EQ(log.lines().size(), 1u);
    }
}

TEST_F(StyledTextTest, PlainTextKeepsItsCharactersAndFindsLinks)
{
    auto text = fw::StyledText::textWithURLs("a <b> https://127.0.0.1/p\nnext", true);
    EXPECT_EQ(shape(text->rootNodes()), "ta(t)nt");
    EXPECT_EQ(text->plainText(), "a <b> https://127.0.0.1/p\nnext");
    EXPECT_EQ(text->rootNodes()[1]->URL, "https://127.0.0.1/p");
}

TEST_F(StyledTextTest, LinesWrapAtTheWidthAndBreaksStartNewLines)
{
    // At 10 points a narrow character is 5.5 wide and a full-width one 10; a line is 12 high.
    struct Case {
        const char* source;
        double width;
        double height;
        double contentWidth;
    };
    const Case cases[] = {
        { "aaaa bbbb", 0, 12, 50 },        // no limit: one line of 9 characters (49.5 rounded up)
        { "aaaa bbbb", 30, 24, 28 },       // "aaaa " then "bbbb"
        { "aaaaaaaaaa", 22, 36, 22 },      // a word wider than the line breaks between characters
        { "中文字幕", 25, 24, 20 },         // full-width characters wrap one by one
        { "a<br/>b<br/>c", 0, 36, 6 },
        { "<b>bold</b> tail", 0, 12, 50 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        auto text = fw::StyledText::textFromXHTML(c.source, false, false);
        ASSERT_TRUE(text);
        text->setFont(ui::Font::systemFontOfSize(10));
        text->setWidth(c.width);
        EXPECT_EQ(text->height(), c.height);
        EXPECT_EQ(text->contentWidth(), c.contentWidth);
    }
}

TEST_F(StyledTextTest, LinksAndClassedSpansDrawInTheirStyleColours)
{
    fw::StyleSheet::setGlobalStyleSheet(ns::alloc<TwoColourSheet>()->init());
    auto sheet = fw::StyleSheet::globalStyleSheet();
    auto text = fw::StyledText::textFromXHTML(
        "<span class=\"grayText\">你下载了</span>\t<span class=\"grassText\"><b>5</b></span> <a href=\"x\">go</a> <span class=\"none\">n</span>",
        true, true);
    ASSERT_TRUE(text);
    ui::GraphicsContext context(ui::Size { 320, 40 });
    text->drawAtPoint(ui::Point { 10, 5 }, ui::Color::blackColor(), false);
    std::map<std::string, std::pair<ui::Color, ui::Rect>> drawn;
    for (const auto& record : context.records())
        drawn[record.text] = { record.color.value_or(ui::Color()), record.rect };
    EXPECT_EQ(drawn["你下载了"].first, ui::Color::fromRGB255(102, 102, 102));
    EXPECT_EQ(drawn["你下载了"].second, ui::Rect(10, 5, 56, 16.8));
    EXPECT_EQ(drawn["5"].first, ui::Color::fromRGB255(52, 161, 32));
    EXPECT_DOUBLE_EQ(drawn["5"].second.height(), 24); // the class's 20-point size, in bold
    EXPECT_EQ(drawn["go"].first, sheet->linkTextColor());
    EXPECT_EQ(drawn["n"].first, ui::Color::blackColor()); // a class with no style keeps the text colour

    // Highlighted links take the highlighted colour; the link is found where it was drawn.
    ui::GraphicsContext highlighted(ui::Size { 320, 40 });
    text->drawAtPoint(ui::Point {}, ui::Color::blackColor(), true);
    for (const auto& record : highlighted.records()) {
        if (record.text == "go") {
            EXPECT_EQ(record.color, sheet->highlightedTextColor());
            EXPECT_EQ(text->linkAtPoint(ui::Point { record.rect.midX(), record.rect.midY() })->URL, "x");
        }
    }
    EXPECT_FALSE(text->linkAtPoint(ui::Point { 1, 1 }));
}

TEST_F(StyledTextTest, TheGlobalSheetFallsBackToTheDefaultOnceCleared)
{
    fw::StyleSheet::setGlobalStyleSheet(ns::alloc<TwoColourSheet>()->init());
    EXPECT_TRUE(fw::StyleSheet::globalStyleSheet()->hasStyle("grassText"));
    // A screen clears the sheet when it goes; views drawn later get the plain default.
    fw::StyleSheet::setGlobalStyleSheet(nullptr);
    auto sheet = fw::StyleSheet::globalStyleSheet();
    ASSERT_TRUE(std::dynamic_pointer_cast<fw::DefaultStyleSheet>(sheet));
    EXPECT_FALSE(sheet->styleWithSelector("grassText"));
    auto rectangle = sheet->styleWithSelector("rectangle");
    ASSERT_TRUE(rectangle);
    EXPECT_EQ(sheet->styleWithSelector("rectangle"), rectangle); // made once
    EXPECT_NE(sheet->styleWithSelector("rounded"), rectangle);
    auto link = sheet->styleWithSelector("linkText")->firstStyleOfKind<fw::TextStyle>();
    auto highlightedLink = sheet->styleWithSelector("linkText", ui::ControlStates::Highlighted)->firstStyleOfKind<fw::TextStyle>();
    EXPECT_EQ(link->color, sheet->linkTextColor());
    EXPECT_EQ(highlightedLink->color, sheet->highlightedTextColor());
}

TEST_F(StyledTextTest, TheLabelSizesToItsTextAndDrawsItInsideTheInsets)
{
    auto label = std::static_pointer_cast<fw::StyledTextLabel>(ns::alloc<fw::StyledTextLabel>()->initWithFrame(ui::Rect(55, 114, 100, 21)));
    label->setFont(ui::Font::systemFontOfSize(10));
    label->setHtml("aaaa bbbb cccc<br/>dd");
    ASSERT_TRUE(label->text());
    label->setContentInset(ui::EdgeInsets { 2, 4, 3, 4 });
    label->sizeToFit();
    // 92 points of room: "aaaa bbbb cccc" (77) fits; "dd" takes a second line.
    EXPECT_EQ(label->frame(), ui::Rect(55, 114, 100, 24 + 5));

    label->setTextAlignment(ui::TextAlignment::Right);
    label->setBackgroundColor(ui::Color::clearColor());
    label->setNeedsDisplay();
    label->displayIfNeeded();
    const auto& records = label->drawingRecords();
    ASSERT_FALSE(records.empty());
    EXPECT_EQ(records.front().text, "aaaa bbbb cccc");
    // The widest line is 77 points, so right alignment leaves 15 of the 92 before it.
    EXPECT_DOUBLE_EQ(records.front().rect.x(), 4 + 15);
    EXPECT_DOUBLE_EQ(records.front().rect.y(), 2);

    ns::LogCapture log;
    label->setHtml("<b>broken");
    EXPECT_FALSE(label->text());
    EXPECT_EQ(label->sizeThatFits(ui::Size { 100, 0 }), (ui::Size { 100, 5 }));
}

// What the console reads and the picture paints: the whole text on one line, each run in its own size and
// weight where it was laid out; the tab between runs leaves room and paints nothing.
TEST_F(StyledTextTest, TheLabelDescribesItsRunsInTheirOwnSizeAndWeight)
{
    fw::StyleSheet::setGlobalStyleSheet(ns::alloc<TwoColourSheet>()->init());
    auto label = std::static_pointer_cast<fw::StyledTextLabel>(ns::alloc<fw::StyledTextLabel>()->initWithFrame(ui::Rect(0, 0, 300, 30)));
    label->setHtml("<span class=\"grayText\">你下载了</span>\t<span class=\"grassText\"><b>5</b></span>");
    label->setNeedsDisplay();
    label->displayIfNeeded();
    const ui::ViewDescription description = label->describe();
    ASSERT_EQ(description.elements.size(), 1u);
    EXPECT_EQ(description.elements.front().text, "你下载了 5");
    std::map<std::string, ui::TextDrawing> painted;
    for (const auto& drawing : description.drawings) {
        if (const auto* text = std::get_if<ui::TextDrawing>(&drawing))
            painted[text->text] = *text;
    }
    ASSERT_EQ(painted.size(), 2u) << "the tab paints nothing";
    EXPECT_DOUBLE_EQ(painted["你下载了"].fontSize, 14);
    EXPECT_FALSE(painted["你下载了"].bold);
    EXPECT_DOUBLE_EQ(painted["5"].fontSize, 20);
    EXPECT_TRUE(painted["5"].bold);
    EXPECT_EQ(painted["5"].color, ui::Color::fromRGB255(52, 161, 32));
    EXPECT_GT(painted["5"].frame.minX(), painted["你下载了"].frame.maxX()) << "the tab's room stays between them";
}

} // namespace
