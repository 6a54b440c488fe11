// The disk response cache on its own (stores, paths, clearing) and as requests use it under each cache
// policy, with the server counting what reaches it.

#include "RecordingDelegate.h"

#include "foundation/FileIO.h"
#include "http/DownloadCache.h"
#include "http/Request.h"
#include "support/HTTPTestServer.h"
#include "support/MainLoopFixture.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace http_tests;
using testing_support::HTTPTestServer;
namespace fs = std::filesystem;

namespace {

class DownloadCacheTest : public testing_support::MainLoopFixture {
protected:
    DownloadCacheTest()
    {
        folder = container().home() + "/Library/Caches/responses";
        cache = ns::alloc<http::DownloadCache>()->init();
        cache->setStoragePath(folder);
        server.get("/doc", [this](const HTTPTestServer::Request& request) {
            if (request.header("If-None-Match") == "\"v1\"")
                return HTTPTestServer::reply("", 304);
            return HTTPTestServer::reply(documentBody, 200, { { "ETag", "\"v1\"" } });
        });
    }

    std::shared_ptr<http::Request> cachedRequest(const std::string& url, std::uint32_t policy)
    {
        auto request = makeRequest(url);
        request->setDownloadCache(cache);
        request->setCachePolicy(policy);
        request->setCacheStoragePolicy(http::CacheStoragePolicy::Permanent);
        request->setSecondsToCache(60);
        return request;
    }

    // Runs the request on the main loop and answers its delegate's record.
    std::shared_ptr<RecordingDelegate> run(const std::shared_ptr<http::Request>& request)
    {
        auto delegate = std::make_shared<RecordingDelegate>();
        request->setDelegate(delegate);
        request->startAsynchronous();
        EXPECT_TRUE(spinUntil([&] { return delegate->ended(); }));
        return delegate;
    }

