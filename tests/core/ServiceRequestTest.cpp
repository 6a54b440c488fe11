/*
 * Runs feed and image service requests against a local test server inside a main-loop fixture and
 * checks what reaches their callers. A feed request posts a parameter and publishes a parsed JSON
 * array under a result key, which a Waiter observes. An image request reports to an ImageView
 * delegate. HeldReplies keeps server replies open until the test releases them, so a test can act
 * while requests are in flight and can count how many ran at once. The global callback counters
 * are reset by each fixture, and the fixture's end checks that no callback ran off the main
 * thread.
 */
#include "core/CacheManager.h"
#include "core/ContentServiceRequest.h"
#include "core/ImageServiceRequest.h"

#include "foundation/Clock.h"
#include "foundation/FileIO.h"
#include "foundation/JSON.h"
#include "foundation/KeyValueObserver.h"
#include "foundation/Log.h"
#include "foundation/Sandbox.h"
#include "foundation/SharedInstance.h"
#include "foundation/Thread.h"
#include "http/DownloadCache.h"
#include "http/Queue.h"
#include "support/HTTPTestServer.h"
#include "support/MainLoopFixture.h"
#include "uikit/PNGWriter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace {

using testing_support::HTTPTestServer;

// Counts every finish or fail callback from the feed and image requests. The fixture zeroes it,
// and tests compare it before and after a single request.
std::atomic<int> g_callbacks { 0 };
// Counts the subset of those callbacks that ran on any thread other than the main one. The
// fixture's destructor expects it to stay 0.
std::atomic<int> g_callbacksOffMain { 0 };

// Called first in each callback override, so a callback is counted even when it then publishes no
// result.
void countCallback()
{
    g_callbacks.fetch_add(1);
    if (!ns::Thread::isMainThread())
        g_callbacksOffMain.fetch_add(1);
}

// A service request made the way the app-store clients make theirs: it posts its parameter and
// publishes the JSON array of the reply under kResultKey.
class FeedServiceRequest : public ContentServiceRequest {
public:
    // The observed property that carries the reply. Observers register for this key, and each test
    // reads the new value out of the change dictionary.
    static constexpr const char* kResultKey = "resultFeedArray";

    // Returns nullptr when the base init fails. Otherwise the result starts as an empty value, so
    // observers only see a change once a reply or a failure sets it.
    std::shared_ptr<FeedServiceRequest> initWithURL(const std::string& url)
    {
        if (!ContentServiceRequest::initWithURL(url))
            return nullptr;
        setValue(ns::Value(), kResultKey);
        return self<FeedServiceRequest>();
    }

    // The method, content type and body must be in place before the base call starts the load. The
    // body is a copy of whatever setPostData stored, sent as a form.
    void startContentRequest() override
    {
        setRequestMethod("POST");
        addRequestHeader("Content-Type", "application/x-www-form-urlencoded");
        setPostBody(ns::Data(postData().begin(), postData().end()));
        ContentServiceRequest::startContentRequest();
    }

    // Sets the result only while the delegate given by the waiting object is still the one in
    // place. If that object cleared itself or was destroyed, nothing is set, and even a separate
    // observer sees no change. A reply that does not parse to an array is published as an empty
    // array.
    void requestDone(const std::shared_ptr<http::Request>& request) override
    {
        countCallback();
        if (isOriginalDelegateUnchanged()) {
            ns::Value parsed = ns::JSON::parse(responseData());
            setValue(parsed.isArray() ? std::move(parsed) : ns::Value(ns::Array {}), kResultKey);
        }
        ContentServiceRequest::requestDone(request);
    }

    // A failed load publishes an empty array, under the same delegate rule as requestDone. A
    // waiter therefore can't tell a failure from an empty feed.
    void requestWentWrong(const std::shared_ptr<http::Request>& request) override
    {
        countCallback();
        if (isOriginalDelegateUnchanged())
            setValue(ns::Array {}, kResultKey);
        ContentServiceRequest::requestWentWrong(request);
    }
};

// Watches a property and records every value it is set to.
class Witness : public ns::Object, public ns::KeyValueObserver {
public:
    // Takes only the new value, so the option New must be asked for when adding this observer.
    void observeValueForKeyPath(const std::string&, const ns::Ref<ns::Object>&, const ns::Value& change,
        const std::string&) override
    {
        values.push_back(change[ns::kKeyValueChangeNewKey]);
    }
    std::vector<ns::Value> values;
};

