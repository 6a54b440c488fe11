#include "foundation/Log.h"
#include "foundation/XMLTree.h"
#include "support/BadInput.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const std::string kText(ns::XMLTree::kTextKey);

// An index reply as the video index writes it: indented, two documents, fields grouped by type, one group
// with a single field, an empty field, attributes on the result.
const char* const kIndexReply = R"(<?xml version="1.0" encoding="UTF-8"?>
<response>
  <lst name="responseHeader">
    <int name="status">0</int>
    <int name="QTime">3</int>
  </lst>
  <result name="response" numFound="2" start="0">
    <doc>
      <str name="assetName">星际穿越</str>
      <str name="key">film-1001</str>
      <str name="introduction"/>
      <int name="idx">0</int>
      <int name="year">2014</int>
      <long name="id">1001</long>
      <long name="itemId">5001</long>
      <double name="vote">8.7</double>
    </doc>
    <doc>
      <str name="assetName">大闹天宫 &amp; 续集</str>
      <str name="key">cartoon-7</str>
      <int name="idx">1</int>
    </doc>
  </result>
</response>
)";

ns::Value field(const char* name, const char* text)
{
    return ns::Dictionary { { "name", name }, { kText, text } };
}

TEST(XMLTree, IndexReplyGivesRepeatedChildrenAsListsAndSingleChildrenAsDictionaries)
{
    ns::LogCapture capture;
    const ns::Value root = ns::XMLTree::parse(std::string_view(kIndexReply));

    ASSERT_TRUE(root.isDictionary());
    // The answer is the root element's dictionary; indentation leaves no text anywhere between elements.
    EXPECT_FALSE(root.contains(kText));
    EXPECT_FALSE(root["result"].contains(kText));
    EXPECT_EQ(root["lst"]["name"].asText(), "responseHeader");

    const ns::Value& result = root["result"];
    EXPECT_EQ(result["numFound"], ns::Value("2")); // attribute values stay texts
    ASSERT_TRUE(result["doc"].isArray());
    ASSERT_EQ(result["doc"].count(), 2u);

    const ns::Value& first = result["doc"][0];
    EXPECT_FALSE(first.contains(kText));
    ASSERT_TRUE(first["str"].isArray());
    EXPECT_EQ(first["str"][0], field("assetName", "星际穿越"));
    EXPECT_EQ(first["str"][1], field("key", "film-1001"));
    // An empty element has no text entry at all.
    EXPECT_EQ(first["str"][2], (ns::Value(ns::Dictionary { { "name", "introduction" } })));
    EXPECT_EQ(first["int"].count(), 2u);
    EXPECT_EQ(first["long"][1], field("itemId", "5001"));
    // A lone field of its type is a dictionary, not a list of one.
    EXPECT_EQ(first["double"], field("vote", "8.7"));

    const ns::Value& second = result["doc"][1];
    EXPECT_EQ(second["str"][0], field("assetName", "大闹天宫 & 续集"));
    EXPECT_EQ(second["int"], field("idx", "1"));
    EXPECT_TRUE(capture.lines().empty());
}

