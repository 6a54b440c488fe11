// Reading the detail and resolver replies as the framework's XML response gives them in feed mode: the
// shapes the services send, and bad input (truncated, empty, HTML, missing lists) read as nothing.

#include "catalogue/PlayerDetailReplies.h"
#include "foundation/Value.h"
#include "framework/URLXMLResponse.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using Text = std::optional<std::string>;

// The tree form of the body (null when the response refuses it).
ns::Value feedTree(const std::string& body)
{
    // Feed mode makes the response build the tree that the reply readers take. The request
    // argument is null because there is no real request.
    auto response = ns::alloc<fw::URLXMLResponse>();
    response->setFeedMode(true);
    response->processResponse(nullptr, ns::Data(body.begin(), body.end()));
    return response->rootObject();
}

std::string detailReply(const std::string& playurls)
{
    // These helpers build bodies the way the services shape them: url comes before resourcecode in
    // each playurl element.
    return "<?xml version=\"1.0\"?><detail><asset><playurls>" + playurls + "</playurls></asset></detail>";
}

std::string playurl(const std::string& code, const std::string& url)
{
    return "<playurl><url>" + url + "</url><resourcecode>" + code + "</resourcecode></playurl>";
}

std::string resolverReply(const std::string& urls)
{
    return "<?xml version=\"1.0\"?><video><flvinfolist>" + urls + "</flvinfolist></video>";
}

// A single playurl gives singleSource with its page, and sources stays empty. Several give an
// ordered list of code and page pairs. A later page for the same code replaces the earlier one but
// keeps the earlier position, so the first code stays first. An element with an empty url removes
// its code from the list altogether, and an element with an empty or missing code is skipped.
TEST(PlayerDetailReplies, DetailReplyShapes)
{
    struct Case {
        const char* what;
        std::string body;
        bool singleSource;
        Text singlePage;
        PlayerSourcePages sources;
    };
    const Case cases[] = {
        { "one source: its page alone", detailReply(playurl("sohu", "http://a/p?x=1&amp;y=2")), true, "http://a/p?x=1&y=2", {} },
        { "one source without a page", detailReply("<playurl><url/><resourcecode>sohu</resourcecode></playurl>"), true,
            std::nullopt, {} },
        { "several sources in document order", detailReply(playurl("youku", "http://y") + playurl("qqlive", "http://q")), false,
            std::nullopt, { { "youku", "http://y" }, { "qqlive", "http://q" } } },
        { "a later page of the same code replaces the earlier",
            detailReply(playurl("sohu", "http://s1") + playurl("letv", "http://l") + playurl("sohu", "http://s2")), false,
            std::nullopt, { { "sohu", "http://s2" }, { "letv", "http://l" } } },
        { "an element without a page drops its code",
            detailReply(playurl("sohu", "http://s") + playurl("letv", "http://l") + "<playurl><url></url><resourcecode>sohu</resourcecode></playurl>"),
            false, std::nullopt, { { "letv", "http://l" } } },
        { "an element without a code is left out",
            detailReply(playurl("", "http://nocode") + playurl("letv", "http://l") + "<playurl><url>http://x</url></playurl>"), false,
            std::nullopt, { { "letv", "http://l" } } },
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        const auto reply = readPlayerDetailReply(feedTree(test.body));
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->singleSource, test.singleSource);
        EXPECT_EQ(reply->singlePage, test.singlePage);
        EXPECT_EQ(reply->sources, test.sources);
    }
}

