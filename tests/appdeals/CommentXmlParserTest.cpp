// The forum's comment-list reader: which elements make a comment, how its fields are read (numbers clamped
// to 32 bits, missing fields left at their defaults) and what a broken document still gives.

#include "services/CommentXmlParser.h"
#include "services/ForumComment.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Flattens a comment into one string of its nine fields joined by bars, so a whole result can be
// compared at once; numbers go through std::to_string, so a field the parser left alone shows as 0
// and an unset text field as nothing between two bars.
std::string line(const ForumComment& c)
{
    return std::to_string(c.ID) + "|" + std::to_string(c.UserID) + "|" + std::to_string(c.UserRole) + "|" + c.UserName
        + "|" + std::to_string(c.ReplyTo) + "|" + c.Comment + "|" + std::to_string(c.Support) + "|"
        + std::to_string(c.Oppose) + "|" + c.CreateTime;
}

// Parses the given bytes and returns one line per comment, in the order getComments gives them; an
// empty vector means the document yielded no comment.
std::vector<std::string> read(const std::string& document)
{
    std::vector<std::string> lines;
    auto parser = ns::alloc<CommentXmlParser>()->initWithData(ns::Data(document.begin(), document.end()));
    for (const auto& comment : parser->getComments())
        lines.push_back(line(*comment));
    return lines;
}

// A thread with every field set; the &amp; entity in Comment is expected back as a plain
// ampersand, and CreateTime is kept as the text given.
const std::string kFull = "<ID>7</ID><UserID>1001</UserID><UserRole>2</UserRole><UserName>小明</UserName>"
                          "<ReplyTo>17</ReplyTo><Comment>好用 &amp; 免费</Comment><Support>3</Support>"
                          "<Oppose>1</Oppose><CreateTime>2013-09-01 10:20:30</CreateTime>";

TEST(CommentXmlParser, ReadsEachThreadOfTheDocument)
{
    struct Case {
        const char* name;
        std::string document;
        std::vector<std::string> comments;
    };
    // In the clamping case, 99999999999 becomes 2147483647 and its negative becomes -2147483648; "
    // 17abc" skips the leading blanks and stops at the first letter to give 17; "abc" has no
    // digits and gives 0; "+12" accepts the sign and gives 12.
    const Case cases[] = {
        { "two threads in document order",
            "<?xml version=\"1.0\"?><ArrayOfForumThread><ForumThread>" + kFull
                + "</ForumThread><ForumThread><ID>8</ID><Comment>second</Comment></ForumThread></ArrayOfForumThread>",
            { "7|1001|2|小明|17|好用 & 免费|3|1|2013-09-01 10:20:30", "8|0|0||0|second|0|0|" } },
        { "a thread without Support leaves it at 0",
            "<list><ForumThread><ID>5</ID><Oppose>4</Oppose></ForumThread></list>", { "5|0|0||0||0|4|" } },
        { "numbers clamp to 32 bits and stop at the first stray character",
            "<a><ForumThread><ID>99999999999</ID><UserID>-99999999999</UserID><ReplyTo>  17abc</ReplyTo>"
            "<Support>abc</Support><Oppose>+12</Oppose></ForumThread></a>",
            { "2147483647|-2147483648|0||17||0|12|" } },
        { "text arrives in pieces and is joined; CDATA is text",
            "<a><ForumThread><Comment>one\ntwo <![CDATA[<b>]]> &lt;3</Comment></ForumThread></a>",
            { "0|0|0||0|one\ntwo <b> <3|0|0|" } },
        { "elements outside a thread and unknown children change nothing",
            "<a><ID>9</ID><Comment>stray</Comment><ForumThread><Extra>x</Extra><ID>3</ID></ForumThread></a>",
            { "3|0|0||0||0|0|" } },
        { "a prefixed name is another element", "<a><x:ForumThread xmlns:x=\"urn:x\"><ID>1</ID></x:ForumThread></a>",
            {} },
        { "a cut document keeps the threads completed before the cut",
            "<a><ForumThread><ID>1</ID></ForumThread><ForumThread><ID>2</ID><Comm", { "1|0|0||0||0|0|" } },
        { "malformed markup after a thread", "<a><ForumThread><ID>1</ID></ForumThread><b></a>", { "1|0|0||0||0|0|" } },
        { "an HTML page gives nothing", "<!DOCTYPE html><html><body><p>502</body></html>", {} },
        { "no bytes give nothing", "", {} },
    };
    for (const Case& c : cases) {
        // The case name stays attached to every failure raised inside this loop pass, so a
        // mismatch says which document produced it.
        SCOPED_TRACE(c.name);
        // EXPECT rather than ASSERT, so the remaining documents are still checked after one of
        // them fails.
        EXPECT_EQ(read(c.document), c.comments);
    }
}

} // namespace
