// How a URL request uses the URL cache: which replies answer inside send(), which go to the network,
// which replies are stored.

#include "FrameworkFixture.h"
#include "RecordingDelegates.h"

#include "framework/URLCache.h"
#include "foundation/Log.h"
#include "framework/URLDataResponse.h"
#include "framework/URLJSONResponse.h"
#include "framework/URLRequest.h"
#include "framework/URLRequestQueue.h"
#include "support/HTTPTestServer.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using framework_tests::FrameworkFixture;
using framework_tests::RecordingRequestDelegate;
using testing_support::HTTPTestServer;

// Copies the characters of the text into bytes, with no terminator.
ns::Data requestBytes(const std::string& text)
{
    return ns::Data(text.begin(), text.end());
}

// Every request from this fixture asks the same server path, which always replies "from the
// network". A body read from the cache is therefore told apart from one read from the network by
// its text.
class URLRequestCacheTest : public FrameworkFixture {
protected:
    URLRequestCacheTest()
    {
        m_server.get("/reply", [](const HTTPTestServer::Request&) {
            HTTPTestServer::Reply reply;
            reply.body = "from the network";
            return reply;
        });
    }

    // A request for the server's reply with a data response, the recorder as its delegate.
    ns::Ref<fw::URLRequest> makeRequest(fw::URLRequestCachePolicy policy, double age)
    {
        // The fixture's single recording delegate hears every request made here, so tests clear
        // its events before they check them.
        auto request = fw::URLRequest::requestWithURL(m_server.url("/reply"), m_delegate);
        request->setCachePolicy(policy);
        request->setCacheExpirationAge(age);
        request->setResponse(ns::alloc<fw::URLDataResponse>());
        return request;
    }

    std::string body(const ns::Ref<fw::URLRequest>& request)
    {
        // The static cast relies on makeRequest having set a URLDataResponse.
        const auto& data = std::static_pointer_cast<fw::URLDataResponse>(request->response())->data();
        return std::string(data.begin(), data.end());
    }

    std::optional<std::string> stored(const std::string& key)
    {
        // Reading with kURLCacheNeverExpires finds an entry of any age. The helper gives nullopt
        // when nothing is stored under the key.
        auto data = fw::URLCache::sharedCache().dataForKey(key, fw::kURLCacheNeverExpires);
        if (!data)
            return std::nullopt;
        return std::string(data->begin(), data->end());
    }

    HTTPTestServer m_server;
    ns::Ref<RecordingRequestDelegate> m_delegate = ns::alloc<RecordingRequestDelegate>();
};

