/*
 * Checks how a PlayerObject record is filled from one search-index document tree that ns::XMLTree
 * parses from XML. Fields are looked up by their index name inside the typed groups "str", "int",
 * "long" and "double", and every value is kept as text. A year that reads as zero takes a default,
 * a textless name follows the caller's rule, and malformed shapes or unknown names are skipped.
 * The helpers parse reply text, pick out the single "doc" dictionary and read it into a freshly
 * allocated record. documentsInReply is tested on its own for how it finds document dictionaries
 * in a whole reply, and a subclass record is shown to share the same field storage.
 */
#include "catalogue/PlayerObject.h"
#include "catalogue/PlayerSetObject.h"

#include "foundation/Value.h"
#include "foundation/XMLTree.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

using Text = PlayerObject::Text;

// The key under which XMLTree stores an element's text; hand-built trees below use it so that they
// have the same shape parse produces.
const std::string kText(ns::XMLTree::kTextKey);

ns::Value parse(const std::string& xml)
{
    ns::Value root = ns::XMLTree::parse(std::string_view(xml));
    // This is EXPECT rather than ASSERT, so a root that is not a dictionary is reported but still
    // returned, and the calling test goes on with whatever tree came back.
    EXPECT_TRUE(root.isDictionary()) << xml;
    return root;
}

// The one "doc" dictionary of a reply whose result holds the given document body.
ns::Value documentOf(const std::string& body)
{
    // With one result holding one doc, the parser yields nested dictionaries rather than arrays,
    // so two subscripts reach the document directly; the result's name attribute is carried along
    // but never looked at.
    const ns::Value root = parse("<response><result name=\"response\"><doc>" + body + "</doc></result></response>");
    return root["result"]["doc"];
}

// The rule defaults to StaysAbsent, so every test that does not pass a rule sees a textless name
// left unset.
ns::Ref<PlayerObject> readDocument(const std::string& body,
    PlayerObject::TextlessName rule = PlayerObject::TextlessName::StaysAbsent)
{
    auto record = ns::alloc<PlayerObject>();
    record->readIndexDocument(documentOf(body), rule);
    return record;
}

// Index names differ from accessor names: "personnel1" feeds assetActor, "oplusPhoto" feeds
// iconUrl, "itemId" feeds assetIdt and "origin" feeds assetRegion. Numbers from the int, long and
// double groups come back as their text, and the entity &amp; comes back as a plain ampersand.
TEST(PlayerObject, EveryFieldIsReadFromItsIndexNameInItsTypeGroup)
{
    const auto record = readDocument(R"(
        <str name="assetName">龙门飞甲</str>
        <str name="key">film_1200401_0</str>
        <str name="personnel1">李连杰/周迅/陈坤</str>
        <str name="personnel2">徐克</str>
        <str name="origin">大陆</str>
        <str name="pinyin">longmenfeijia</str>
        <str name="oplusPhoto">/images/1200401_oplus.jpg</str>
        <str name="smallPhoto">/images/1200401_small.jpg</str>
        <str name="lastmodifytime">2013-05-01 12:30:45</str>
        <str name="introduction">明朝年间 &amp; 龙门客栈</str>
        <str name="category">武侠,动作</str>
        <int name="idx">0</int>
        <int name="assetType">10</int>
        <int name="hd">1</int>
        <int name="year">2011</int>
        <long name="id">1200401</long>
        <long name="itemId">88000001</long>
        <long name="clickTotal">31415</long>
        <double name="vote">8.5</double>)");

    EXPECT_EQ(record->assetName(), Text("龙门飞甲"));
    EXPECT_EQ(record->assetId(), Text("1200401"));
    EXPECT_EQ(record->assetIdx(), Text("0"));
    EXPECT_EQ(record->assetIdt(), Text("88000001"));
    EXPECT_EQ(record->assetKey(), Text("film_1200401_0"));
    EXPECT_EQ(record->assetActor(), Text("李连杰/周迅/陈坤"));
    EXPECT_EQ(record->assetDirector(), Text("徐克"));
    EXPECT_EQ(record->assetRegion(), Text("大陆"));
    EXPECT_EQ(record->assetPinyin(), Text("longmenfeijia"));
    EXPECT_EQ(record->iconUrl(), Text("/images/1200401_oplus.jpg"));
    EXPECT_EQ(record->photoUrl(), Text("/images/1200401_small.jpg"));
    EXPECT_EQ(record->lastDatetime(), Text("2013-05-01 12:30:45"));
    EXPECT_EQ(record->descriptionText(), Text("明朝年间 & 龙门客栈"));
    EXPECT_EQ(record->assetType(), Text("10"));
    EXPECT_EQ(record->clickTotal(), Text("31415"));
    EXPECT_EQ(record->categoryName(), Text("武侠,动作"));
    EXPECT_EQ(record->assetVote(), Text("8.5"));
    EXPECT_EQ(record->assetHD(), Text("1"));
    EXPECT_EQ(record->assetYear(), Text("2011"));
    // The plot summary is a field; the object's own description stays the object's.
    EXPECT_NE(record->description(), "明朝年间 & 龙门客栈");
}

