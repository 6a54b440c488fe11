// The request model: its state through loads from the network and the cache, reset, invalidation,
// failure, cancellation and destruction.

#include "FrameworkFixture.h"
#include "RecordingDelegates.h"

#include "foundation/Log.h"
#include "framework/URLCache.h"
#include "framework/URLRequest.h"
#include "framework/URLRequestModel.h"
#include "framework/URLRequestQueue.h"
#include "framework/URLXMLResponse.h"
#include "support/HTTPTestServer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>

namespace {

using framework_tests::FrameworkFixture;
using framework_tests::RecordingModelDelegate;
using testing_support::HTTPTestServer;

// A paged list model as the catalogue builds them: first page or the next, an XML reply in feed mode
// whose "doc" children are counted.
class PageModel : public fw::URLRequestModel {
public:
    // The address without its page parameter; load appends "?page=N".
    std::string baseURL;
    int page = 0;
    // A running count of "doc" children over every page loaded since the last first page.
    std::size_t documents = 0;

    // The policy passed in is not used; each page asks with the default policy and a 3600-second
    // age. The model itself is the request's delegate.
    void load(fw::URLRequestCachePolicy, bool more) override
    {
        // A call made while a load runs is dropped, so a page is never counted twice.
        if (isLoading())
            return;
        // Trace: a first load sets the page to 1, and the next "more" load sets it to 2. A first
        // load also clears the count.
        page = more ? page + 1 : 1;
        if (!more)
            documents = 0;
        setLoadingMore(more);
        auto request = fw::URLRequest::requestWithURL(baseURL + "?page=" + std::to_string(page), self<PageModel>());
        request->setCachePolicy(fw::kURLRequestCachePolicyDefault);
        request->setCacheExpirationAge(3600);
        auto response = ns::alloc<fw::URLXMLResponse>();
        response->setFeedMode(true);
        request->setResponse(response);
        request->send();
    }

    void requestDidFinishLoad(const ns::Ref<fw::URLRequest>& request) override
    {
        const auto& root = std::static_pointer_cast<fw::URLXMLResponse>(request->response())->rootObject();
        const auto& docs = root["result"]["doc"];
        // A lone "doc" child is counted as one if it comes as a dictionary instead of an array.
        // Anything else counts as zero.
        documents += docs.isArray() ? docs.count() : (docs.isDictionary() ? 1 : 0);
        // The base class is called after counting, so delegates hear the finish only once the
        // count is up to date.
        fw::URLRequestModel::requestDidFinishLoad(request);
    }
};

// The routes give a two-document page, a 500 reply, and a one-byte reply that stays open until the
// flag is set.
class URLRequestModelTest : public FrameworkFixture {
protected:
    URLRequestModelTest()
    {
        m_server.get("/select", [](const HTTPTestServer::Request&) {
            HTTPTestServer::Reply reply;
            reply.body = "<response><result><doc/><doc/></result></response>";
            return reply;
        });
        m_server.get("/broken", [](const HTTPTestServer::Request&) {
            HTTPTestServer::Reply reply;
            reply.status = 500;
            return reply;
        });
        m_server.get("/held", [this](const HTTPTestServer::Request&) {
            HTTPTestServer::Reply reply;
            reply.streamLength = 1;
            reply.stream = [this](HTTPTestServer::StreamSink& sink) {
                // The stream stays open while the flag is clear, so the model stays loading for as
                // long as a test needs.
                m_server.holdWhile(sink, [this] { return !m_released->load(); });
                sink.write("x");
            };
            return reply;
        });
        m_model = makeModel("/select");
    }
    // The destructor body runs before the server member is destroyed, so any held stream is let go
    // before the server goes away.
    ~URLRequestModelTest() override { *m_released = true; }

    ns::Ref<PageModel> makeModel(const std::string& path)
    {
        auto model = ns::alloc<PageModel>();
        model->baseURL = m_server.url(path);
        model->addDelegate(m_delegate);
        return model;
    }

    // The result of the wait is not checked here; the tests check the delegate's events
    // afterwards.
    void loadAndWait(const ns::Ref<PageModel>& model, bool more)
    {
        m_delegate->events.clear();
        model->load(fw::kURLRequestCachePolicyDefault, more);
        spinUntil([&] { return m_delegate->ended(); }, "the model's load");
    }