TEST_F(URLRequestCacheTest, PolicyAndAgeDecideBetweenTheCacheAndTheNetwork)
{
    struct Case {
        const char* what;
        fw::URLRequestCachePolicy policy;
        double age;
        // How far the clock is moved after the cached reply is stored, which sets that reply's age
        // at send time.
        double storedSecondsAgo;
        bool fromCache;
        // Trace: with an age of 3600, a reply stored 3599 seconds ago is served, and one stored
        // 3600 seconds ago is not. A reply as old as the age counts as expired.
        const char* storedAfter; // what the cache holds for the key afterwards
    } const cases[] = {
        { "fresh reply, default policy", fw::kURLRequestCachePolicyDefault, 3600, 3599, true, "from the cache" },
        { "reply as old as the age", fw::kURLRequestCachePolicyDefault, 3600, 3600, false, "from the network" },
        { "stale reply", fw::kURLRequestCachePolicyDefault, 3600, 86400, false, "from the network" },
        { "never expires, very old reply", fw::kURLRequestCachePolicyDefault, fw::kURLCacheNeverExpires, 1e8, true,
            "from the cache" },
        { "disk only", fw::kURLRequestCachePolicyDisk, 60, 1, true, "from the cache" },
        { "policy 0 never reads nor writes", fw::kURLRequestCachePolicyNone, fw::kURLCacheNeverExpires, 1, false,
            "from the cache" },
        { "policy 4 always loads and stores", fw::kURLRequestCachePolicyNetwork, fw::kURLCacheNeverExpires, 1, false,
            "from the network" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from an empty cache.
        fw::URLCache::sharedCache().removeAll(true);
        auto request = makeRequest(c.policy, c.age);
        // The key comes from the request itself, so send() looks up exactly the entry stored here.
        ASSERT_TRUE(fw::URLCache::sharedCache().storeData(requestBytes("from the cache"), request->cacheKey()));
        advance(c.storedSecondsAgo);
        m_delegate->events->clear();
        // The server's count is taken before send(), so only this case's transfer is counted.
        const auto hitsBefore = m_server.requestCount("/reply");

        // send() answers true only when it finished from the cache before returning.
        const bool answered = request->send();
        if (c.fromCache) {
            // Finished inside send: no start, no transfer.
            EXPECT_TRUE(answered);
            EXPECT_EQ(*m_delegate->events, std::vector<std::string>({ "finish" }));
            EXPECT_FALSE(request->isLoading());
            EXPECT_TRUE(request->respondedFromCache());
            // The reply from the cache carries its storing time, not the time it was read.
            EXPECT_EQ(request->timestamp()->secondsSince1970, clock().currentTime() - c.storedSecondsAgo);
            EXPECT_EQ(m_server.requestCount("/reply"), hitsBefore);
            EXPECT_EQ(body(request), "from the cache");
        } else {
            EXPECT_FALSE(answered);
            EXPECT_EQ(*m_delegate->events, std::vector<std::string>({ "start" }));
            EXPECT_TRUE(request->isLoading());
            ASSERT_TRUE(spinUntil([&] { return m_delegate->ended(); }, "the reply"));
            EXPECT_EQ(*m_delegate->events, std::vector<std::string>({ "start", "finish" }));
            EXPECT_FALSE(request->respondedFromCache());
            EXPECT_EQ(request->timestamp()->secondsSince1970, clock().currentTime());
            EXPECT_EQ(request->statusCode(), 200);
            EXPECT_EQ(m_server.requestCount("/reply"), hitsBefore + 1);
            EXPECT_EQ(body(request), "from the network");
        }
        // Policy 0 reads nothing and writes nothing, so the cache still holds the body stored
        // before the send. Policy 4 overwrites the entry with the network's body.
        EXPECT_EQ(stored(request->cacheKey()), c.storedAfter);
    }
}

TEST_F(URLRequestCacheTest, AStoredReplyServesTheNextRequestForTheSameAddress)
{
    // The first request goes to the network and, under the default policy, stores the reply.
    auto first = makeRequest(fw::kURLRequestCachePolicyDefault, 3600);
    EXPECT_FALSE(first->send());
    ASSERT_TRUE(spinUntil([&] { return m_delegate->ended(); }, "the first reply"));
    // Ten seconds later the stored reply is still well inside its 3600-second age.
    advance(10);

    m_delegate->events->clear();
    auto second = makeRequest(fw::kURLRequestCachePolicyDefault, 3600);
    EXPECT_TRUE(second->send());
    EXPECT_EQ(*m_delegate->events, std::vector<std::string>({ "finish" }));
    EXPECT_EQ(body(second), "from the network");
    // The second request is served from the entry the first one stored, so it reports the same
    // storing time.
    EXPECT_EQ(second->timestamp(), first->timestamp());
    EXPECT_EQ(m_server.requestCount("/reply"), 1u);
}

// The cached bytes are not valid JSON, so the response refuses them. The entry is then dropped,
// and the request loads from the network as if nothing were stored.
TEST_F(URLRequestCacheTest, ACachedReplyTheResponseRefusesIsDroppedAndLoadedAgain)
{
    m_server.get("/json", [](const HTTPTestServer::Request&) {
        HTTPTestServer::Reply reply;
        reply.body = R"({"fresh":true})";
        return reply;
    });
    auto request = fw::URLRequest::requestWithURL(m_server.url("/json"), m_delegate);
    auto response = ns::alloc<fw::URLJSONResponse>();
    request->setResponse(response);
    ASSERT_TRUE(fw::URLCache::sharedCache().storeData(requestBytes("{\"damaged"), request->cacheKey()));

    // The capture keeps the refusal's log line out of the test output.
    ns::LogCapture capture;
    EXPECT_FALSE(request->send());
    EXPECT_EQ(*m_delegate->events, std::vector<std::string>({ "start" }));
    ASSERT_TRUE(spinUntil([&] { return m_delegate->ended(); }, "the reply"));
    EXPECT_EQ(*m_delegate->events, std::vector<std::string>({ "start", "finish" }));
    EXPECT_TRUE(response->rootObject()["fresh"].asBool());
    // The fresh reply replaces the damaged entry under the same key.
    EXPECT_EQ(stored(request->cacheKey()), R"({"fresh":true})");
}

TEST_F(URLRequestCacheTest, TheDefaultKeyIsTheAddressDigestAndAPostBodyChangesIt)
{
    // These requests are never sent; only their keys are computed.
    auto get = fw::URLRequest::requestWithURL("http://127.0.0.1:9/free/categories/free", nullptr);
    EXPECT_EQ(get->cacheKey(), fw::URLCache::keyForURL("http://127.0.0.1:9/free/categories/free"));

    auto postA = fw::URLRequest::requestWithURL("http://127.0.0.1:9/free/follows", nullptr);
    postA->setHttpMethod("POST");
    postA->setHttpBody(requestBytes("application_id=1"));
    auto postB = fw::URLRequest::requestWithURL("http://127.0.0.1:9/free/follows", nullptr);
    postB->setHttpMethod("POST");
    postB->setHttpBody(requestBytes("application_id=2"));
    // The POST body goes into the key, so two bodies to one address are stored apart, and neither
    // key equals the plain address key.
    EXPECT_NE(postA->cacheKey(), postB->cacheKey());
    EXPECT_NE(postA->cacheKey(), fw::URLCache::keyForURL("http://127.0.0.1:9/free/follows"));

    // A key set on the request replaces the derived one.
    postB->setCacheKey(std::string("mine"));
    EXPECT_EQ(postB->cacheKey(), "mine");
}

TEST_F(URLRequestCacheTest, AFormPostSendsItsFieldsAndStoresNothingUnderPolicyZero)
{
    m_server.post("/free/downloads", [](const HTTPTestServer::Request&) {
        HTTPTestServer::Reply reply;
        reply.body = "http://127.0.0.1/link";
        return reply;
    });
    auto request = fw::URLRequest::requestWithURL(m_server.url("/free/downloads"), m_delegate);
    request->setHttpMethod("POST");
    request->setContentType("application/x-www-form-urlencoded;charset=utf-8");
    request->setValue("utf-8", "Accept-Charset");
    request->setHttpBody(requestBytes("application_id=42&udid=A-B"));
    // Policy 0 with a never-expiring age: the age does not cause anything to be stored.
    request->setCachePolicy(fw::kURLRequestCachePolicyNone);
    request->setCacheExpirationAge(fw::kURLCacheNeverExpires);
    request->setUserInfo("appdownload");
    request->setResponse(ns::alloc<fw::URLDataResponse>());

    EXPECT_FALSE(request->send());
    ASSERT_TRUE(spinUntil([&] { return m_delegate->ended(); }, "the reply"));
    EXPECT_EQ(*m_delegate->events, std::vector<std::string>({ "start", "finish" }));
    EXPECT_EQ(body(request), "http://127.0.0.1/link");
    EXPECT_EQ(request->userInfo().asText(), "appdownload");

    // The server's record of the request shows the method, body and headers as sent.
    const auto seen = m_server.lastRequest("/free/downloads");
    ASSERT_TRUE(seen);
    EXPECT_EQ(seen->method, "POST");
    EXPECT_EQ(seen->body, "application_id=42&udid=A-B");
    EXPECT_EQ(seen->header("Content-Type"), "application/x-www-form-urlencoded;charset=utf-8");
    EXPECT_EQ(seen->header("Accept-Charset"), "utf-8");
    EXPECT_FALSE(fw::URLCache::sharedCache().hasDataForKey(request->cacheKey()));
}

} // namespace
