// The disk response cache on its own (stores, paths, clearing) and as requests use it under each cache
// policy, with the server counting what reaches it.

#include "RecordingDelegate.h"

#include "device/Network.h"
#include "foundation/FileIO.h"
#include "http/DownloadCache.h"
#include "http/Request.h"
#include "support/HTTPTestServer.h"
#include "support/MainLoopFixture.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace http_tests;
using testing_support::HTTPTestServer;
namespace fs = std::filesystem;

namespace {

// Each test gets a cache stored under the container's caches folder. The server's /doc answers 304
// when If-None-Match carries the stored ETag, and otherwise answers 200 with documentBody and that
// ETag.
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
            // documentBody is read each time a reply is made, so a test can change it and tell a
            // served body from a stored one.
            return HTTPTestServer::reply(documentBody, 200, { { "ETag", "\"v1\"" } });
        });
    }

    // Every cached request stores permanently and stays fresh for 60 seconds. Only the read policy
    // differs between callers.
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
        // If the delegate never ends, the expectation fails but the delegate is still returned, so
        // later checks still run.
        EXPECT_TRUE(spinUntil([&] { return delegate->ended(); }));
        return delegate;
    }

    std::string folder;
    std::shared_ptr<http::DownloadCache> cache;
    std::string documentBody = "document body";
    HTTPTestServer server;
};

// Both storage policies must keep the status, the headers and a body with an inner NUL. Header
// lookup ignores case ("content-type" finds "Content-Type"). Each policy puts its body in its own
// store folder, and the one-argument path call returns that stored path.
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

// The body path comes from the address alone. It is the same on every call and in a second cache
// on the same folder, and it changes with the query. With nothing stored it still points into
// PermanentStore, and a request using the default policy maps to that same path.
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

// Clearing one policy must empty its store folder and leave it in place, while entries of the
// other policy stay readable.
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

// Session files left in a folder by an earlier run are removed when this process first opens that
// folder, and permanent files stay. A second cache opening the same folder later in the same
// process does not clear again.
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