    std::string folder;
    std::shared_ptr<http::DownloadCache> cache;
    std::string documentBody = "document body";
    HTTPTestServer server;
};

TEST_F(DownloadCacheTest, StoresAndReadsBackUnderEitherPolicy)
{
    for (auto policy : { http::CacheStoragePolicy::SessionDuration, http::CacheStoragePolicy::Permanent }) {
        const std::string url = policy == http::CacheStoragePolicy::Permanent ? "http://127.0.0.1/p" : "http://127.0.0.1/s";
        ASSERT_TRUE(cache->storeResponse(url, 200, { { "Content-Type", "text/plain" }, { "ETag", "x" } },
            ns::Data { 'a', 'b', '\0', 'c' }, 30, policy));
        auto stored = cache->cachedResponseForURL(url);
        ASSERT_TRUE(stored);
        EXPECT_EQ(stored->statusCode, 200);
        EXPECT_EQ(http::headerValue(stored->headers, "content-type"), "text/plain");
        EXPECT_EQ(cache->cachedResponseDataForURL(url), (ns::Data { 'a', 'b', '\0', 'c' }));
        const char* store = policy == http::CacheStoragePolicy::Permanent ? "/PermanentStore/" : "/SessionStore/";
        EXPECT_NE(stored->bodyPath.find(store), std::string::npos);
        EXPECT_EQ(cache->pathToCachedResponseDataForURL(url), stored->bodyPath);
    }
    EXPECT_FALSE(cache->cachedResponseForURL("http://127.0.0.1/never"));
}

TEST_F(DownloadCacheTest, ThePathOfAnAddressIsStableAndItsOwn)
{
    auto first = cache->pathToCachedResponseDataForURL("http://127.0.0.1/a?x=1");
    EXPECT_EQ(first, cache->pathToCachedResponseDataForURL("http://127.0.0.1/a?x=1"));
    EXPECT_NE(first, cache->pathToCachedResponseDataForURL("http://127.0.0.1/a?x=2"));
    EXPECT_EQ(fs::path(first).parent_path(), fs::path(folder) / "PermanentStore");
    auto other = ns::alloc<http::DownloadCache>()->init();
    other->setStoragePath(folder);
    EXPECT_EQ(other->pathToCachedResponseDataForURL("http://127.0.0.1/a?x=1"), first);
    auto request = cachedRequest("http://127.0.0.1/a?x=1", http::UseDefaultCachePolicy);
    EXPECT_EQ(cache->pathToStoreCachedResponseDataForRequest(*request), first);
}

TEST_F(DownloadCacheTest, ClearingAPolicyEmptiesOnlyItsStoreAndKeepsTheFolder)
{
    ASSERT_TRUE(cache->storeResponse("http://127.0.0.1/p", 200, {}, ns::Data { 'p' }, 30, http::CacheStoragePolicy::Permanent));
    ASSERT_TRUE(cache->storeResponse("http://127.0.0.1/s", 200, {}, ns::Data { 's' }, 30, http::CacheStoragePolicy::SessionDuration));
    cache->clearCachedResponsesForStoragePolicy(http::CacheStoragePolicy::Permanent);
    EXPECT_TRUE(fs::is_directory(fs::path(folder) / "PermanentStore"));
    EXPECT_TRUE(fs::is_empty(fs::path(folder) / "PermanentStore"));
    EXPECT_FALSE(cache->cachedResponseForURL("http://127.0.0.1/p"));
    EXPECT_TRUE(cache->cachedResponseForURL("http://127.0.0.1/s"));
}

TEST_F(DownloadCacheTest, TheSessionStoreIsEmptiedWhenTheProcessFirstOpensTheFolder)
{
    const std::string fresh = container().scratch() + "/left-by-an-earlier-run";
    fs::create_directories(fresh + "/SessionStore");
    fs::create_directories(fresh + "/PermanentStore");
    ASSERT_TRUE(ns::writeFileAtomically(fresh + "/SessionStore/old.body", std::string("old")));
    ASSERT_TRUE(ns::writeFileAtomically(fresh + "/PermanentStore/kept.body", std::string("kept")));
    auto first = ns::alloc<http::DownloadCache>()->init();
    first->setStoragePath(fresh);
    EXPECT_FALSE(fs::exists(fresh + "/SessionStore/old.body"));
    EXPECT_TRUE(fs::exists(fresh + "/PermanentStore/kept.body"));

    ASSERT_TRUE(first->storeResponse("http://127.0.0.1/s", 200, {}, ns::Data { 's' }, 30, http::CacheStoragePolicy::SessionDuration));
    auto second = ns::alloc<http::DownloadCache>()->init();
    second->setStoragePath(fresh);
    EXPECT_TRUE(second->cachedResponseForURL("http://127.0.0.1/s")) << "the same process keeps its session replies";
}

TEST_F(DownloadCacheTest, AFreshStoredReplyIsUsedWithoutAskingTheServer)
{
    auto first = cachedRequest(server.url("/doc"), http::UseDefaultCachePolicy);
    run(first);
    EXPECT_FALSE(first->didUseCachedResponse());
    EXPECT_EQ(server.requestCount("/doc"), 1u);

    advance(59);
    auto second = cachedRequest(server.url("/doc"), http::UseDefaultCachePolicy);
    auto delegate = run(second);
    EXPECT_EQ(server.requestCount("/doc"), 1u);
    EXPECT_TRUE(second->didUseCachedResponse());
    EXPECT_EQ(second->responseString(), documentBody);
    EXPECT_EQ(second->responseStatusCode(), 200);
    EXPECT_EQ(delegate->events, (std::vector<std::string> { "started", "headers", "finished" }));
}

TEST_F(DownloadCacheTest, AStaleReplyIsRevalidatedAndA304ServesTheStoredBody)
{
    run(cachedRequest(server.url("/doc"), http::UseDefaultCachePolicy));
    advance(61);
    documentBody = "changed, but the server says not modified";
    auto stale = cachedRequest(server.url("/doc"), http::UseDefaultCachePolicy);
    run(stale);
    EXPECT_EQ(server.requestCount("/doc"), 2u);
    EXPECT_EQ(server.lastRequest("/doc")->header("If-None-Match"), "\"v1\"");
    EXPECT_TRUE(stale->didUseCachedResponse());
    EXPECT_EQ(stale->responseStatusCode(), 200);
    EXPECT_EQ(stale->responseString(), "document body");

    // The 304 made the stored reply fresh again.
    auto again = cachedRequest(server.url("/doc"), http::UseDefaultCachePolicy);
    run(again);
    EXPECT_EQ(server.requestCount("/doc"), 2u);
}

TEST_F(DownloadCacheTest, PoliciesDecideWhetherTheServerIsAsked)
{
    struct Case {
        const char* name;
        std::uint32_t policy;
        bool stored;
        bool asksServer;
        bool usesCache;
    };
    const Case cases[] = {
        { "ask always, fresh", http::AskServerIfModifiedCachePolicy, true, true, true },
        { "do not read", http::DoNotReadFromCacheCachePolicy, true, true, false },
        { "only if not cached, stored", http::OnlyLoadIfNotCachedCachePolicy, true, false, true },
        { "only if not cached, missing", http::OnlyLoadIfNotCachedCachePolicy, false, true, false },
        { "don't load, stored", http::DontLoadCachePolicy, true, false, true },
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        cache->clearCachedResponsesForStoragePolicy(http::CacheStoragePolicy::Permanent);
        if (testCase.stored) {
            ASSERT_TRUE(cache->storeResponse(server.url("/doc"), 200, { { "ETag", "\"v1\"" } },
                ns::Data { 'o', 'l', 'd' }, 60, http::CacheStoragePolicy::Permanent));
        }
        auto before = server.requestCount("/doc");
        auto request = cachedRequest(server.url("/doc"), testCase.policy);
        run(request);
        EXPECT_EQ(server.requestCount("/doc") - before, testCase.asksServer ? 1u : 0u);
        EXPECT_EQ(request->didUseCachedResponse(), testCase.usesCache);
        EXPECT_EQ(request->responseString(), testCase.usesCache ? "old" : documentBody);
    }

    cache->clearCachedResponsesForStoragePolicy(http::CacheStoragePolicy::Permanent);
    auto refused = cachedRequest(server.url("/doc"), http::DontLoadCachePolicy);
    run(refused);
    ASSERT_TRUE(refused->error()) << "nothing stored and loading not allowed";
}

TEST_F(DownloadCacheTest, AFailedLoadFallsBackToTheStoredReply)
{
    std::string deadURL;
    {
        HTTPTestServer gone;
        deadURL = gone.url("/doc");
    }
    ASSERT_TRUE(cache->storeResponse(deadURL, 200, {}, ns::Data { 'o', 'l', 'd' }, 0, http::CacheStoragePolicy::Permanent));
    auto fallback = cachedRequest(deadURL, http::UseDefaultCachePolicy);
    auto delegate = run(fallback);
    EXPECT_EQ(delegate->count("finished"), 1u);
    EXPECT_FALSE(fallback->error());
    EXPECT_TRUE(fallback->didUseCachedResponse());
    EXPECT_EQ(fallback->responseString(), "old");

    auto noFallback = cachedRequest(deadURL, http::AskServerIfModifiedWhenStaleCachePolicy);
    run(noFallback);
    ASSERT_TRUE(noFallback->error());
    EXPECT_EQ(noFallback->error()->kind, http::ErrorKind::ConnectionFailure);
}

TEST_F(DownloadCacheTest, OnlyWholeSuccessfulGetRepliesAreStored)
{
    server.get("/error", [](const HTTPTestServer::Request&) { return HTTPTestServer::reply("oops", 500); });
    server.get("/private", [](const HTTPTestServer::Request&) {
        return HTTPTestServer::reply("secret", 200, { { "Cache-Control", "no-store" } });
    });
    server.post("/doc", [](const HTTPTestServer::Request&) { return HTTPTestServer::reply("posted"); });
    run(cachedRequest(server.url("/error"), http::UseDefaultCachePolicy));
    run(cachedRequest(server.url("/private"), http::UseDefaultCachePolicy));
    auto post = cachedRequest(server.url("/doc"), http::UseDefaultCachePolicy);
    post->appendPostData(std::string("x=1"));
    run(post);
    auto notWritten = cachedRequest(server.url("/doc"), http::DoNotWriteToCacheCachePolicy);
    run(notWritten);
    for (const char* path : { "/error", "/private", "/doc" })
        EXPECT_FALSE(cache->cachedResponseForURL(server.url(path))) << path;
}

} // namespace