// The object waiting for a service request, following the callers' order: set itself as the waiting
// object, observe the result with its class name as context, set the parameter, start; on the result,
// stop observing and clear itself.
class Waiter : public ns::Object, public ns::KeyValueObserver {
public:
    // The order matters: the delegate and the observer must be in place before the start, and the
    // observer's context is the class name that observeValueForKeyPath compares against.
    void wait(const std::shared_ptr<FeedServiceRequest>& request, const std::string& parameter)
    {
        request->setOriginalDelegate(self());
        request->addObserver(self(), FeedServiceRequest::kResultKey, ns::KeyValueObservingOptions::New, className());
        request->setPostData(parameter);
        request->startContentRequest();
    }

    // Ignores changes from any other context or key. On the first matching result it stops
    // observing and clears the delegate, so each wait() yields at most one entry in results.
    void observeValueForKeyPath(const std::string& keyPath, const ns::Ref<ns::Object>& object,
        const ns::Value& change, const std::string& context) override
    {
        if (context != className() || keyPath != FeedServiceRequest::kResultKey)
            return;
        results.push_back(change[ns::kKeyValueChangeNewKey]);
        if (auto request = std::dynamic_pointer_cast<FeedServiceRequest>(object)) {
            request->removeObserver(this, FeedServiceRequest::kResultKey);
            request->setOriginalDelegate(nullptr);
        }
    }

    std::vector<ns::Value> results;
};

// The image view's side of an image request.
class ImageView : public ns::Object, public ImageServiceRequestDelegate {
public:
    // Keeps the body of the last finished load, so a second request to the same view overwrites
    // it.
    void requestDone(const std::shared_ptr<http::Request>& request) override
    {
        countCallback();
        ++done;
        bytes = request->responseData();
    }
    void requestWentWrong(const std::shared_ptr<http::Request>&) override
    {
        countCallback();
        ++failed;
    }
    int done = 0;
    int failed = 0;
    ns::Data bytes;
};

// Replies held open until the test releases them; counts how many were held at once. A request counts
// out before its body is sent, so the client cannot have started another one first.
class HeldReplies {
public:
    // Holds a reference to the server, so the server must outlive this object. The fixture keeps
    // that order by declaring the server first.
    explicit HeldReplies(HTTPTestServer& server) : m_server(server) {}
    // Releasing on destruction lets any held streams finish instead of blocking the server's
    // threads.
    ~HeldReplies() { release(); }

    // Registers a handler that counts the request as arrived and as held, under the mutex, as soon
    // as it comes in. The reply declares the full body length up front, then blocks in holdWhile
    // until release(), then counts itself out before writing the body.
    void serve(const std::string& method, const std::string& path, const std::string& body)
    {
        m_server.handle(method, path, [this, body](const HTTPTestServer::Request&) {
            {
                std::lock_guard guard(m_mutex);
                ++m_arrived;
                // Example: with four requests held at the same moment, m_held reaches 4 and
                // m_maxHeld records 4. It is never lowered afterwards.
                m_maxHeld = std::max(m_maxHeld, ++m_held);
            }
            HTTPTestServer::Reply reply;
            reply.streamLength = body.size();
            reply.stream = [this, body](HTTPTestServer::StreamSink& sink) {
                m_server.holdWhile(sink, [this] { return !released(); });
                {
                    std::lock_guard guard(m_mutex);
                    --m_held;
                }
                sink.write(body);
            };
            return reply;
        });
    }
    // One-way: once set, the flag stays true, so every later reply, on any path, is sent without
    // waiting.
    void release()
    {
        std::lock_guard guard(m_mutex);
        m_released = true;
    }
    int arrived() const
    {
        std::lock_guard guard(m_mutex);
        return m_arrived;
    }
    int maxHeld() const
    {
        std::lock_guard guard(m_mutex);
        return m_maxHeld;
    }

private:
    bool released() const
    {
        std::lock_guard guard(m_mutex);
        return m_released;
    }

    HTTPTestServer& m_server;
    // Mutable so the const getters can lock it. All four counters and the flag are shared between
    // the server's threads and the test thread.
    mutable std::mutex m_mutex;
    bool m_released = false;
    int m_arrived = 0;
    int m_held = 0;
    int m_maxHeld = 0;
};