    std::shared_ptr<std::atomic<bool>> m_released = std::make_shared<std::atomic<bool>>(false);
    HTTPTestServer m_server;
    ns::Ref<RecordingModelDelegate> m_delegate = ns::alloc<RecordingModelDelegate>();
    ns::Ref<PageModel> m_model;
};

TEST_F(URLRequestModelTest, AFirstPageFromTheNetworkIsRecordedAndAFurtherPageChangesNothing)
{
    EXPECT_FALSE(m_model->isLoaded());
    m_model->load(fw::kURLRequestCachePolicyDefault, false);
    EXPECT_TRUE(m_model->isLoading());
    EXPECT_FALSE(m_model->isLoadingMore());
    ASSERT_TRUE(spinUntil([&] { return m_delegate->ended(); }, "the first page"));
    EXPECT_EQ(m_delegate->events, std::vector<std::string>({ "model start", "model finish" }));
    EXPECT_FALSE(m_model->isLoading());
    EXPECT_TRUE(m_model->isLoaded());
    const double firstLoad = clock().currentTime();
    EXPECT_EQ(m_model->loadedTime()->secondsSince1970, firstLoad);
    const auto firstKey = m_model->cacheKey();
    // The model's key is the key of its first page's address.
    EXPECT_EQ(firstKey, fw::URLCache::keyForURL(m_server.url("/select?page=1")));
    EXPECT_EQ(m_model->documents, 2u);

    advance(60);
    m_delegate->events.clear();
    m_model->load(fw::kURLRequestCachePolicyDefault, true);
    EXPECT_TRUE(m_model->isLoadingMore());
    ASSERT_TRUE(spinUntil([&] { return m_delegate->ended(); }, "the second page"));
    EXPECT_FALSE(m_model->isLoadingMore());
    // The second page adds its two documents to the first page's two.
    EXPECT_EQ(m_model->documents, 4u);
    // A further page leaves the key and loaded time of the first page unchanged.
    EXPECT_EQ(m_model->cacheKey(), firstKey);
    EXPECT_EQ(m_model->loadedTime()->secondsSince1970, firstLoad);
}

TEST_F(URLRequestModelTest, AFirstPageFromTheCacheFinishesWithoutStartingAndKeepsItsStoringTime)
{
    loadAndWait(m_model, false);
    const double stored = clock().currentTime();
    advance(600);

    auto other = makeModel("/select");
    m_delegate->events.clear();
    other->load(fw::kURLRequestCachePolicyDefault, false);
    // The page stored 600 seconds ago is inside its 3600-second age, so it finishes at once
    // without a start and without a second server request.
    EXPECT_EQ(m_delegate->events, std::vector<std::string>({ "model finish" }));
    EXPECT_FALSE(other->isLoading());
    EXPECT_EQ(other->loadedTime()->secondsSince1970, stored);
    EXPECT_EQ(m_server.requestCount("/select"), 1u);
}

TEST_F(URLRequestModelTest, ResetForgetsTheReplyButLeavesItInTheCache)
{
    loadAndWait(m_model, false);
    const auto key = *m_model->cacheKey();
    // reset clears the model's own record of the reply; the cache entry stays.
    m_model->reset();
    EXPECT_FALSE(m_model->cacheKey());
    EXPECT_FALSE(m_model->loadedTime());
    EXPECT_FALSE(m_model->isLoaded());
    EXPECT_TRUE(fw::URLCache::sharedCache().hasDataForKey(key));

    loadAndWait(m_model, false);
    // The reload after reset finds the still-stored page, so only a finish is heard.
    EXPECT_EQ(m_delegate->events, std::vector<std::string>({ "model finish" }));
    EXPECT_EQ(m_server.requestCount("/select"), 1u);
}

TEST_F(URLRequestModelTest, InvalidatingErasesOrExpiresTheLastFirstPage)
{
    struct Case {
        bool erase;
        bool storedAfterwards;
    } const cases[] = { { true, false }, { false, true } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.erase ? "erase" : "expire");
        fw::URLCache::sharedCache().removeAll(true);
        auto model = makeModel("/select");
        loadAndWait(model, false);
        const auto key = *model->cacheKey();
        const auto hits = m_server.requestCount("/select");

        model->invalidate(c.erase);
        EXPECT_TRUE(model->isOutdated());
        EXPECT_FALSE(model->cacheKey());
        EXPECT_EQ(fw::URLCache::sharedCache().hasDataForKey(key), c.storedAfterwards);

        // Either way the next first page comes from the network.
        loadAndWait(model, false);
        EXPECT_EQ(m_delegate->events, std::vector<std::string>({ "model start", "model finish" }));
        EXPECT_EQ(m_server.requestCount("/select"), hits + 1);
        EXPECT_FALSE(model->isOutdated());
    }
}

