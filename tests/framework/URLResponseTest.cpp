/*
 * Checks the three response readers: the XML reader builds an ns::Value tree whose shape depends
 * on feed mode, the JSON reader parses a whole document, and the data reader keeps the raw bytes.
 * Each test allocates a response, passes bytes to processResponse with a null connection, then
 * reads rootObject() or data(). The tests expect success as std::nullopt and a refusal as a value.
 * They also expect a refusal to leave a null root, even when the same object read a good reply
 * just before.
 */
#include "foundation/Log.h"
#include "framework/URLDataResponse.h"
#include "framework/URLJSONResponse.h"
#include "framework/URLXMLResponse.h"
#include "support/BadInput.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The key under which the XML tree keeps an element's text. It is copied into a std::string so it
// can index a Value the same way the attribute names do.
const std::string kText(fw::URLXMLResponse::kEntityValueKey);

// Builds the reply body from the string's bytes by iterator range, so embedded NULs survive.
ns::Data responseBytes(const std::string& text)
{
    return ns::Data(text.begin(), text.end());
}

// A resolver reply with its addresses, and a detail reply with one source.
const char* const kResolverReply = R"(<?xml version="1.0" encoding="UTF-8"?>
<root version="2">
  <flvinfolist>
    <flvurl>http://127.0.0.1/a.flv</flvurl>
    <flvurl>http://127.0.0.1/b.flv</flvurl>
  </flvinfolist>
</root>)";
// A reply where playurl appears once, set against the two flvurl siblings above, so the two
// feed-mode shapes can be told apart.
const char* const kDetailReply =
    "<root><asset><playurls><playurl><url>http://127.0.0.1/page</url><resourcecode>sohu</resourcecode>"
    "</playurl></playurls></asset></root>";

// Parses in feed mode and records a failure unless processResponse answers nullopt. The root is
// returned by value, so it outlives the response object.
ns::Value feedTree(const char* document)
{
    auto response = ns::alloc<fw::URLXMLResponse>();
    response->setFeedMode(true);
    EXPECT_EQ(response->processResponse(nullptr, responseBytes(document)), std::nullopt);
    return response->rootObject();
}

// In feed mode the number of same-named siblings picks the shape. The two flvurl elements become
// an array of two dictionaries, each holding its text under kText. The single playurl becomes a
// dictionary. An attribute such as version is a plain text on its parent.
TEST(URLXMLResponse, FeedModeGivesSingleChildrenAsDictionariesAndRepeatedOnesAsLists)
{
    const ns::Value resolver = feedTree(kResolverReply);
    EXPECT_EQ(resolver["version"].asText(), "2");
    const ns::Value& urls = resolver["flvinfolist"]["flvurl"];
    ASSERT_TRUE(urls.isArray());
    ASSERT_EQ(urls.count(), 2u);
    EXPECT_EQ(urls[0][kText].asText(), "http://127.0.0.1/a.flv");
    EXPECT_EQ(urls[1][kText].asText(), "http://127.0.0.1/b.flv");

    const ns::Value detail = feedTree(kDetailReply);
    const ns::Value& source = detail["asset"]["playurls"]["playurl"];
    ASSERT_TRUE(source.isDictionary());
    EXPECT_EQ(source["url"][kText].asText(), "http://127.0.0.1/page");
    EXPECT_EQ(source["resourcecode"][kText].asText(), "sohu");
}