TEST(XMLTree, SmallDocumentsBuildTheExpectedTree)
{
    using ns::Array;
    using ns::Dictionary;
    struct Case {
        const char* xml;
        ns::Value expected;
    };
    const Case cases[] = {
        // A reply with one document gives that document as a dictionary.
        { "<r><result><doc><str name='a'>x</str></doc></result></r>",
            Dictionary { { "result", Dictionary { { "doc", Dictionary { { "str", field("a", "x") } } } } } } },
        // Three of a name keep document order, other children in between do not break the list.
        { "<f><u>1</u><c>k</c><u>2</u><u>3</u></f>",
            Dictionary { { "u", Array { Dictionary { { kText, "1" } }, Dictionary { { kText, "2" } }, Dictionary { { kText, "3" } } } },
                { "c", Dictionary { { kText, "k" } } } } },
        // Names taking turns: each list keeps its own document order.
        { "<d><s>1</s><l>2</l><s>3</s><i>4</i><l>5</l><s>6</s></d>",
            Dictionary { { "s", Array { Dictionary { { kText, "1" } }, Dictionary { { kText, "3" } }, Dictionary { { kText, "6" } } } },
                { "l", Array { Dictionary { { kText, "2" } }, Dictionary { { kText, "5" } } } },
                { "i", Dictionary { { kText, "4" } } } } },
        // A sibling after the first descent to new depths still joins its earlier namesake.
        { "<r><a>1</a><b><c><d><e/></d></c></b><a>2</a></r>",
            Dictionary { { "a", Array { Dictionary { { kText, "1" } }, Dictionary { { kText, "2" } } } },
                { "b", Dictionary { { "c", Dictionary { { "d", Dictionary { { "e", Dictionary {} } } } } } } } } },
        // Text is all character data directly inside the element, concatenated as it stands.
        { "<a> one <b/>two<![CDATA[ <three> ]]>&#x4e2d;</a>",
            Dictionary { { kText, " one two <three> 中" }, { "b", Dictionary {} } } },
        { "<a>\n  line one\n  line two\n</a>", Dictionary { { kText, "\n  line one\n  line two\n" } } },
        // White space alone is no text, whatever mixes it.
        { "<a> \t\r\n <b/>\n</a>", Dictionary { { "b", Dictionary {} } } },
        { "<a x='1' y=\"&lt;2&gt;\"/>", Dictionary { { "x", "1" }, { "y", "<2>" } } },
        // Attributes in any order and the text, whose key sorts between upper- and lower-case names.
        { "<a z='1' B='2' m='3'>t</a>", Dictionary { { "z", "1" }, { "B", "2" }, { "m", "3" }, { kText, "t" } } },
        { "<a k='1'><b/>t</a>", Dictionary { { "k", "1" }, { "b", Dictionary {} }, { kText, "t" } } },
        // The text takes the place of an attribute of its key; without text the attribute stays.
        { "<a ___Entity_Value___='attr' k='v'>text</a>", Dictionary { { kText, "text" }, { "k", "v" } } },
        { "<a ___Entity_Value___='attr'/>", Dictionary { { kText, "attr" } } },
        // A child named like an attribute takes its place.
        { "<a name='attr'><name>child</name></a>", Dictionary { { "name", Dictionary { { kText, "child" } } } } },
        // Names stand as written; no namespace processing.
        { "<p:a xmlns:p='urn:x'><p:b>1</p:b></p:a>",
            Dictionary { { "xmlns:p", "urn:x" }, { "p:b", Dictionary { { kText, "1" } } } } },
        { "<a/>", Dictionary {} },
    };
    for (const auto& c : cases) {
        ns::LogCapture capture;
        EXPECT_EQ(ns::XMLTree::parse(std::string_view(c.xml)), c.expected) << c.xml;
        EXPECT_TRUE(capture.lines().empty()) << c.xml;
    }
}

TEST(XMLTree, ElementsWithManyAttributesOrChildNamesKeepThemAll)
{
    constexpr int kNames = 300;
    const auto name = [](int i) { return "n" + std::to_string(1000 + (i * 7) % kNames); };
    std::string attributes = "<a";
    std::string children = "<c>";
    for (int i = 0; i < kNames; ++i)
        attributes += " " + name(i) + "='" + std::to_string(i) + "'";
    for (int round = 0; round < 2; ++round)
        for (int i = 0; i < kNames; ++i)
            children += "<" + name(i) + ">" + std::to_string(round) + "</" + name(i) + ">";
    attributes += ">text</a>";
    children += "</c>";

    ns::LogCapture capture;
    const ns::Value withAttributes = ns::XMLTree::parse(attributes);
    ASSERT_EQ(withAttributes.count(), static_cast<std::size_t>(kNames) + 1);
    EXPECT_EQ(withAttributes[kText].asText(), "text");
    for (int i = 0; i < kNames; ++i)
        EXPECT_EQ(withAttributes[name(i)].asText(), std::to_string(i)) << name(i);

    const ns::Value withChildren = ns::XMLTree::parse(children);
    ASSERT_EQ(withChildren.count(), static_cast<std::size_t>(kNames));
    for (int i = 0; i < kNames; ++i) {
        const ns::Value& list = withChildren[name(i)];
        ASSERT_EQ(list.count(), 2u) << name(i);
        EXPECT_EQ(list[0][kText].asText(), "0");
        EXPECT_EQ(list[1][kText].asText(), "1");
    }
    EXPECT_TRUE(capture.lines().empty());
}