// Each entry must round-trip through fieldForIndexName. Both sets reaching kFieldCount shows that
// the table holds kFieldCount distinct index names and kFieldCount distinct fields.
TEST(PlayerObject, TheFieldTableNamesEachFieldOnceWithTheIndexNames)
{
    std::set<std::string_view> names;
    std::set<PlayerObject::Field> fields;
    for (const PlayerObject::IndexField& entry : PlayerObject::indexFields()) {
        names.insert(entry.indexName);
        fields.insert(entry.field);
        EXPECT_EQ(PlayerObject::fieldForIndexName(entry.indexName), entry.field);
    }
    EXPECT_EQ(names.size(), PlayerObject::kFieldCount);
    EXPECT_EQ(fields.size(), PlayerObject::kFieldCount);
    // Matching is exact: the record's own names and other cases are not index names.
    EXPECT_FALSE(PlayerObject::fieldForIndexName("AssetName"));
    // "assetId" is only an accessor name; the index name for that field is "id".
    EXPECT_FALSE(PlayerObject::fieldForIndexName("assetId"));
    EXPECT_FALSE(PlayerObject::fieldForIndexName("description"));
    EXPECT_FALSE(PlayerObject::fieldForIndexName(""));
}

// A group that holds a single field is one element, not a list; it is read all the same.
TEST(PlayerObject, AGroupWithASingleFieldIsRead)
{
    // In each body, the expected field is the only member of its type group, for example "vote" is
    // the only double. Other fields are added so that some groups are lists and others single
    // elements in the same document.
    struct Case {
        const char* body;
        PlayerObject::Field field;
        const char* expected;
    };
    const Case cases[] = {
        { R"(<str name="assetName">甲</str><str name="key">k</str><double name="vote">7.9</double>)",
            PlayerObject::Field::AssetVote, "7.9" },
        { R"(<str name="assetName">乙</str><int name="idx">3</int><int name="year">2001</int>)",
            PlayerObject::Field::AssetName, "乙" },
        { R"(<str name="key">k</str><str name="origin">香港</str><long name="id">77</long>)",
            PlayerObject::Field::AssetId, "77" },
        { R"(<int name="year">1999</int>)", PlayerObject::Field::AssetYear, "1999" },
    };
    for (const Case& c : cases) {
        const auto record = readDocument(c.body);
        EXPECT_EQ(record->value(c.field), Text(c.expected)) << c.body;
    }
}

TEST(PlayerObject, YearThatReadsAsZeroBecomesTheDefaultYear)
{
    struct Case {
        const char* body;
        Text expected;
    };
    // "0", "0000", "-0" and text with no leading number, such as "unknown" or "x1999", all become
    // "2012". "1999年" and "-5" keep their own text, so the default replaces the text only when it
    // reads as zero.
    const Case cases[] = {
        { R"(<int name="year">0</int>)", Text("2012") },
        { R"(<int name="year">0000</int>)", Text("2012") },
        { R"(<int name="year">-0</int>)", Text("2012") },
        { R"(<int name="year">unknown</int>)", Text("2012") },
        { R"(<int name="year">x1999</int>)", Text("2012") },
        { R"(<int name="year">1999</int>)", Text("1999") },
        { R"(<int name="year">1999年</int>)", Text("1999年") },
        { R"(<int name="year">-5</int>)", Text("-5") },
        // No year element, or one without text, leaves the year absent.
        { R"(<int name="hd">1</int>)", std::nullopt },
        { R"(<int name="year"></int>)", std::nullopt },
        { R"(<int name="year">   </int>)", std::nullopt },
    };
    for (const Case& c : cases) {
        // An idx element is appended to each body, so the int group always has two members.
        const auto record = readDocument(std::string(c.body) + R"(<int name="idx">1</int>)");
        EXPECT_EQ(record->assetYear(), c.expected) << c.body;
    }
}

