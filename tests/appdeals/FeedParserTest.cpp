/*
 * Tests the two JSON feed parsers, the top app list and the topic list, on how each element's keys
 * map to fields. Covered are missing or null keys, numbers given as numbers or as texts, values
 * out of 32-bit range, and elements that are not objects. The apps helper turns a body into bytes,
 * runs the app parser and unwraps each element as an AppObject, flagging any that is not. A final
 * table checks that bodies which are no list give both parsers an empty result.
 */
#include "services/AppObject.h"
#include "services/AppTopListJsonParser.h"
#include "services/Topic.h"
#include "services/TopicJsonParser.h"

#include "foundation/Log.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

namespace {


// Copies the text's bytes unchanged, so invalid UTF-8 and embedded NUL bytes reach the parser as
// given.
ns::Data bytes(const std::string& text)
{
    return ns::Data(text.begin(), text.end());
}

// A non-app element is flagged but still kept, so the size checks that follow count it.
std::vector<ns::Ref<AppObject>> apps(const std::string& body)
{
    std::vector<ns::Ref<AppObject>> out;
    for (const ns::Value& v : AppTopListJsonParser::getTopAppObjArray(bytes(body))) {
        auto app = v.asObject<AppObject>();
        EXPECT_NE(app, nullptr);
        out.push_back(app);
    }
    return out;
}

TEST(AppTopListJsonParser, ReadsEveryFieldOfAnElement)
{
    // Every app key appears once; Rank is absent from the body, so it stays 0.
    const auto list = apps(R"([{"ID":452186370,"Cv":"2.1.0","Bi":"http://127.0.0.1/b.png","Si":"http://127.0.0.1/s.png",
        "Pr":0.99,"Ti":"Tom &amp; Jerry","Cr":4.5,"Sz":"12.3 MB","Cn":"游戏","Op":1.99,"Ud":"2013-05-01",
        "Dc":12000,"Dl":"http://127.0.0.1/app/452186370"}])");
    ASSERT_EQ(list.size(), 1u);
    const AppObject& app = *list[0];
    EXPECT_EQ(app.AppID, 452186370);
    EXPECT_EQ(app.CurrentVersion, "2.1.0");
    EXPECT_EQ(app.IconLink, "http://127.0.0.1/b.png");
    EXPECT_EQ(app.smallIconUrl, "http://127.0.0.1/s.png");
    EXPECT_DOUBLE_EQ(app.Price, 0.99);
    EXPECT_EQ(app.Title, "Tom &amp; Jerry") << "texts are taken as they stand";
    EXPECT_DOUBLE_EQ(app.CurrentVersionRateStar, 4.5);
    EXPECT_EQ(app.Size, "12.3 MB");
    EXPECT_EQ(app.CategoryName, "游戏");
    EXPECT_DOUBLE_EQ(app.OldPrice, 1.99);
    EXPECT_EQ(app.UpdateDate, "2013-05-01");
    EXPECT_EQ(app.DownloadCount, 12000);
    EXPECT_EQ(app.Rank, 0);
    EXPECT_EQ(app.AppLink, "http://127.0.0.1/app/452186370");
}

TEST(AppTopListJsonParser, MissingKeysGiveZeroOrUnset)
{
    // A null "Op" reads like a missing one: the old price is 0.
    const auto list = apps(R"([{"ID":7}, {"ID":8, "Dl":"", "Op":null}])");
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0]->OldPrice, 0.0);
    EXPECT_EQ(list[0]->AppLink, std::nullopt);
    EXPECT_EQ(list[0]->Title, std::nullopt);
    EXPECT_EQ(list[0]->DownloadCount, 0);
    // An empty download address is kept as empty, apart from a missing one.
    EXPECT_EQ(list[1]->AppLink, std::optional<std::string>(""));
    EXPECT_EQ(list[1]->OldPrice, 0.0);
}

// Texts are read as leading numbers: " 42abc" gives 42, true gives 1, 12.9 is cut to 12, and
// arrays or objects give 0. A value above INT32_MAX, such as 4294967297 or "99999999999", clamps
// to INT32_MAX.
TEST(AppTopListJsonParser, NumbersReadAlikeFromNumbersAndNumericTexts)
{
    struct Case {
        const char* element;
        std::int32_t id;
        double price;
        std::int32_t downloads;
    };
    const Case cases[] = {
        { R"({"ID":452186370,"Pr":1.99,"Dc":15})", 452186370, 1.99, 15 },
        { R"({"ID":"452186370","Pr":"1.99","Dc":"15"})", 452186370, 1.99, 15 },
        { R"({"ID":" 42abc","Pr":"2","Dc":true})", 42, 2.0, 1 },
        { R"({"ID":-3,"Pr":-0.5,"Dc":"-9"})", -3, -0.5, -9 },
        // Beyond 32 bits the id clamps rather than wrapping into another app's id.
        { R"({"ID":4294967297,"Pr":0,"Dc":"99999999999"})", INT32_MAX, 0.0, INT32_MAX },
        { R"({"ID":12.9,"Pr":[1],"Dc":{"n":1}})", 12, 0.0, 0 },
    };
    for (const Case& c : cases) {
        const auto list = apps(std::string("[") + c.element + "]");
        ASSERT_EQ(list.size(), 1u) << c.element;
        EXPECT_EQ(list[0]->AppID, c.id) << c.element;
        EXPECT_DOUBLE_EQ(list[0]->Price, c.price) << c.element;
        EXPECT_EQ(list[0]->DownloadCount, c.downloads) << c.element;
    }
}