TEST(XMLTree, BadInputAnswersNullWithOneLogLine)
{
    const std::string reply(kIndexReply);
    const std::string laughs = "<!DOCTYPE a [<!ENTITY a0 'xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx'>"
                               "<!ENTITY a1 '&a0;&a0;&a0;&a0;&a0;&a0;&a0;&a0;&a0;&a0;'>"
                               "<!ENTITY a2 '&a1;&a1;&a1;&a1;&a1;&a1;&a1;&a1;&a1;&a1;'>"
                               "<!ENTITY a3 '&a2;&a2;&a2;&a2;&a2;&a2;&a2;&a2;&a2;&a2;'>"
                               "<!ENTITY a4 '&a3;&a3;&a3;&a3;&a3;&a3;&a3;&a3;&a3;&a3;'>"
                               "<!ENTITY a5 '&a4;&a4;&a4;&a4;&a4;&a4;&a4;&a4;&a4;&a4;'>"
                               "<!ENTITY a6 '&a5;&a5;&a5;&a5;&a5;&a5;&a5;&a5;&a5;&a5;'>"
                               "<!ENTITY a7 '&a6;&a6;&a6;&a6;&a6;&a6;&a6;&a6;&a6;&a6;'>"
                               "<!ENTITY a8 '&a7;&a7;&a7;&a7;&a7;&a7;&a7;&a7;&a7;&a7;'>"
                               "]><a>&a8;</a>";
    struct Case {
        const char* what;
        std::string xml;
    };
    const Case cases[] = {
        { "empty", "" },
        { "white space only", "  \n " },
        { "text only", "hello" },
        { "mismatched tags", "<a><b></a></b>" },
        { "truncated reply", reply.substr(0, reply.size() / 2) },
        { "truncated in a tag", "<result><doc><str name=\"as" },
        { "two roots", "<a/><b/>" },
        { "undefined entity", "<a>&nope;</a>" },
        { "not UTF-8", "<a>\xff\xfe</a>" },
        { "100000 levels", testing_support::nestedXML(100000) },
        { "one level too deep", testing_support::nestedXML(ns::XMLTree::kMaxDepth + 1) },
        { "entity amplification", laughs },
    };
    for (const auto& c : cases) {
        ns::LogCapture capture;
        EXPECT_TRUE(ns::XMLTree::parse(c.xml).isNull()) << c.what;
        ASSERT_EQ(capture.lines().size(), 1u) << c.what;
        EXPECT_EQ(capture.lines()[0].rfind("XMLTree: ", 0), 0u) << capture.lines()[0];
    }
}

TEST(XMLTree, DeepestAllowedNestingStillParses)
{
    ns::Value node = ns::XMLTree::parse(testing_support::nestedXML(ns::XMLTree::kMaxDepth));
    for (int level = 1; level < ns::XMLTree::kMaxDepth; ++level) {
        ASSERT_TRUE(node["e"].isDictionary()) << level;
        node = ns::Value(node["e"]);
    }
    EXPECT_EQ(node.count(), 0u);
}

TEST(XMLTree, ExternalEntitiesAreNotLoaded)
{
    ns::LogCapture capture;
    const ns::Value root
        = ns::XMLTree::parse(std::string_view("<!DOCTYPE a [<!ENTITY e SYSTEM 'file:///etc/hostname'>]><a>[&e;]</a>"));
    EXPECT_EQ(root, (ns::Value(ns::Dictionary { { kText, "[]" } })));
}

} // namespace