TEST(PlayerObject, ANameWithoutTextIsAbsentOrEmptyByTheCallersRule)
{
    using Rule = PlayerObject::TextlessName;
    struct Case {
        const char* body;
        Rule rule;
        Text expected;
    };
    // Under BecomesEmpty, an element whose text is missing or only spaces becomes "" rather than
    // staying absent.
    const Case cases[] = {
        { R"(<str name="assetName"/><str name="key">k</str>)", Rule::StaysAbsent, std::nullopt },
        { R"(<str name="assetName"/><str name="key">k</str>)", Rule::BecomesEmpty, Text("") },
        { R"(<str name="assetName">  </str><str name="key">k</str>)", Rule::BecomesEmpty, Text("") },
        // No name element at all: absent under both rules.
        { R"(<str name="key">k</str><str name="origin">o</str>)", Rule::BecomesEmpty, std::nullopt },
        { R"(<str name="assetName">第12期</str><str name="key">k</str>)", Rule::BecomesEmpty, Text("第12期") },
    };
    for (const Case& c : cases) {
        const auto record = readDocument(c.body, c.rule);
        EXPECT_EQ(record->assetName(), c.expected) << c.body;
        // The key is read normally in every case, so the rule changes only the name and not the
        // rest of the document.
        EXPECT_EQ(record->assetKey(), Text("k")) << c.body;
    }
    // Only the name gets the empty text; other fields without text stay absent.
    const auto record = readDocument(R"(<str name="origin"/><str name="assetName"/>)", Rule::BecomesEmpty);
    EXPECT_EQ(record->assetRegion(), std::nullopt);
}

TEST(PlayerObject, UnknownNamesAndShapesAreSkippedAndALaterFieldReplacesAnEarlierOne)
{
    // This body holds elements that must be ignored: a name in the wrong case, an element without
    // a name attribute, the unknown names "sortrate" and "type", and the "date" and "arr" groups.
    // Because of the last two, year and category stay absent. Within the str group, the second
    // assetName replaces the first.
    const auto record = readDocument(R"(
        <str name="AssetName">wrong case</str>
        <str name="assetName">第一个</str>
        <str>no name attribute</str>
        <str name="sortrate">99</str>
        <str name="assetName">第二个</str>
        <date name="year">1980</date>
        <arr name="category"><str>动作</str><str>冒险</str></arr>
        <int name="type">0</int>
        <int name="assetType">11</int>
        <long name="assetType">13</long>
        <double name="vote">6.1</double>
        <double name="vote">6.2</double>)");

    EXPECT_EQ(record->assetName(), Text("第二个"));
    // Groups are read "str", "int", "long", "double": a field named in two groups ends with the later one.
    EXPECT_EQ(record->assetType(), Text("13"));
    EXPECT_EQ(record->assetVote(), Text("6.2"));
    EXPECT_EQ(record->assetYear(), std::nullopt);
    EXPECT_EQ(record->categoryName(), std::nullopt);
}

TEST(PlayerObject, MalformedDocumentShapesLeaveTheRecordEmpty)
{
    // These shapes must each leave every field absent: a null value, a plain string, an array in
    // place of the document dictionary, a group holding a string, a group list with no
    // dictionaries, a non-text name and a non-text value.
    const ns::Value shapes[] = {
        ns::Value(),
        ns::Value("text"),
        ns::Value(ns::Array { ns::Dictionary { { "str", ns::Dictionary { { "name", "key" }, { kText, "k" } } } } }),
        ns::Value(ns::Dictionary { { "str", "key" } }),
        ns::Value(ns::Dictionary { { "str", ns::Array { "key", 4, ns::Value() } } }),
        ns::Value(ns::Dictionary { { "str", ns::Dictionary { { "name", 5 }, { kText, "k" } } } }),
        ns::Value(ns::Dictionary { { "str", ns::Dictionary { { "name", "key" }, { kText, 12 } } } }),
    };
    for (const ns::Value& shape : shapes) {
        // The record is built on the stack, and the default rule argument of readIndexDocument is
        // used.
        PlayerObject record;
        record.readIndexDocument(shape);
        for (const PlayerObject::IndexField& entry : PlayerObject::indexFields())
            EXPECT_EQ(record.value(entry.field), std::nullopt) << shape.description();
    }
}