// Each of these bodies lacks a structure the reader needs: the asset, the playurls list, or a
// playurl holding a url element. The reader returns nothing rather than a partial reply.
TEST(PlayerDetailReplies, DetailRepliesWithoutTheirElementsReadAsNothing)
{
    const std::pair<const char*, std::string> cases[] = {
        { "empty body", "" },
        { "truncated", detailReply(playurl("sohu", "http://s")).substr(0, 60) },
        { "an HTML page", "<html><head><title>404</title></head><body><p>Not found</p></body></html>" },
        { "no asset", "<detail><other/></detail>" },
        { "asset without playurls", "<detail><asset><name>x</name></asset></detail>" },
        { "playurls without playurl", detailReply("") },
        { "playurl as text", detailReply("<playurl>http://s</playurl>") },
        { "one playurl without url", detailReply("<playurl><resourcecode>sohu</resourcecode></playurl>") },
        { "a resolver reply", resolverReply("<flvurl>http://v</flvurl>") },
    };
    for (const auto& [what, body] : cases) {
        SCOPED_TRACE(what);
        EXPECT_FALSE(readPlayerDetailReply(feedTree(body)));
    }
    // A plain text value, as opposed to a tree, is also read as nothing.
    EXPECT_FALSE(readPlayerDetailReply(ns::Value("text")));
}

// One flvurl gives Single with its unescaped address. Several give Segments, leaving out empty and
// whitespace-only entries. A list with no flvurl gives NoAddress. A reply counts as playable only
// if it holds an address or at least one segment.
TEST(PlayerDetailReplies, ResolverReplyShapes)
{
    using Shape = PlayerResolverReply::Shape;
    struct Case {
        const char* what;
        std::string body;
        Shape shape;
        Text address;
        std::vector<std::string> segments;
        bool playable;
    };
    const Case cases[] = {
        { "one address", resolverReply("<flvurl>http://v/film.mp4?k=1&amp;t=2</flvurl>"), Shape::Single, "http://v/film.mp4?k=1&t=2", {},
            true },
        { "one empty address", resolverReply("<flvurl></flvurl>"), Shape::Single, std::nullopt, {}, false },
        { "three segments", resolverReply("<flvurl>http://v/1</flvurl><flvurl>http://v/2</flvurl><flvurl>http://v/3</flvurl>"),
            Shape::Segments, std::nullopt, { "http://v/1", "http://v/2", "http://v/3" }, true },
        { "three segments, one empty", resolverReply("<flvurl>http://v/1</flvurl><flvurl/><flvurl>http://v/3</flvurl>"),
            Shape::Segments, std::nullopt, { "http://v/1", "http://v/3" }, true },
        { "segments all empty", resolverReply("<flvurl/><flvurl>  </flvurl>"), Shape::Segments, std::nullopt, {}, false },
        { "a list without flvurl", resolverReply("<other>http://v</other>"), Shape::NoAddress, std::nullopt, {}, false },
        { "the list's own text is no address", "<video><flvinfolist>http://v</flvinfolist></video>", Shape::NoAddress, std::nullopt,
            {}, false },
        { "flvurl as an attribute-only element", resolverReply("<flvurl kind=\"x\"/>"), Shape::Single, std::nullopt, {}, false },
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        const auto reply = readPlayerResolverReply(feedTree(test.body));
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->shape, test.shape);
        EXPECT_EQ(reply->address, test.address);
        EXPECT_EQ(reply->segments, test.segments);
        EXPECT_EQ(reply->isPlayable(), test.playable);
    }
}

// A missing flvinfolist gives no reply at all. By contrast, a list present without flvurl gives a
// reply of shape NoAddress.
TEST(PlayerDetailReplies, ResolverRepliesWithoutTheirListReadAsNothing)
{
    const std::pair<const char*, std::string> cases[] = {
        { "empty body", "" },
        { "truncated", resolverReply("<flvurl>http://v/1</flvurl>").substr(0, 50) },
        { "an HTML page", "<html><body>Server error</body></html>" },
        { "no list", "<video><flvurl>http://v</flvurl></video>" },
        { "a detail reply", detailReply(playurl("sohu", "http://s")) },
    };
    for (const auto& [what, body] : cases) {
        SCOPED_TRACE(what);
        EXPECT_FALSE(readPlayerResolverReply(feedTree(body)));
    }
}

} // namespace