class ServiceRequestTest : public testing_support::MainLoopFixture {
protected:
    // The temporary server is destroyed when the constructor returns, so m_closedAddress names a
    // place with no server behind it. Tests use it for loads that fail.
    ServiceRequestTest()
    {
        g_callbacks = 0;
        g_callbacksOffMain = 0;
        HTTPTestServer gone;
        m_closedAddress = gone.url("/closed");
    }
    // Releases the held replies first, so requests still waiting on the server can end before the
    // shared instances are reset.
    ~ServiceRequestTest() override
    {
        m_held.release();
        EXPECT_EQ(g_callbacksOffMain.load(), 0) << "finish and fail callbacks run on the main thread";
        // Before the servers go: the requests still on the shared queue end first.
        ns::resetSharedInstancesForTesting();
    }

    // Returns nullptr when init fails. Callers that pass the result straight on rely on it not
    // failing for these addresses.
    std::shared_ptr<FeedServiceRequest> feedRequest(const std::string& address)
    {
        return ns::alloc<FeedServiceRequest>()->initWithURL(address);
    }

    HTTPTestServer m_server;
    // Declared after m_server, so it is destroyed first and its release runs while the server
    // still exists.
    HeldReplies m_held { m_server };
    std::string m_closedAddress;
};

// Checks that the result is published only while the waiting object is still there and still
// registered. Whatever happens, each request makes exactly one callback and then frees itself.
TEST_F(ServiceRequestTest, ResultReachesOnlyAWaitingObjectThatIsStillThere)
{
    enum class Fate { Waits, ClearsItself, Dies };
    struct Case {
        const char* name;
        Fate fate;
        bool loadFails;
        std::optional<ns::Value> expected; // what the waiting object receives
    };
    // A waiter that stays gets [1,2] from the served body, or [] when the load fails. A waiter
    // that clears itself or is destroyed gets nothing, and the witness sees no change either.
    const Case cases[] = {
        { "waits", Fate::Waits, false, ns::Value(ns::Array { 1, 2 }) },
        { "clears itself", Fate::ClearsItself, false, std::nullopt },
        { "dies", Fate::Dies, false, std::nullopt },
        { "waits, load fails", Fate::Waits, true, ns::Value(ns::Array {}) },
        { "clears itself, load fails", Fate::ClearsItself, true, std::nullopt },
        { "dies, load fails", Fate::Dies, true, std::nullopt },
    };
    // One held path serves every case. After the first case calls release(), the flag stays set,
    // so later replies are no longer held.
    m_held.serve("POST", "/feed", "[1,2]");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto waiter = ns::alloc<Waiter>();
        auto witness = ns::alloc<Witness>();
        // A failing case loads from the closed address, so the server's held reply is not
        // involved.
        auto request = feedRequest(c.loadFails ? m_closedAddress : m_server.url("/feed"));
        ASSERT_NE(request, nullptr);
        // The witness uses its own context and stays registered, so it shows whether the request
        // set the result at all, apart from the waiter.
        request->addObserver(witness, FeedServiceRequest::kResultKey, ns::KeyValueObservingOptions::New, "witness");
        waiter->wait(request, "appid=452186370");
        const std::weak_ptr<FeedServiceRequest> watched = request;
        const int callbacksBefore = g_callbacks.load();
        request.reset(); // the request keeps itself alive until its callback

        // Nothing spins the main loop between wait() and spinUntil, and callbacks are expected on
        // the main thread, so the chosen fate is in place before any callback can run.
        switch (c.fate) {
        case Fate::Waits:
            break;
        case Fate::ClearsItself:
            watched.lock()->removeObserver(waiter.get(), FeedServiceRequest::kResultKey);
            watched.lock()->setOriginalDelegate(nullptr);
            break;
        case Fate::Dies:
            waiter.reset();
            break;
        }
        m_held.release();
        // The weak pointer expiring shows that the request released the strong reference it held
        // on itself after its callback.
        ASSERT_TRUE(spinUntil([&] { return watched.expired(); }, "the request to release itself"));
        EXPECT_EQ(g_callbacks.load(), callbacksBefore + 1) << "one callback per request";

        if (c.expected) {
            ASSERT_NE(waiter, nullptr);
            ASSERT_EQ(waiter->results.size(), 1u);
            EXPECT_EQ(waiter->results[0], *c.expected);
            // Exactly one value for the witness too, so the result was set only once.
            ASSERT_EQ(witness->values.size(), 1u);
        } else {
            if (waiter) {
                EXPECT_TRUE(waiter->results.empty());
            }
            EXPECT_TRUE(witness->values.empty()) << "no result is set at all";
        }
    }
}