TEST(PlayerObject, DocumentsOfAReplyByTheShapeOfItsResult)
{
    struct Case {
        const char* xml;
        std::optional<std::vector<std::string>> keys;
    };
    // A doc without fields still yields a document, and its missing key shows as "" through
    // value_or. A reply without result or doc elements yields nullopt rather than an empty list.
    const Case cases[] = {
        { R"(<response><result><doc><str name="key">a</str></doc><doc><str name="key">b</str></doc></result></response>)",
            std::vector<std::string> { "a", "b" } },
        // One document is a dictionary, not a list.
        { R"(<response><result><doc><str name="key">a</str></doc></result></response>)",
            std::vector<std::string> { "a" } },
        // An empty document still counts.
        { R"(<response><result><doc/><doc><str name="key">b</str></doc></result></response>)",
            std::vector<std::string> { "", "b" } },
        { R"(<response><result name="response" numFound="0" start="0"/></response>)", std::nullopt },
        { R"(<response><lst name="responseHeader"><int name="status">0</int></lst></response>)", std::nullopt },
        // Two results make a list, which is not the expected tree.
        { R"(<response><result><doc/></result><result><doc/></result></response>)", std::nullopt },
        // The document text, not a document.
        { R"(<response><result>doc</result></response>)", std::nullopt },
    };
    for (const Case& c : cases) {
        const ns::Value root = parse(c.xml);
        const auto documents = PlayerObject::documentsInReply(root);
        ASSERT_EQ(documents.has_value(), c.keys.has_value()) << c.xml;
        if (!documents)
            continue;
        std::vector<std::string> keys;
        for (const ns::Value* document : *documents) {
            PlayerObject record;
            record.readIndexDocument(*document);
            keys.push_back(record.assetKey().value_or(""));
        }
        EXPECT_EQ(keys, *c.keys) << c.xml;
    }
}

TEST(PlayerObject, DocumentsOfATreeThatIsNotAReply)
{
    const ns::Value doc = ns::Dictionary { { "str", ns::Dictionary { { "name", "key" }, { kText, "k" } } } };
    // A null tree, a top-level array, a result that is text and a doc that is text each give
    // nullopt. In the list case, five elements yield two documents because only dictionaries are
    // kept.
    EXPECT_FALSE(PlayerObject::documentsInReply(ns::Value()));
    EXPECT_FALSE(PlayerObject::documentsInReply(ns::Value(ns::Array { doc })));
    EXPECT_FALSE(PlayerObject::documentsInReply(ns::Dictionary { { "result", "text" } }));
    EXPECT_FALSE(PlayerObject::documentsInReply(ns::Dictionary { { "result", ns::Dictionary { { "doc", "x" } } } }));
    // Elements of the list that are not dictionaries are left out.
    const auto documents = PlayerObject::documentsInReply(
        ns::Dictionary { { "result", ns::Dictionary { { "doc", ns::Array { "x", doc, 3, ns::Array {}, doc } } } } });
    ASSERT_TRUE(documents);
    EXPECT_EQ(documents->size(), 2u);
}

TEST(PlayerObject, RecordsOfEveryClassShareTheFields)
{
    // The record is allocated as a PlayerSetObject but used through a PlayerObject reference.
    // setDescription writes the field read back by descriptionText, and className still reports
    // the subclass.
    ns::Ref<PlayerObject> record = ns::alloc<PlayerSetObject>();
    record->setAssetName("第3集");
    record->setDescription("简介");
    record->setAssetYear(std::nullopt);
    EXPECT_EQ(record->assetName(), Text("第3集"));
    EXPECT_EQ(record->descriptionText(), Text("简介"));
    EXPECT_EQ(record->assetYear(), std::nullopt);
    EXPECT_EQ(record->className(), "PlayerSetObject");
}

} // namespace
