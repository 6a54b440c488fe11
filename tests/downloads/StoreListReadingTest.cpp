// Reading the replies of the store's category list, search keys and topic list, body by body.

#include "StoreTestSupport.h"

#include "foundation/PropertyList.h"
#include "models/CategoryObject.h"
#include "models/TopicObject.h"
#include "store/CategoryRequestHandler.h"
#include "store/SearchKeyRequestHandler.h"
#include "store/TopicListParser.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace store_list_reading_test {

using namespace store_tests;

// "<topicID> <title> <rank>" per topic of a list.
std::vector<std::string> topicLines(const ns::Value& list)
{
    std::vector<std::string> lines;
    for (const ns::Value& element : list.asArray()) {
        const auto topic = element.asObject<TopicObject>();
        // An element that is not a topic shows up as a marker line, so a stray element fails the
        // comparison instead of vanishing.
        lines.push_back(topic ? std::to_string(topic->topicID) + " " + topic->title + " " + std::to_string(topic->rank)
                              : "not a topic");
    }
    return lines;
}

ns::Value topicItem(const ns::Value& id, const ns::Value& isAds)
{
    // The title is "T" followed by the id's description, so topicItem(1, ...) gives "T1". IsAds is
    // left out when null, which gives the case of an unmarked topic.
    ns::Value item;
    item.set("TopicId", id);
    item.set("TopicTitle", "T" + id.description());
    if (!isAds.isNull())
        item.set("IsAds", isAds);
    return item;
}