TEST(AppTopListJsonParser, KeepsTheBodysOrderAndPassesOverNonObjects)
{
    // Only the top level is read: the array holding {"ID":99} is passed over and not flattened, so
    // ids 3, 1 and 2 remain in body order.
    const auto list = apps(R"([{"ID":3}, 17, "x", null, [{"ID":99}], {"ID":1}, {"ID":2}])");
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0]->AppID, 3);
    EXPECT_EQ(list[1]->AppID, 1);
    EXPECT_EQ(list[2]->AppID, 2);
}

TEST(AppTopListJsonParser, TextFieldsOfOtherKindsAreReadSafely)
{
    // A number is kept as its text (2.5 gives "2.5"), while an array, an object or null leave the
    // field unset.
    const auto list = apps(R"([{"Cv":2.5,"Ti":["a"],"Sz":{"v":1},"Cn":null,"Ud":20130501}])");
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0]->CurrentVersion, "2.5");
    EXPECT_EQ(list[0]->Title, std::nullopt);
    EXPECT_EQ(list[0]->Size, std::nullopt);
    EXPECT_EQ(list[0]->CategoryName, std::nullopt);
    EXPECT_EQ(list[0]->UpdateDate, "20130501");
}

// Bodies that are no app list: each gives an empty list, never a crash.
TEST(FeedParsers, BodiesThatAreNoListGiveAnEmptyList)
{
    // One hundred thousand nested brackets, open or closed, must give an empty result. The 18-byte
    // case is a valid list followed by a NUL byte and garbage, and the whole body is refused.
    const std::string deep(100000, '[');
    const std::string cases[] = {
        "",
        "   ",
        "[",
        R"([{"ID":1,"Ti":"trunc)",
        R"([{"ID":1},{"ID":2})",
        "not json",
        "<html>404</html>",
        R"({"ID":1,"Ti":"an object, not a list"})",
        "[1, 2, 3]",
        "null",
        "\"text\"",
        std::string("[{\"Ti\":\"\xff\xfe\"}]"),
        std::string("[{\"ID\":1}]\0garbage", 18),
        deep,
        deep + std::string(100000, ']'),
    };
    for (const std::string& body : cases) {
        ns::LogCapture quiet;
        // Only the first 40 bytes name a failing case, which keeps the deep bodies out of the
        // failure message.
        EXPECT_TRUE(AppTopListJsonParser::getTopAppObjArray(bytes(body)).empty()) << body.substr(0, 40);
        EXPECT_TRUE(TopicJsonParser::getTopicList(bytes(body)).empty()) << body.substr(0, 40);
    }
}

TEST(TopicJsonParser, ReadsEveryFieldAndDefaultsMissingOnes)
{
    // Numeric texts such as "2", "452186370" and "12" read as numbers; the key "Sequnece" is
    // spelled as the parser expects.
    const std::string body = R"([
        {"ID":5,"Device":"2","Name":"限时免费","Type":1,"TypeName":"专题","TagOrAppID":"452186370",
         "Sequnece":3,"ImageLink":"http://127.0.0.1/t.png","Content":"每日精选","AppNumber":"12","Index":0},
        {"ID":"6","Name":""}
    ])";
    const ns::Array list = TopicJsonParser::getTopicList(bytes(body));
    ASSERT_EQ(list.size(), 2u);
    const auto first = list[0].asObject<Topic>();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->ID, 5);
    EXPECT_EQ(first->Device, 2);
    EXPECT_EQ(first->Name, "限时免费");
    EXPECT_EQ(first->Type, 1);
    EXPECT_EQ(first->TypeName, "专题");
    EXPECT_EQ(first->TagOrAppID, 452186370);
    EXPECT_EQ(first->Sequnece, 3);
    EXPECT_EQ(first->ImageLink, "http://127.0.0.1/t.png");
    EXPECT_EQ(first->Content, "每日精选");
    EXPECT_EQ(first->AppNumber, 12);
    EXPECT_EQ(first->Index, 0);

    const auto second = list[1].asObject<Topic>();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->ID, 6);
    // An empty Name is kept as empty text, while missing texts are unset and a missing AppNumber
    // is 0.
    EXPECT_EQ(second->Name, std::optional<std::string>(""));
    EXPECT_EQ(second->TypeName, std::nullopt);
    EXPECT_EQ(second->Content, std::nullopt);
    EXPECT_EQ(second->AppNumber, 0);
}

} // namespace