// Uses the shared queue of the cache manager. Feed and image requests both go through it, so four
// feeds, one failing feed and three images make eight requests in all, seven of them to the
// server.
TEST_F(ServiceRequestTest, AFailingRequestCancelsNoOtherAndTheQueueRunsFourAtOnce)
{
    const auto queue = CacheManager::shareInstance().requestQueue();
    std::vector<std::shared_ptr<Waiter>> waiters;
    std::vector<std::shared_ptr<ImageView>> views;
    auto addFeed = [&](int i) {
        const std::string path = "/feed/" + std::to_string(i);
        m_held.serve("POST", path, "[" + std::to_string(i) + "]");
        waiters.push_back(ns::alloc<Waiter>());
        waiters.back()->wait(feedRequest(m_server.url(path)), "page=" + std::to_string(i));
    };
    // Three run, the failing one takes the fourth place, the rest wait behind them.
    for (int i = 0; i < 3; ++i)
        addFeed(i);
    auto failingWaiter = ns::alloc<Waiter>();
    failingWaiter->wait(feedRequest(m_closedAddress), "page=x");
    addFeed(3);
    for (int i = 0; i < 3; ++i) {
        const std::string path = "/img/" + std::to_string(i) + ".png";
        m_held.serve("GET", path, "png" + std::to_string(i));
        views.push_back(ns::alloc<ImageView>());
        auto image = ns::alloc<ImageServiceRequest>()->initWithURL(m_server.url(path));
        image->setDelegate(views.back());
        image->setImgRequest();
    }

    // Four arrivals means three feeds were held and one more started once the failing request
    // freed its place. Feed 3 arrives in that place, since the images were queued behind it.
    ASSERT_TRUE(spinUntil([&] { return m_held.arrived() == 4 && !failingWaiter->results.empty(); },
        "four requests to run and the failing one to fail"));
    EXPECT_EQ(failingWaiter->results[0], ns::Value(ns::Array {}));
    // Seven is the four held feeds plus the three images, all still queued. The failing request
    // has left the queue, and no other request was removed with it.
    EXPECT_EQ(queue->requestsCount(), 7u) << "the failure cancelled nothing";

    m_held.release();
    ASSERT_TRUE(spinUntil([&] { return queue->requestsCount() == 0; }, "every request to end"));
    for (int i = 0; i < 4; ++i) {
        ASSERT_EQ(waiters[i]->results.size(), 1u);
        EXPECT_EQ(waiters[i]->results[0], ns::Value(ns::Array { i })) << "not cancelled: the reply arrived";
    }
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(views[i]->done, 1);
        EXPECT_EQ(views[i]->failed, 0);
        EXPECT_EQ(std::string(views[i]->bytes.begin(), views[i]->bytes.end()), "png" + std::to_string(i));
    }
    // The counts show the queue limit: at most four replies were held at once, and all seven
    // server requests arrived in the end.
    EXPECT_EQ(m_held.maxHeld(), 4);
    EXPECT_EQ(m_held.arrived(), 7);
}