// What a kill between the writes of a body and its record leaves, and what a reader must make of it:
// the whole reply stored last, or no reply, never one reply's body under another's fields.
TEST_F(DownloadCacheTest, ABodyAndARecordThatDoNotBelongTogetherReadAsNoReply)
{
    const std::string url = "http://127.0.0.1/pair";
    const ns::Data firstBody { 'f', 'i', 'r', 's', 't' };
    const ns::Data secondBody { 's', 'e', 'c', 'n', 'd' }; // the same length as the first
    const auto store = [&](const ns::Data& body, const char* version) {
        ASSERT_TRUE(cache->storeResponse(url, 200, { { "X-Reply", version } }, body, 30, http::CacheStoragePolicy::Permanent));
    };
    // The record sits next to the body under the same name with a .meta extension.
    const std::string bodyPath = cache->pathToCachedResponseDataForURL(url, http::CacheStoragePolicy::Permanent);
    const std::string recordPath = fs::path(bodyPath).replace_extension(".meta").string();
    struct Case {
        const char* name;
        std::function<void()> leave;
    };
    // Each case leaves a body and a record out of step, in a way a kill between the two writes or
    // a stray write could. The last case leaves a record with no body at all.
    const Case cases[] = {
        { "the next body written, its record not yet", [&] {
             store(firstBody, "first");
             ASSERT_TRUE(ns::writeFileAtomically(bodyPath, secondBody));
         } },
        { "a longer next body written, its record not yet", [&] {
             store(firstBody, "first");
             ASSERT_TRUE(ns::writeFileAtomically(bodyPath, ns::Data(4096, 'x')));
         } },
        { "the record of the next reply over the body of the last", [&] {
             store(firstBody, "first");
             const auto oldBody = ns::readFile(bodyPath);
             store(secondBody, "second");
             ASSERT_TRUE(oldBody && ns::writeFileAtomically(bodyPath, *oldBody));
         } },
        { "a record without the body's length and digest", [&] {
             store(firstBody, "first");
             // A record in a shorter form that lacks the body's length and digest lines.
             ASSERT_TRUE(ns::writeFileAtomically(recordPath, std::string("200\n9999999999\nX-Reply: first\n")));
         } },
        { "a record whose body is gone", [&] {
             store(firstBody, "first");
             fs::remove(bodyPath);
         } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty permanent store, so nothing left by the case before can
        // decide the outcome.
        cache->clearCachedResponsesForStoragePolicy(http::CacheStoragePolicy::Permanent);
        c.leave();
        // All three readers must refuse the pair, not just the combined reply.
        EXPECT_FALSE(cache->cachedResponseForURL(url));
        EXPECT_FALSE(cache->cachedResponseDataForURL(url));
        EXPECT_FALSE(cache->cachedResponseHeadersForURL(url));

        // The next whole store is read back whole.
        store(secondBody, "second");
        const auto stored = cache->cachedResponseForURL(url);
        ASSERT_TRUE(stored);
        EXPECT_EQ(http::headerValue(stored->headers, "X-Reply"), "second");
        EXPECT_EQ(cache->cachedResponseDataForURL(url), secondBody);
    }
}

// A child process stores the next reply under a file size limit that its body fits and its record does
// not: the system kills it (SIGXFSZ) while it writes the record, right after the body went in.
TEST_F(DownloadCacheTest, AProcessKilledBetweenTheBodyAndTheRecordLeavesNoMixedReply)
{
    const std::string url = "http://127.0.0.1/killed";
    ASSERT_TRUE(cache->storeResponse(url, 200, { { "X-Reply", "first" } }, ns::Data(64, 'f'), 30, http::CacheStoragePolicy::Permanent));
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // A 1024-byte file size limit: the 64-byte body fits, but the record, padded with a
        // 4096-byte header, cannot.
        const rlimit limit { 1024, 1024 };
        setrlimit(RLIMIT_FSIZE, &limit);
        (void)cache->storeResponse(url, 200, { { "X-Reply", "second" }, { "X-Padding", std::string(4096, 'p') } },
            ns::Data(64, 's'), 30, http::CacheStoragePolicy::Permanent);
        // _exit leaves without running the test framework's exit handlers and destructors in the
        // child.
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // Unless the child died of SIGXFSZ, the interrupted state this test needs was never produced.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << "the child was not killed writing the record";
    // On disk the new body now sits beside the old record, and reading them back must yield no
    // reply.
    ASSERT_EQ(ns::readFile(cache->pathToCachedResponseDataForURL(url)), ns::Data(64, 's')) << "the body went in first";

    EXPECT_FALSE(cache->cachedResponseForURL(url));
    EXPECT_FALSE(cache->cachedResponseDataForURL(url));
}

// Through a real request, a stored body that no longer matches its record counts as a miss. The
// request goes back to the server and serves the server's body.
TEST_F(DownloadCacheTest, AMismatchedPairIsFetchedAgainAndNotServed)
{
    run(cachedRequest(server.url("/doc"), http::UseDefaultCachePolicy));
    const std::string bodyPath = cache->pathToCachedResponseDataForURL(server.url("/doc"));
    ASSERT_TRUE(ns::writeFileAtomically(bodyPath, std::string("a body of another reply")));
    auto again = cachedRequest(server.url("/doc"), http::UseDefaultCachePolicy);
    run(again);
    EXPECT_EQ(server.requestCount("/doc"), 2u);
    EXPECT_FALSE(again->didUseCachedResponse());
    EXPECT_EQ(again->responseString(), documentBody);
}

// The entry is copied in from a folder written by another cache, so this process has not yet
// opened the target folder. Only the temporary names of .body and .meta entry files, made with the
// six-character suffixes shown, count as leftovers. CreationDate's own temporary name, a plainly
// appended suffix and an eight-character suffix must all stay, and so must the whole entry.
TEST_F(DownloadCacheTest, TheFirstOpeningRemovesTheTemporaryFilesOfInterruptedWrites)
{
    // A whole entry, written by a cache on another folder and copied in as an earlier run left it.
    const std::string earlier = container().scratch() + "/earlier-run";
    auto writer = ns::alloc<http::DownloadCache>()->init();
    writer->setStoragePath(earlier);
    ASSERT_TRUE(writer->storeResponse("http://127.0.0.1/kept", 200, {}, ns::Data { 'k' }, 30, http::CacheStoragePolicy::Permanent));
    const std::string fresh = container().scratch() + "/killed-mid-write";
    const std::string store = fresh + "/PermanentStore/";
    fs::create_directories(store);
    fs::copy(earlier + "/PermanentStore", store);

    const std::string entry(40, 'a');
    const std::vector<std::string> leftovers { ns::atomicWriteTemporaryPath(entry + ".body", "Ab12Cd"),
        ns::atomicWriteTemporaryPath(entry + ".meta", "XYZ789") };
    const std::vector<std::string> kept { "CreationDate", ns::atomicWriteTemporaryPath("CreationDate", "Ab12Cd"), "notes.txt",
        entry + ".body.Ab12Cd", ns::atomicWriteTemporaryPath(entry + ".body", "toolong7") };
    for (const auto& name : leftovers)
        ASSERT_TRUE(ns::writeFileAtomically(store + name, std::string("half")));
    for (const auto& name : kept)
        ASSERT_TRUE(ns::writeFileAtomically(store + name, std::string("other")));

    auto opened = ns::alloc<http::DownloadCache>()->init();
    opened->setStoragePath(fresh);
    for (const auto& name : leftovers)
        EXPECT_FALSE(fs::exists(store + name)) << name;
    for (const auto& name : kept)
        EXPECT_TRUE(fs::exists(store + name)) << name;
    EXPECT_EQ(opened->cachedResponseDataForURL("http://127.0.0.1/kept"), (ns::Data { 'k' }));
}

// At 59 of the 60 seconds the stored reply is still fresh, so it is served without a server
// request. The delegate still sees the same three events as a network load.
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

// At 61 seconds the reply is stale. The request revalidates with the stored ETag, and the 304
// serves the old body with status 200. documentBody was changed first to show the body came from
// the cache.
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

// Per policy: whether the server is asked, and whether the stored "old" body or the server's body
// comes back. For example, OnlyLoadIfNotCached with an entry makes 0 requests and returns "old".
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
            // The stored ETag matches the server's, so asking the server returns 304 and the
            // stored body is used.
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

    // With nothing stored and loading not allowed, the request must end with an error rather than
    // an empty success.
    cache->clearCachedResponsesForStoragePolicy(http::CacheStoragePolicy::Permanent);
    auto refused = cachedRequest(server.url("/doc"), http::DontLoadCachePolicy);
    run(refused);
    ASSERT_TRUE(refused->error()) << "nothing stored and loading not allowed";
}