TEST(TopicListReading, EachListRanksItsOwnTopicsAndUnmarkedOnesStayUnranked)
{
    // IsAds 1 puts a topic in the ad list, and so does 2. Ranks count from 1 in each list's own
    // order. A missing, textual or list-valued IsAds puts the topic in the ordinary list with rank
    // 0. An element that is not a map stops the walk, so topic 3 of the last case is never read.
    const struct {
        const char* name;
        ns::Array items;
        std::vector<std::string> advertised;
        std::vector<std::string> ordinary;
    } cases[] = {
        { "IsAds 1, 0, absent, 1, 0",
            { topicItem(1, 1), topicItem(2, 0), topicItem(3, ns::Value()), topicItem(4, 1), topicItem(5, 0) },
            { "1 T1 1", "4 T4 2" }, { "2 T2 1", "3 T3 0", "5 T5 2" } },
        { "a text or a list is not a number", { topicItem(1, "1"), topicItem(2, ns::Array {}), topicItem(3, 2) },
            { "3 T3 1" }, { "1 T1 0", "2 T2 0" } },
        { "an element that is not a map ends the walk", { topicItem(1, 0), ns::Value("x"), topicItem(3, 1) }, {},
            { "1 T1 1" } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The items are wrapped as the reply's list and packed as the body the parser reads.
        const ns::Value lists = TopicListParser::getTopicListDic(packed(wrappedList(c.items)));
        EXPECT_EQ(topicLines(lists[TopicListParser::kAdKey]), c.advertised);
        EXPECT_EQ(topicLines(lists[TopicListParser::kListKey]), c.ordinary);
    }
}

TEST(TopicListReading, FieldsAreReadByKind)
{
    // Values of the wrong kind test the reading: AppCount as a decimal text, Desc as a number, and
    // a TopicId too large for 32 bits.
    ns::Value item;
    item.set("TopicTitle", "开学必备");
    item.set("AppCount", "12");
    item.set("IconUrl", "http://127.0.0.1/banner.png");
    item.set("SmallIconUrl", "http://127.0.0.1/icon.png");
    item.set("Desc", 7);
    item.set("TopicId", 99999999999);
    item.set("UrlPad", "pad");
    item.set("UrlPhone", "phone");
    item.set("CreateTime", "2013-09-01");
    const ns::Value lists = TopicListParser::getTopicListDic(packed(wrappedList({ item })));
    ASSERT_EQ(lists[TopicListParser::kListKey].count(), 1u);
    const auto topic = lists[TopicListParser::kListKey][0].asObject<TopicObject>();
    ASSERT_TRUE(topic);
    EXPECT_EQ(topic->title, "开学必备");
    EXPECT_EQ(topic->appCount, 12u) << "a decimal text";
    // IconUrl fills adImgUrl and SmallIconUrl fills iconUrl, not the fields of the same name.
    EXPECT_EQ(topic->adImgUrl, "http://127.0.0.1/banner.png");
    EXPECT_EQ(topic->iconUrl, "http://127.0.0.1/icon.png");
    EXPECT_EQ(topic->descriptionText, "") << "a number where a text belongs";
    // 99999999999 does not fit in 32 bits and reads as the largest signed 32-bit value.
    EXPECT_EQ(topic->topicID, 2147483647u) << "read as a signed 32-bit value";
    EXPECT_EQ(topic->urlPad, "pad");
    EXPECT_EQ(topic->urlPhone, "phone");
    EXPECT_EQ(topic->createTime, "2013-09-01");
}

TEST(TopicListReading, OnlyAMapIsATopicList)
{
    ns::Value other;
    other.set("other", 1);
    // A map without _items gives two empty lists. No body, an array at the top or HTML gives null.
    const ns::Value empty = TopicListParser::getTopicListDic(packed(other));
    const ns::Value twoEmptyLists(
        ns::Dictionary { { TopicListParser::kListKey, ns::Array {} }, { TopicListParser::kAdKey, ns::Array {} } });
    EXPECT_EQ(empty, twoEmptyLists)
        << "a map without _items gives two empty lists";
    EXPECT_TRUE(TopicListParser::getTopicListDic(ns::Data {}).isNull());
    EXPECT_TRUE(TopicListParser::getTopicListDic(packed(ns::Array { wrappedList({}) })).isNull());
    EXPECT_TRUE(TopicListParser::getTopicListDic(bytesOf("<html>busy</html>")).isNull());
}

// "<cid> <name> <count> <icon>" per category, or nothing when the body is no category list.
std::optional<std::vector<std::string>> categoryLines(const ns::Data& body)
{
    // No list means the body had no dictionary at the top; a dictionary without a usable category
    // list gives an empty list instead.
    const std::optional<ns::Array> list = CategoryRequestHandler::categoryList(body);
    if (!list)
        return std::nullopt;
    std::vector<std::string> lines;
    for (const ns::Value& element : *list) {
        const auto category = element.asObject<CategoryObject>();
        lines.push_back(category ? std::to_string(category->cid) + " " + category->name + " "
                    + std::to_string(category->count) + " " + category->icon
                                 : "not a category");
    }
    return lines;
}

ns::Data plist(const ns::Value& value, ns::PropertyList::Format format = ns::PropertyList::Format::Xml)
{
    // A write failure gives an empty body, which reads as no list and so shows up as a mismatch.
    return ns::PropertyList::write(value, format).value_or(ns::Data {});
}

TEST(CategoryListReading, APropertyListDictionaryGivesItsCategories)
{
    ns::Value first;
    first.set("id", 6000);
    first.set("name", "商务");
    first.set("icon", "i0");
    first.set("appcount", 120);
    ns::Value second;
    // The id given as text is still read. The count "-5000000000" is read as the smallest signed
    // 32-bit value, and the missing icon leaves an empty text, so that line ends in a space.
    second.set("id", "6002");
    second.set("name", "工具");
    second.set("appcount", "-5000000000");
    ns::Value reply;
    reply.set("category", ns::Array { first, "not a dictionary", second });
    ns::Value other;
    other.set("other", 1);
    ns::Value notAList;
    notAList.set("category", "6000");

    // The element that is not a dictionary is skipped without ending the list, so the second
    // category still appears. A missing key or a non-list category gives an empty list; an array
    // at the top, no body or HTML gives none.
    const struct {
        const char* name;
        ns::Data body;
        std::optional<std::vector<std::string>> lines;
    } cases[] = {
        { "XML", plist(reply), std::vector<std::string> { "6000 商务 120 i0", "6002 工具 -2147483648 " } },
        { "binary", plist(reply, ns::PropertyList::Format::Binary),
            std::vector<std::string> { "6000 商务 120 i0", "6002 工具 -2147483648 " } },
        { "no category key", plist(other), std::vector<std::string> {} },
        { "a category that is no list", plist(notAList), std::vector<std::string> {} },
        { "an array at the top", plist(ns::Array { first }), std::nullopt },
        { "no body", ns::Data {}, std::nullopt },
        { "an HTML page", bytesOf("<html><body>busy</body></html>"), std::nullopt },
    };
    for (const auto& c : cases)
        EXPECT_EQ(categoryLines(c.body), c.lines) << c.name;
}

TEST(SearchKeyReading, TheTextIsSplitOnEverySemicolonUnlessItIsBlank)
{
    // Splitting keeps everything around each semicolon, so a trailing ";" adds an empty key and
    // spaces stay in the keys. A lone ";" gives two empty keys. An empty body, a body of spaces
    // and the last two escaped bodies all give no keys.
    const struct {
        std::string body;
        std::vector<std::string> keys;
    } cases[] = {
        { "微信;地图;", { "微信", "地图", "" } },
        { "one", { "one" } },
        { " a ; b", { " a ", " b" } },
        { ";", { "", "" } },
        { "", {} },
        { "   ", {} },
        { " \t \xE3\x80\x80", {} },
        { "\xFF\xFEkey", {} },
    };
    for (const auto& c : cases) {
        ns::Array expected;
        for (const std::string& key : c.keys)
            expected.emplace_back(key);
        EXPECT_EQ(SearchKeyRequestHandler::searchKeys(bytesOf(c.body)), expected) << "\"" << c.body << "\"";
    }
}

} // namespace store_list_reading_test