// 259200 seconds is 3 × 86400, three days. The test checks the image request's settings, where the
// bytes are stored, and that a repeat load inside that time never reaches the server.
TEST_F(ServiceRequestTest, ImageRequestsAreCachedForThreeDaysInThePermanentStore)
{
    const ns::Data png = ui::PNGWriter::opaque(2, 2, 10, 20, 30);
    const std::string pngText(png.begin(), png.end());
    // Serves a real PNG, so the body reads as a picture and is eligible for the cache.
    m_server.get("/img/a.png", [pngText](const HTTPTestServer::Request&) {
        HTTPTestServer::Reply reply;
        reply.body = pngText;
        reply.contentType = "image/png";
        return reply;
    });
    const std::string address = m_server.url("/img/a.png");
    auto view = ns::alloc<ImageView>();
    auto image = ns::alloc<ImageServiceRequest>()->initWithURL(address);
    image->setDelegate(view);
    image->setImgRequest();

    EXPECT_EQ(image->secondsToCache(), 259200.0);
    EXPECT_EQ(image->timeOutSeconds(), 30.0);
    EXPECT_EQ(image->numberOfTimesToRetryOnTimeout(), 3);
    EXPECT_EQ(image->cacheStoragePolicy(), http::CacheStoragePolicy::Permanent);
    EXPECT_EQ(image->cachePolicy(),
        http::AskServerIfModifiedWhenStaleCachePolicy | http::FallbackToCacheIfLoadFailsCachePolicy);
    EXPECT_EQ(image->queuePriority(), http::kQueuePriorityNormal);
    ASSERT_NE(image->imgCache(), nullptr);
    EXPECT_EQ(image->downloadCache(), image->imgCache());
    // The image cache keeps its files under the sandbox caches path.
    EXPECT_EQ(image->imgCache()->storagePath(), ns::Sandbox::cachesPath());

    ASSERT_TRUE(spinUntil([&] { return view->done == 1; }, "the image to load"));
    EXPECT_EQ(view->bytes, png);
    // The image views look for the picture where the cache manager says it is kept.
    EXPECT_EQ(ns::readTextFile(CacheManager::shareInstance().getCachePathByUrl(address)),
        std::optional<std::string>(pngText));
    const auto stored = image->imgCache()->cachedResponseForURL(address);
    ASSERT_TRUE(stored.has_value());
    // The expiry equals the fixture's clock at load time plus three days, which presumes the clock
    // has not moved since the load.
    EXPECT_EQ(stored->expires, ns::Clock::now() + 259200);

    // Within the three days a new request for the picture is answered from the cache.
    advance(259199);
    auto again = ns::alloc<ImageServiceRequest>()->initWithURL(address);
    again->setDelegate(view);
    again->setImgRequest();
    ASSERT_TRUE(spinUntil([&] { return view->done == 2; }, "the cached image"));
    EXPECT_TRUE(again->didUseCachedResponse());
    // The server saw only the first load, so the second was answered without any request going
    // out.
    EXPECT_EQ(m_server.requestCount("/img/a.png"), 1u);
}

// Replies that are no picture, or only part of one, are never kept as the picture of their address.
TEST_F(ServiceRequestTest, OnlyABodyThatReadsAsAPictureIsCached)
{
    const ns::Data png = ui::PNGWriter::opaque(2, 2, 10, 20, 30);
    const std::string pngText(png.begin(), png.end());
    // The first 16 bytes of a picture: too short to decode as the whole image.
    const std::string half = pngText.substr(0, 16);
    struct Case {
        const char* path;
        HTTPTestServer::Reply reply;
    };
    HTTPTestServer::Reply cutBeforeItsLength;
    cutBeforeItsLength.streamLength = pngText.size();
    cutBeforeItsLength.stream = [half](HTTPTestServer::StreamSink& sink) { sink.write(half); };
    // Four replies that are not a full picture: an HTML page, an empty body, a short body with its
    // real length, and a stream that declares the full length but sends only half.
    const std::vector<Case> cases = {
        { "/img/portal.png", HTTPTestServer::reply("<html><body>Sign in</body></html>", 200, { { "Content-Type", "text/html" } }) },
        { "/img/empty.png", HTTPTestServer::reply("") },
        { "/img/half-without-length.png", HTTPTestServer::reply(half) },
        { "/img/cut-before-its-length.png", cutBeforeItsLength },
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.path);
        m_server.get(item.path, [reply = item.reply](const HTTPTestServer::Request&) { return reply; });
        const std::string address = m_server.url(item.path);
        auto view = ns::alloc<ImageView>();
        auto image = ns::alloc<ImageServiceRequest>()->initWithURL(address);
        image->setDelegate(view);
        image->setImgRequest();
        // Either ending is accepted, since only what gets cached is under test.
        ASSERT_TRUE(spinUntil([&] { return view->done + view->failed == 1; }, "the image request to end"));
        EXPECT_FALSE(image->imgCache()->cachedResponseForURL(address).has_value());
        // Checks both the response store and the file path the image views read, so neither keeps
        // the bad body.
        EXPECT_FALSE(ns::readTextFile(CacheManager::shareInstance().getCachePathByUrl(address)).has_value());
    }
}

// Uses the closed address, so the load itself fails. The view must get exactly one fail callback
// and no bytes.
TEST_F(ServiceRequestTest, AFailedImageLoadReachesOnlyTheFailCallback)
{
    auto view = ns::alloc<ImageView>();
    auto image = ns::alloc<ImageServiceRequest>()->initWithURL(m_closedAddress);
    image->setDelegate(view);
    image->setImgRequest();
    ASSERT_TRUE(spinUntil([&] { return view->failed == 1; }, "the image load to fail"));
    EXPECT_EQ(view->done, 0);
    EXPECT_TRUE(view->bytes.empty());
}

} // namespace