TEST_F(URLRequestModelTest, FailureAndCancellationReachTheDelegatesAndEndTheLoad)
{
    ns::LogCapture capture;
    auto broken = makeModel("/broken");
    loadAndWait(broken, false);
    // The 500 reply reaches the delegates as one failure after the start.
    ASSERT_EQ(m_delegate->events.size(), 2u);
    EXPECT_EQ(m_delegate->events[0], "model start");
    EXPECT_NE(m_delegate->events[1].find("model fail: "), std::string::npos);
    EXPECT_FALSE(broken->isLoading());
    EXPECT_FALSE(broken->isLoaded());

    auto held = makeModel("/held");
    m_delegate->events.clear();
    held->load(fw::kURLRequestCachePolicyDefault, false);
    ASSERT_TRUE(held->isLoading());
    // The queue shows a single request, so the repeated load sent nothing.
    held->load(fw::kURLRequestCachePolicyDefault, false); // ignored while loading
    EXPECT_EQ(fw::URLRequestQueue::mainQueue().loadingRequests().size(), 1u);
    held->cancel();
    // Cancelling tells the delegates at once, and the request leaves the queue.
    EXPECT_EQ(m_delegate->events, std::vector<std::string>({ "model start", "model cancel" }));
    EXPECT_FALSE(held->isLoading());
    EXPECT_TRUE(fw::URLRequestQueue::mainQueue().loadingRequests().empty());
}

TEST_F(URLRequestModelTest, ADestroyedModelCancelsItsRequestAndHearsNothing)
{
    auto held = makeModel("/held");
    held->load(fw::kURLRequestCachePolicyDefault, false);
    // The test waits until the transfer is open at the server, so the model is destroyed in the
    // middle of a transfer.
    ASSERT_TRUE(spinUntil([&] { return m_server.requestsInProgress() == 1; }, "the held transfer"));
    m_delegate->events.clear();
    // Dropping the last reference cancels the request, and no delegate hears of it.
    held.reset();
    EXPECT_TRUE(fw::URLRequestQueue::mainQueue().loadingRequests().empty());
    EXPECT_TRUE(m_delegate->events.empty());
    *m_released = true;
    loadAndWait(m_model, false);
    EXPECT_EQ(m_delegate->events, std::vector<std::string>({ "model start", "model finish" }));
}

TEST_F(URLRequestModelTest, DelegatesAreHeldWeaklyAndMayLeaveDuringDelivery)
{
    // A delegate that leaves the model when it hears the finish; the next one is still told.
    struct Leaving : RecordingModelDelegate {
        void modelDidFinishLoad(const ns::Ref<fw::Model>& model) override
        {
            RecordingModelDelegate::modelDidFinishLoad(model);
            model->removeDelegate(self<Leaving>());
        }
    };
    auto model = ns::alloc<PageModel>();
    model->baseURL = m_server.url("/select");
    auto leaving = ns::alloc<Leaving>();
    auto dying = ns::alloc<RecordingModelDelegate>();
    model->addDelegate(leaving);
    // Adding the same delegate twice keeps one entry, so the three distinct delegates give a count
    // of 3.
    model->addDelegate(leaving);
    model->addDelegate(dying);
    model->addDelegate(m_delegate);
    EXPECT_EQ(model->delegates().size(), 3u);
    // Delegates are held weakly: once this one is destroyed, the model no longer lists it.
    dying.reset();
    EXPECT_EQ(model->delegates().size(), 2u);

    loadAndWait(model, false);
    // The delegate that leaves during the finish still hears the whole load, and the one after it
    // is still told.
    EXPECT_EQ(leaving->events, std::vector<std::string>({ "model start", "model finish" }));
    EXPECT_EQ(m_delegate->events, std::vector<std::string>({ "model start", "model finish" }));
    EXPECT_EQ(model->delegates().size(), 1u);
}

} // namespace
