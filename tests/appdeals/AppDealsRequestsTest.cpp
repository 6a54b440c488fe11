// The app-deals service's request builders: what each one sends, how it may use the URL cache, and how it
// tells its reply apart; the genre list of each catalogue page; and the reader of a reply's list.

#include "device/Settings.h"
#include "foundation/Digest.h"
#include "framework/URLDataResponse.h"
#include "framework/URLJSONResponse.h"
#include "framework/URLRequest.h"
#include "framework/URLRequestDelegate.h"
#include "services/AppDealsRequests.h"
#include "support/MainLoopFixture.h"

#include <gtest/gtest.h>

namespace {

// The base is written into Settings under AppDealsServiceAddress, and every expected URL below
// starts with it.
constexpr const char* kBase = "http://127.0.0.1:8460";

class AppDealsRequestsTest : public testing_support::MainLoopFixture {
protected:
    AppDealsRequestsTest() { device::Settings::shared().setValue("AppDealsServiceAddress", ns::Value(std::string(kBase))); }
    ns::Ref<fw::URLRequestDelegate> m_delegate = std::make_shared<fw::URLRequestDelegate>();
};

// Copies the body bytes into a string so that form bodies can be compared as text.
std::string bodyOf(const fw::URLRequest& request)
{
    return std::string(request.httpBody().begin(), request.httpBody().end());
}

TEST_F(AppDealsRequestsTest, EachRequestIsBuiltAsTheServiceExpects)
{
    struct Case {
        const char* what;
        ns::Ref<fw::URLRequest> request;
        const char* method;
        std::string url;
        const char* body;
        const char* tag;
    };
    // The udid "A B&c=1" is percent-encoded as "A%20B%26c%3D1" (space, ampersand and equals
    // escaped), and the unfollow id gets the same treatment inside the form body. Each request
    // also carries a tag that tagOf reads back to tell the replies apart.
    const Case cases[] = {
        { "follows", AppDealsRequests::followsRead("A B&c=1", m_delegate), "GET", std::string(kBase) + "/free/follows?udid=A%20B%26c%3D1",
            "", "appfavoriteselect" },
        { "unfollow", AppDealsRequests::unfollowPost("77&edit=x", "U-1", m_delegate), "POST", std::string(kBase) + "/free/follows",
            "application_id=77%26edit%3Dx&udid=U-1&edit=delete", "appfavoriteedit" },
        { "download", AppDealsRequests::downloadPost("284882215", m_delegate), "POST", std::string(kBase) + "/free/downloads",
            "application_id=284882215", "appdownload" },
        { "notice", AppDealsRequests::noticePost("U-1", "follow", "no", m_delegate), "POST", std::string(kBase) + "/free/users/notice",
            "udid=U-1&type=follow&value=no", "appnotice" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fw::URLRequest& request = *c.request;
        EXPECT_EQ(request.httpMethod(), c.method);
        EXPECT_EQ(request.urlPath(), c.url);
        EXPECT_EQ(bodyOf(request), c.body);
        EXPECT_EQ(AppDealsRequests::tagOf(c.request), c.tag);
        EXPECT_TRUE(request.hasDelegate(m_delegate));
        // None of these four requests uses the URL cache, and none expires.
        EXPECT_EQ(request.cachePolicy(), fw::kURLRequestCachePolicyNone);
        EXPECT_EQ(request.cacheExpirationAge(), fw::kURLCacheNeverExpires);
        EXPECT_FALSE(request.isLoading());
        // POSTs send form-encoded UTF-8 and read their reply as raw data, while the GET reads its
        // reply as JSON.
        if (std::string(c.method) == "POST") {
            EXPECT_EQ(request.contentType(), "application/x-www-form-urlencoded;charset=utf-8");
            ASSERT_TRUE(request.headers().contains("Accept-Charset"));
            EXPECT_EQ(request.headers().at("Accept-Charset"), "utf-8");
            EXPECT_EQ(request.charsetForMultipart(), fw::URLRequest::kUTF8StringEncoding);
            EXPECT_TRUE(std::dynamic_pointer_cast<fw::URLDataResponse>(request.response()));
        } else {
            EXPECT_TRUE(std::dynamic_pointer_cast<fw::URLJSONResponse>(request.response()));
        }
    }
}

TEST_F(AppDealsRequestsTest, EachPageReadsItsGenreListCachedUnderTheDigestOfItsAddress)
{
    // Page 2 maps to sales and pages 3 and 4 map to free; every other page, including 0, -1 and 7,
    // falls back to limited.
    const std::pair<std::int32_t, const char*> pages[] = { { 1, "/free/categories/limited" }, { 2, "/free/categories/sales" },
        { 3, "/free/categories/free" }, { 4, "/free/categories/free" }, { 7, "/free/categories/limited" },
        { 0, "/free/categories/limited" }, { -1, "/free/categories/limited" } };
    for (const auto& [page, path] : pages) {
        SCOPED_TRACE(page);
        EXPECT_EQ(AppDealsRequests::categoryPath(page), path);
        const auto request = AppDealsRequests::categoriesRead(page, m_delegate);
        const std::string address = std::string(kBase) + path;
        EXPECT_EQ(request->urlPath(), address);
        EXPECT_EQ(request->httpMethod(), "GET");
        // The cache key is the 32-character MD5 hex of the full address. The network cache policy
        // is used with a 86400-second (one-day) age, and no tag is set.
        EXPECT_EQ(request->cacheKey(), ns::md5Hex(address));
        EXPECT_EQ(request->cacheKey().size(), 32u);
        EXPECT_EQ(request->cachePolicy(), fw::kURLRequestCachePolicyNetwork);
        EXPECT_EQ(request->cacheExpirationAge(), 86400);
        EXPECT_TRUE(AppDealsRequests::tagOf(request).empty());
    }
}

// Only dictionaries inside an array stored directly under the key at the top level are returned. A
// non-array value, a missing key, a top-level array or a bare string all give an empty list.
TEST_F(AppDealsRequestsTest, AReplyListKeepsOnlyTheObjectsOfAnArrayUnderTheKey)
{
    const struct {
        const char* body;
        std::size_t entries;
    } cases[] = {
        { R"({"category":[{"categoryId":1},{"categoryId":"2"}]})", 2 },
        { R"({"category":[{"categoryId":1},3,"x",null,[],{"count":0}]})", 2 },
        { R"({"category":{"categoryId":1}})", 0 },
        { R"({"other":[{"categoryId":1}]})", 0 },
        { R"([{"category":[{"categoryId":1}]}])", 0 },
        { R"("category")", 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        const auto request = AppDealsRequests::categoriesRead(1, m_delegate);
        const std::string body = c.body;
        // Each body goes through the request's own response object first, since listInReply reads
        // the reply from the request.
        ASSERT_FALSE(request->response()->processResponse(request, ns::Data(body.begin(), body.end())));
        const auto list = AppDealsRequests::listInReply(request, "category");
        EXPECT_EQ(list.size(), c.entries);
        for (const auto& entry : list)
            EXPECT_TRUE(entry.isDictionary());
    }
    // A null request gives an empty list rather than failing.
    EXPECT_TRUE(AppDealsRequests::listInReply(nullptr, "category").empty());
}

} // namespace