// deadURL belongs to a server destroyed at the end of its block, so connecting to it fails.
// Entries are stored with 0 seconds and are therefore already stale. The default policy falls back
// to them when the load fails, while AskServerIfModifiedWhenStale reports the failure of its kind.
TEST_F(DownloadCacheTest, AFailedLoadFallsBackToTheStoredReply)
{
    std::string deadURL;
    {
        HTTPTestServer gone;
        deadURL = gone.url("/doc");
    }
    const struct {
        const char* name;
        std::string url;
        device::NetworkKind network;
        http::ErrorKind failure;
    } cases[] = {
        { "the server is gone", deadURL, device::NetworkKind::WiFi, http::ErrorKind::ConnectionFailure },
        { "the phone has no network", server.url("/doc"), device::NetworkKind::None, http::ErrorKind::NotConnectedToInternet },
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        device::Network::setKind(testCase.network);
        ASSERT_TRUE(cache->storeResponse(testCase.url, 200, {}, ns::Data { 'o', 'l', 'd' }, 0, http::CacheStoragePolicy::Permanent));
        auto fallback = cachedRequest(testCase.url, http::UseDefaultCachePolicy);
        auto delegate = run(fallback);
        EXPECT_EQ(delegate->count("finished"), 1u);
        EXPECT_FALSE(fallback->error());
        EXPECT_TRUE(fallback->didUseCachedResponse());
        EXPECT_EQ(fallback->responseString(), "old");

        auto noFallback = cachedRequest(testCase.url, http::AskServerIfModifiedWhenStaleCachePolicy);
        run(noFallback);
        ASSERT_TRUE(noFallback->error());
        EXPECT_EQ(noFallback->error()->kind, testCase.failure);
    }
    // In the no-network case no request reaches the live server.
    EXPECT_EQ(server.requestCount("/doc"), 0u);
}

// A 500 reply, a no-store reply, a POST and a request under DoNotWriteToCache must all leave
// nothing stored. The final check of /doc covers both the POST and the unwritten GET.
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
