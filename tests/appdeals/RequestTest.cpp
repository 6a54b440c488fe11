/*
 * Checks how a Request builds its HTTP request and collects reply bytes. A GET keeps its address
 * unchanged and has no headers or body. A POST appends a random query value and sends a form body
 * whose length is counted in UTF-8 bytes. A later set-up replaces an earlier one, and pushed bytes
 * join in arrival order while the base finish hook leaves the data source null. Each test makes
 * its own Request through ns::alloc and init, so no state carries over, and randomValueOf is the
 * shared check on a POST's address.
 */
#include "services/Request.h"

#include "foundation/Text.h"
#include "http/Headers.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <regex>
#include <set>
#include <string>

namespace {


// The random query value of a POST address, checked to be written as a signed 32-bit decimal.
std::int64_t randomValueOf(const std::string& url, const std::string& address)
{
    // Every regex metacharacter in the address is escaped with a backslash ($& in the replacement
    // is the whole match), so a dot in the host matches only a dot. The pattern then requires
    // exactly '?random=' followed by an optional minus and digits, anchored at both ends.
    const std::regex form(std::string("^") + std::regex_replace(address, std::regex(R"([.?*+^$()\[\]{}|\\])"), R"(\$&)")
        + R"(\?random=(-?[0-9]+)$)");
    std::smatch match;
    // EXPECT is used instead of ASSERT because gtest's ASSERT macros only work in functions
    // returning void. On a mismatch the match stays empty and the size check below returns 0.
    EXPECT_TRUE(std::regex_match(url, match, form)) << url;
    if (match.size() < 2)
        return 0;
    // The digits are read as 64-bit so a value outside the 32-bit range still parses and is then
    // reported by the two range checks below.
    const std::int64_t value = std::stoll(match[1].str());
    EXPECT_GE(value, std::numeric_limits<std::int32_t>::min()) << url;
    EXPECT_LE(value, std::numeric_limits<std::int32_t>::max()) << url;
    return value;
}

// A fresh Request holds no bytes, has built no URL request and has a null data source.
TEST(Request, StartsEmpty)
{
    auto request = ns::alloc<Request>()->init();
    ASSERT_NE(request, nullptr);
    EXPECT_TRUE(request->currentData().empty());
    EXPECT_FALSE(request->urlRequest().has_value());
    EXPECT_TRUE(request->dataSource().isNull());
}

TEST(Request, GetTakesTheAddressAsItStands)
{
    // A query string, a non-ASCII path with a space, and an already escaped space: the request
    // must neither escape nor decode any of them.
    const std::string addresses[] = {
        "http://127.0.0.1:8080/apps?page=1&size=20",
        "http://127.0.0.1:8080/搜索?q=星澜 视界",
        "http://127.0.0.1:8080/a%20b",
    };
    for (const std::string& address : addresses) {
        auto request = ns::alloc<Request>()->init();
        request->setGetRequest(address);
        ASSERT_TRUE(request->urlRequest().has_value());
        const http::URLRequest& url = *request->urlRequest();
        EXPECT_EQ(url.url, address);
        EXPECT_EQ(url.httpMethod, "GET");
        EXPECT_TRUE(url.headers.empty());
        EXPECT_TRUE(url.body.empty());
        // Every GET ignores local cache data and has a 20 second timeout.
        EXPECT_EQ(url.cachePolicy, http::URLRequestCachePolicy::ReloadIgnoringLocalCacheData);
        EXPECT_EQ(url.timeoutInterval, 20.0);
    }
}

TEST(Request, PostCountsTheBodyInUTF8Bytes)
{
    struct Case {
        std::string body;
        const char* contentLength;
    };
    // Content-Length counts bytes, not characters. The seven CJK characters take 3 bytes each,
    // giving 21. In the last case 'text=' is 5 bytes, four CJK characters are 12 and the emoji is
    // 4, again 21. The empty body still gets a header of "0".
    const Case cases[] = {
        { "", "0" },
        { "uid=7&text=hello", "16" },
        { "这个应用很好用", "21" }, // 7 characters, 21 bytes
        { "text=星澜视界😀", "21" }, // 5 + 12 + 4 bytes
    };
    const std::string address = "http://127.0.0.1:8080/forum/post.php";
    for (const Case& c : cases) {
        auto request = ns::alloc<Request>()->init();
        request->setPostRequest(address, c.body);
        ASSERT_TRUE(request->urlRequest().has_value());
        const http::URLRequest& url = *request->urlRequest();
        // Only the shape of the address is checked here, because the value itself is random.
        randomValueOf(url.url, address);
        EXPECT_EQ(url.httpMethod, "POST");
        EXPECT_EQ(http::headerValue(url.headers, "Content-Type"), "application/x-www-form-urlencoded");
        EXPECT_EQ(http::headerValue(url.headers, "Content-Length"), c.contentLength) << c.body;
        EXPECT_EQ(std::string(url.body.begin(), url.body.end()), c.body);
        EXPECT_EQ(url.cachePolicy, http::URLRequestCachePolicy::ReloadIgnoringLocalCacheData);
        EXPECT_EQ(url.timeoutInterval, 20.0);
    }
}

TEST(Request, EachPostGetsItsOwnSignedRandomValue)
{
    const std::string address = "http://127.0.0.1:8080/forum/post.php";
    std::set<std::int64_t> values;
    bool negative = false;
    bool positive = false;
    // With 64 posts, a set size of 64 means no two posts shared a value. Seeing both a negative
    // and a positive value shows the draw is not limited to one sign.
    constexpr int kPosts = 64;
    for (int i = 0; i < kPosts; ++i) {
        auto request = ns::alloc<Request>()->init();
        request->setPostRequest(address, "a=1");
        const std::int64_t value = randomValueOf(request->urlRequest()->url, address);
        values.insert(value);
        negative = negative || value < 0;
        positive = positive || value > 0;
    }
    EXPECT_EQ(values.size(), static_cast<std::size_t>(kPosts));
    EXPECT_TRUE(negative) << "the value covers the whole signed range";
    EXPECT_TRUE(positive);
}

TEST(Request, ASecondSetUpReplacesTheFirst)
{
    auto request = ns::alloc<Request>()->init();
    request->setPostRequest("http://127.0.0.1:8080/a", "x=1");
    // The GET set up after a POST must leave none of the POST's headers or body behind.
    request->setGetRequest("http://127.0.0.1:8080/b");
    ASSERT_TRUE(request->urlRequest().has_value());
    EXPECT_EQ(request->urlRequest()->url, "http://127.0.0.1:8080/b");
    EXPECT_EQ(request->urlRequest()->httpMethod, "GET");
    EXPECT_TRUE(request->urlRequest()->body.empty());
    EXPECT_TRUE(request->urlRequest()->headers.empty());
}

TEST(Request, ReceivedBytesAppendInArrivalOrderAndTheBaseHookParsesNothing)
{
    auto request = ns::alloc<Request>()->init();
    request->pushData(ns::Data { '[', '{' });
    // An empty push in the middle adds nothing and does not split the two halves.
    request->pushData(ns::Data {});
    request->pushData(ns::Data { '}', ']' });
    // The base requestFinish runs after all pushes and still leaves the data source null, so the
    // raw bytes are all that the base class keeps.
    request->requestFinish();
    EXPECT_EQ(std::string(request->currentData().begin(), request->currentData().end()), "[{}]");
    EXPECT_TRUE(request->dataSource().isNull());
}

} // namespace