// Outside feed mode a child name always indexes a list, even for a single child, so each step of
// the path needs [0]. For example, playurl is an array of count 1.
TEST(URLXMLResponse, OutsideFeedModeEveryChildNameMapsToAList)
{
    auto response = ns::alloc<fw::URLXMLResponse>();
    ASSERT_FALSE(response->isFeedMode());
    ASSERT_EQ(response->processResponse(nullptr, responseBytes(kDetailReply)), std::nullopt);
    const ns::Value& root = response->rootObject();
    const ns::Value& playurl = root["asset"][0]["playurls"][0]["playurl"];
    ASSERT_TRUE(playurl.isArray());
    ASSERT_EQ(playurl.count(), 1u);
    EXPECT_EQ(playurl[0]["url"][0][kText].asText(), "http://127.0.0.1/page");

    // The same object reads a second reply, and the checks below see only the new tree.
    ASSERT_EQ(response->processResponse(nullptr, responseBytes(kResolverReply)), std::nullopt);
    // Attributes and texts stay texts; repeated children stay one list.
    EXPECT_EQ(response->rootObject()["version"].asText(), "2");
    EXPECT_EQ(response->rootObject()["flvinfolist"][0]["flvurl"].count(), 2u);
}

// Every bad body is fed to an object that has just read a good reply, in both modes. Success alone
// would not show that the old tree was dropped; a null root afterwards does.
TEST(URLXMLResponse, BadBodiesAreRefusedAndLeaveNoTree)
{
    const std::string whole = kResolverReply;
    struct Case {
        const char* what;
        std::string body;
    } const cases[] = {
        { "empty", "" },
        { "truncated", whole.substr(0, whole.size() / 2) },
        { "malformed", "<root><a></b></root>" },
        { "not XML", "{\"json\": true}" },
        { "two roots", "<a/><b/>" },
        { "nested too deeply", testing_support::nestedXML(100000) },
    };
    // Feed mode changes how the tree is built, so each refusal is checked under both settings.
    for (bool feedMode : { true, false }) {
        for (const auto& c : cases) {
            auto response = ns::alloc<fw::URLXMLResponse>();
            response->setFeedMode(feedMode);
            // A good reply first, so that a refusal must also clear what it left.
            ASSERT_EQ(response->processResponse(nullptr, responseBytes(kDetailReply)), std::nullopt);
            ns::LogCapture capture;
            EXPECT_TRUE(response->processResponse(nullptr, responseBytes(c.body)).has_value()) << c.what;
            EXPECT_TRUE(response->rootObject().isNull()) << c.what;
        }
    }
}

// One JSON response object serves every case, so the first refusal must also drop the good tree
// read above. The literal null is refused even though it is valid JSON, and so are a second value
// after the first and bytes that are not UTF-8.
TEST(URLJSONResponse, ReadsADocumentAndRefusesBadBodies)
{
    auto response = ns::alloc<fw::URLJSONResponse>();
    ASSERT_EQ(response->processResponse(nullptr, responseBytes(R"({"category":[{"categoryId":3,"count":12}]})")), std::nullopt);
    EXPECT_EQ(response->rootObject()["category"][0]["count"].asInteger(), 12);

    struct Case {
        const char* what;
        std::string body;
    } const cases[] = {
        { "empty", "" },
        { "truncated", R"({"category":[{"categoryId":3,)" },
        { "malformed", "{category: 1}" },
        { "trailing garbage", "{} {}" },
        { "null document", "null" },
        { "invalid UTF-8", "\"\xff\xfe\"" },
    };
    for (const auto& c : cases) {
        ns::LogCapture capture;
        EXPECT_TRUE(response->processResponse(nullptr, responseBytes(c.body)).has_value()) << c.what;
        EXPECT_TRUE(response->rootObject().isNull()) << c.what;
    }
}

// Empty and binary bodies must come back byte for byte. The third body passes an explicit length
// of 2, because a C string would stop at its leading NUL.
TEST(URLDataResponse, KeepsAnyBodyAsItCame)
{
    auto response = ns::alloc<fw::URLDataResponse>();
    for (const std::string& body : { std::string("http://127.0.0.1/link"), std::string(), std::string("\0\xff", 2) }) {
        EXPECT_EQ(response->processResponse(nullptr, responseBytes(body)), std::nullopt);
        EXPECT_EQ(response->data(), responseBytes(body));
    }
}

} // namespace
