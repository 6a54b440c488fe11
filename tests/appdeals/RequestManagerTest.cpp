/*
 * Tests RequestManager against a local HTTP test server: no more than four requests in flight,
 * waiting ones started in arrival order only after an earlier one has reported, exactly one
 * complete or error notice per request on the manager's worker thread, reply bodies parsed into
 * lists, form posts with a random query, and hand-over from other threads. NoticeLog observes both
 * notifications and records the request, the kind and the posting thread. HeldReplies makes server
 * routes hold their reply until the test releases it, recording arrival order, the notice count at
 * each arrival and the peak number held. The fixture's destructor releases every held reply and
 * resets shared instances before the server is torn down.
 */
#include "services/AppObject.h"
#include "services/Request.h"
#include "services/RequestManager.h"
#include "services/TopListRequest.h"
#include "services/Topic.h"
#include "services/TopicRequest.h"

#include "foundation/Log.h"
#include "foundation/NotificationCenter.h"
#include "foundation/SharedInstance.h"
#include "foundation/Thread.h"
#include "support/HTTPTestServer.h"
#include "support/MainLoopFixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

using testing_support::HTTPTestServer;

// Every notice of the queue, as the test's observers saw it.
class NoticeLog {
public:
    // The request pointer is kept only to compare identity with a test's shared_ptr, and the
    // thread is compared with the manager's worker thread.
    struct Entry {
        const Request* request;
        bool complete;
        const ns::Thread* thread;
    };

    // Both observers have an empty object filter, so a notice from any sender is recorded.
    NoticeLog()
    {
        auto& center = ns::NotificationCenter::defaultCenter();
        m_complete = center.addObserverForName(
            RequestManager::kNotificationRequestComplete, {}, [this](const ns::Notification& n) { record(n, true); });
        m_error = center.addObserverForName(
            RequestManager::kNotificationRequestError, {}, [this](const ns::Notification& n) { record(n, false); });
    }

    // The count is atomic so spinUntil predicates can poll it without taking the mutex.
    std::size_t count() const { return m_count.load(); }
    std::vector<Entry> entries() const
    {
        std::lock_guard guard(m_mutex);
        return m_entries;
    }
    std::size_t completes(const std::shared_ptr<Request>& request) const { return countOf(request, true); }
    std::size_t errors(const std::shared_ptr<Request>& request) const { return countOf(request, false); }
    // Whether the request has had its notice (either kind).
    bool reported(const std::shared_ptr<Request>& request) const
    {
        return completes(request) + errors(request) > 0;
    }

private:
    void record(const ns::Notification& notice, bool complete)
    {
        {
            std::lock_guard guard(m_mutex);
            // Notices arrive on the manager's thread while the test thread reads, so entries are
            // added under the mutex. The posting thread is taken here, at the moment the notice is
            // delivered.
            m_entries.push_back({ notice.object().asObject<Request>().get(), complete, ns::Thread::currentThread().get() });
        }
        // The count goes up only after the entry is stored, so once count() reaches n, entries()
        // already holds all n.
        m_count.fetch_add(1);
    }
    std::size_t countOf(const std::shared_ptr<Request>& request, bool complete) const
    {
        std::lock_guard guard(m_mutex);
        std::size_t n = 0;
        for (const Entry& e : m_entries)
            n += e.request == request.get() && e.complete == complete;
        return n;
    }

    mutable std::mutex m_mutex;
    std::vector<Entry> m_entries;
    std::atomic<std::size_t> m_count { 0 };
    ns::NotificationCenter::Observation m_complete;
    ns::NotificationCenter::Observation m_error;
};

// Replies that the server holds open until the test releases them. Records the order of arrival, how
// many notices had been posted when each request arrived, and how many were being held at once.
class HeldReplies {
public:
    HeldReplies(HTTPTestServer& server, const NoticeLog& notices) : m_server(server), m_notices(notices) {}

    void serve(const std::string& path, std::string body)
    {
        // The handler runs on the server's side as each request arrives. Under one lock it records
        // the arrival, the number of notices posted so far, and the new held count with its
        // running peak.
        m_server.get(path, [this, path, body](const HTTPTestServer::Request&) {
            {
                std::lock_guard guard(m_mutex);
                m_arrivals.push_back(path);
                // For a waiting request this shows how many earlier requests had reported before
                // it reached the server. The first test expects 1 for the fifth.
                m_noticesAtArrival[path] = m_notices.count();
                m_maxHeld = std::max(m_maxHeld, ++m_held);
            }
            HTTPTestServer::Reply reply;
            reply.contentType = "application/json";
            // The length is fixed here because the body is written later by the stream callback,
            // which blocks until the path is released.
            reply.streamLength = body.size();
            reply.stream = [this, path, body](HTTPTestServer::StreamSink& sink) {
                // The sink is held for as long as the predicate is true, that is until this path,
                // or everything, has been released.
                m_server.holdWhile(sink, [this, path] { return !isReleased(path); });
                {
                    // Counted out before the body goes, so the client cannot start another request first.
                    std::lock_guard guard(m_mutex);
                    --m_held;
                }
                sink.write(body);
            };
            return reply;
        });
    }

    void release(const std::string& path)
    {
        std::lock_guard guard(m_mutex);
        m_released.insert(path);
    }
    void releaseAll()
    {
        std::lock_guard guard(m_mutex);
        m_releaseAll = true;
    }

    std::vector<std::string> arrivals() const
    {
        std::lock_guard guard(m_mutex);
        return m_arrivals;
    }
    std::size_t arrivalCount() const { return arrivals().size(); }
    std::size_t noticesAtArrival(const std::string& path) const
    {
        std::lock_guard guard(m_mutex);
        auto it = m_noticesAtArrival.find(path);
        // A path that never arrived gives SIZE_MAX, so an expected count of 0 cannot match it by
        // accident.
        return it == m_noticesAtArrival.end() ? SIZE_MAX : it->second;
    }
    int maxHeld() const
    {
        std::lock_guard guard(m_mutex);
        return m_maxHeld;
    }

private:
    bool isReleased(const std::string& path) const
    {
        std::lock_guard guard(m_mutex);
        // releaseAll covers paths already waiting and any that arrive later.
        return m_releaseAll || m_released.count(path) > 0;
    }

    HTTPTestServer& m_server;
    const NoticeLog& m_notices;
    mutable std::mutex m_mutex;
    std::vector<std::string> m_arrivals;
    std::map<std::string, std::size_t> m_noticesAtArrival;
    std::set<std::string> m_released;
    bool m_releaseAll = false;
    int m_held = 0;
    int m_maxHeld = 0;
};

class RequestManagerTest : public testing_support::MainLoopFixture {
protected:
    ~RequestManagerTest() override
    {
        // Releasing everything lets server callbacks still blocked in holdWhile finish, so the
        // queue's requests can complete during teardown.
        m_held.releaseAll();
        // The queue's thread stops before the server goes.
        ns::resetSharedInstancesForTesting();
    }

    template <class T = TopListRequest>
    std::shared_ptr<T> getRequest(const std::string& path)
    {
        // init() returns the base type, so the result is cast back to T. TopListRequest is the
        // default.
        auto request = std::static_pointer_cast<T>(ns::alloc<T>()->init());
        request->setGetRequest(m_server.url(path));
        return request;
    }

    // Checks that each request had exactly one notice, of the expected kind, on the manager's thread.
    void expectOneNoticeEach(const std::vector<std::shared_ptr<Request>>& requests, bool complete)
    {
        // Every logged entry must come from this thread, including notices for requests not in the
        // list.
        const ns::Thread* managerThread = RequestManager::getInstance().workerThread().get();
        for (const auto& request : requests) {
            EXPECT_EQ(m_notices.completes(request), complete ? 1u : 0u);
            EXPECT_EQ(m_notices.errors(request), complete ? 0u : 1u);
        }
        for (const NoticeLog::Entry& entry : m_notices.entries())
            EXPECT_EQ(entry.thread, managerThread) << "notices are posted on the manager's thread";
    }

    RequestManager& manager() { return RequestManager::getInstance(); }

    HTTPTestServer m_server;
    NoticeLog m_notices;
    HeldReplies m_held { m_server, m_notices };
};

TEST_F(RequestManagerTest, RunsFourAtOnceAndStartsWaitingRequestsInArrivalOrder)
{
    std::vector<std::shared_ptr<Request>> requests;
    // Six routes each answer with a one-item array whose ID is i, so request i (counted from 0)
    // should end with AppID i + 1.
    for (int i = 1; i <= 6; ++i) {
        const std::string path = "/held/" + std::to_string(i);
        m_held.serve(path, R"([{"ID":)" + std::to_string(i) + "}]");
        requests.push_back(getRequest(path));
    }
    for (const auto& request : requests)
        manager().addHttpRequst(request);

    // The first four may reach the server in any order, so only their set is compared.
    ASSERT_TRUE(spinUntil([&] { return m_held.arrivalCount() == 4; }, "the first four requests to arrive"));
    const std::vector<std::string> firstFour = m_held.arrivals();
    EXPECT_EQ(std::set<std::string>(firstFour.begin(), firstFour.end()),
        (std::set<std::string> { "/held/1", "/held/2", "/held/3", "/held/4" }));

    // Releasing /held/2 frees one place. The fifth arrival must be /held/5, and a notice count of
    // 1 at its arrival shows it started only after /held/2's complete notice.
    m_held.release("/held/2");
    ASSERT_TRUE(spinUntil([&] { return m_held.arrivalCount() == 5; }, "the fifth request to start"));
    EXPECT_EQ(m_held.arrivals()[4], "/held/5");
    EXPECT_EQ(m_held.noticesAtArrival("/held/5"), 1u) << "the fifth starts only after one of the four reported";
    EXPECT_EQ(m_notices.completes(requests[1]), 1u);

    // The same holds for the sixth request: it arrives after a second release, with two notices
    // already posted.
    m_held.release("/held/4");
    ASSERT_TRUE(spinUntil([&] { return m_held.arrivalCount() == 6; }, "the sixth request to start"));
    EXPECT_EQ(m_held.arrivals()[5], "/held/6");
    EXPECT_EQ(m_held.noticesAtArrival("/held/6"), 2u);

    m_held.releaseAll();
    ASSERT_TRUE(spinUntil([&] { return m_notices.count() == 6; }, "every request to report"));
    // A peak of 4 held at once confirms that the fifth and sixth only started after a place had
    // been freed.
    EXPECT_EQ(m_held.maxHeld(), 4);
    expectOneNoticeEach(requests, true);
    for (int i = 0; i < 6; ++i) {
        const ns::Array& list = requests[i]->dataSource().asArray();
        ASSERT_EQ(list.size(), 1u);
        EXPECT_EQ(list[0].asObject<AppObject>()->AppID, i + 1);
    }
}

TEST_F(RequestManagerTest, ANon200ReplyIsAnErrorWithoutParseAndFreesItsPlace)
{
    // The 404 carries a body that would parse, so a null dataSource shows that error replies are
    // not parsed.
    m_server.get("/gone", [](const HTTPTestServer::Request&) {
        HTTPTestServer::Reply reply;
        reply.status = 404;
        reply.body = R"([{"ID":1}])";
        reply.contentType = "application/json";
        return reply;
    });
    auto missing = getRequest("/gone");
    std::vector<std::shared_ptr<Request>> held;
    for (int i = 1; i <= 4; ++i) {
        const std::string path = "/held/" + std::to_string(i);
        m_held.serve(path, "[]");
        held.push_back(getRequest(path));
    }
    // The 404 is queued first and takes one of the four places. /held/1 to /held/3 fill the
    // others, so /held/4 waits until the 404 has reported, which is why one notice precedes its
    // arrival.
    manager().addHttpRequst(missing);
    for (const auto& request : held)
        manager().addHttpRequst(request);

    // The fourth held request waits in the backlog until the 404 has been reported.
    ASSERT_TRUE(spinUntil([&] { return m_held.arrivalCount() == 4; }, "the waiting request to start"));
    EXPECT_EQ(m_held.noticesAtArrival("/held/4"), 1u);
    EXPECT_EQ(m_notices.errors(missing), 1u);
    EXPECT_TRUE(missing->dataSource().isNull()) << "an error reply is not parsed";

    m_held.releaseAll();
    ASSERT_TRUE(spinUntil([&] { return m_notices.count() == 5; }, "every request to report"));
    expectOneNoticeEach({ missing }, false);
    expectOneNoticeEach(held, true);
    EXPECT_EQ(m_held.maxHeld(), 4) << "the waiting request took the place the 404 gave up, and no more";
}

TEST_F(RequestManagerTest, ReplyBodiesBecomeListsWhateverTheyHold)
{
    struct Case {
        const char* path;
        std::string body;
        bool topics;
        std::size_t expected;
    };
    // An empty body, HTML, truncated JSON and a JSON object all end as empty arrays with a
    // complete notice, not an error. The two-item case mixes a string ID "7" and a number ID 8.
    const Case cases[] = {
        { "/apps/empty", "", false, 0 },
        { "/apps/html", "<html>busy</html>", false, 0 },
        { "/apps/truncated", R"([{"ID":"7","Ti":"半)", false, 0 },
        { "/apps/object", R"({"ID":7})", false, 0 },
        { "/apps/two", R"([{"ID":"7","Ti":"星澜"},{"ID":8,"Dl":""}])", false, 2 },
        { "/topics/empty", "", true, 0 },
        { "/topics/one", R"([{"ID":3,"Name":"精选","AppNumber":"12"}])", true, 1 },
    };
    std::vector<std::shared_ptr<Request>> requests;
    for (const Case& c : cases) {
        const std::string body = c.body;
        m_server.get(c.path, [body](const HTTPTestServer::Request&) {
            HTTPTestServer::Reply reply;
            reply.body = body;
            reply.contentType = "application/json";
            return reply;
        });
        if (c.topics)
            requests.push_back(getRequest<TopicRequest>(c.path));
        else
            requests.push_back(getRequest<TopListRequest>(c.path));
    }
    // The capture keeps log output from the unparsable bodies out of the test run while it is in
    // scope.
    ns::LogCapture quiet;
    for (const auto& request : requests)
        manager().addHttpRequst(request);
    ASSERT_TRUE(spinUntil([&] { return m_notices.count() == requests.size(); }, "every request to report"));
    expectOneNoticeEach(requests, true);

    for (std::size_t i = 0; i < requests.size(); ++i) {
        EXPECT_TRUE(requests[i]->dataSource().isArray()) << cases[i].path;
        EXPECT_EQ(requests[i]->dataSource().count(), cases[i].expected) << cases[i].path;
        // currentData holds the raw reply bytes unchanged, including the bodies that did not
        // parse.
        EXPECT_EQ(std::string(requests[i]->currentData().begin(), requests[i]->currentData().end()), cases[i].body);
    }
    const auto app = requests[4]->dataSource()[0].asObject<AppObject>();
    ASSERT_NE(app, nullptr);
    // The ID given as the string "7" still becomes AppID 7, and the topic's AppNumber "12" becomes
    // 12.
    EXPECT_EQ(app->AppID, 7);
    EXPECT_EQ(app->Title, "星澜");
    const auto topic = requests[6]->dataSource()[0].asObject<Topic>();
    ASSERT_NE(topic, nullptr);
    EXPECT_EQ(topic->Name, "精选");
    EXPECT_EQ(topic->AppNumber, 12);
}

TEST_F(RequestManagerTest, FailuresReportOnceAndNeverHoldAPlace)
{
    std::string closedAddress;
    {
        HTTPTestServer gone;
        // The address comes from a server that is destroyed when this block ends, so nothing
        // answers there.
        closedAddress = gone.url("/apps");
    }
    m_server.get("/broken", [](const HTTPTestServer::Request&) {
        HTTPTestServer::Reply reply;
        reply.status = 500;
        reply.body = "[]";
        return reply;
    });
    m_server.get("/fine", [](const HTTPTestServer::Request&) {
        HTTPTestServer::Reply reply;
        reply.body = R"([{"ID":1}])";
        return reply;
    });

    std::vector<std::shared_ptr<Request>> failing;
    // This request never had setGetRequest called.
    failing.push_back(ns::alloc<TopListRequest>()->init()); // never set up
    // Counting the unset request, six requests fail: a closed server, an empty string, a
    // non-address, an unterminated IPv6 host and a 500 reply. That is more than the four places.
    for (const std::string& address : { closedAddress, std::string(), std::string("not an address"),
             std::string("http://[::1"), m_server.url("/broken") }) {
        auto request = std::static_pointer_cast<TopListRequest>(ns::alloc<TopListRequest>()->init());
        request->setGetRequest(address);
        failing.push_back(request);
    }
    auto fine = getRequest("/fine");

    ns::LogCapture quiet;
    for (const auto& request : failing)
        manager().addHttpRequst(request);
    // More failures than places: a failure that kept its place would leave this one waiting forever.
    manager().addHttpRequst(fine);
    // Seven notices are expected: six errors and the one success.
    ASSERT_TRUE(spinUntil([&] { return m_notices.count() == failing.size() + 1; }, "every request to report"));

    expectOneNoticeEach(failing, false);
    expectOneNoticeEach({ fine }, true);
    // Every failed request keeps a null dataSource, including the 500 whose "[]" body would
    // otherwise parse.
    for (const auto& request : failing)
        EXPECT_TRUE(request->dataSource().isNull());
    EXPECT_EQ(fine->dataSource().count(), 1u);
}

TEST_F(RequestManagerTest, PostsCarryTheBodyInUTF8AndARandomQuery)
{
    m_server.post("/forum/post.php", [](const HTTPTestServer::Request&) {
        HTTPTestServer::Reply reply;
        reply.body = "[]";
        return reply;
    });
    // The content is non-ASCII, so Content-Length must equal the UTF-8 byte count that
    // std::string::size gives, not the number of characters.
    const std::string body = "uid=7&content=这个应用很好用";
    std::vector<std::shared_ptr<Request>> posts;
    for (int i = 0; i < 2; ++i) {
        auto request = ns::alloc<Request>()->init();
        request->setPostRequest(m_server.url("/forum/post.php"), body);
        posts.push_back(request);
        manager().addHttpRequst(request);
    }
    ASSERT_TRUE(spinUntil([&] { return m_notices.count() == 2; }, "both posts to report"));
    expectOneNoticeEach(posts, true);

    const std::vector<HTTPTestServer::Request> seen = m_server.requests();
    ASSERT_EQ(seen.size(), 2u);
    std::set<std::string> targets;
    for (const HTTPTestServer::Request& request : seen) {
        EXPECT_EQ(request.method, "POST");
        EXPECT_EQ(request.body, body);
        EXPECT_EQ(request.header("Content-Length"), std::to_string(body.size()));
        EXPECT_EQ(request.header("Content-Type"), "application/x-www-form-urlencoded");
        // The target must be the path plus a random query of digits with an optional minus sign.
        EXPECT_TRUE(std::regex_match(request.target, std::regex(R"(/forum/post\.php\?random=-?[0-9]+)"))) << request.target;
        targets.insert(request.target);
    }
    EXPECT_EQ(targets.size(), 2u) << "no two posts share an address, so no cache can answer one";
}

TEST_F(RequestManagerTest, HandsOverFromAnyThread)
{
    m_server.get("/apps", [](const HTTPTestServer::Request&) {
        HTTPTestServer::Reply reply;
        reply.body = R"([{"ID":5}])";
        return reply;
    });
    std::vector<std::shared_ptr<Request>> requests;
    for (int i = 0; i < 3; ++i)
        requests.push_back(getRequest("/apps"));
    // handedOver only shows that each addHttpRequst call has returned. The predicate also waits
    // for all three notices.
    std::atomic<int> handedOver { 0 };
    for (const auto& request : requests) {
        // Each thread holds its own copy of the shared_ptr, so the request stays alive after the
        // loop. The bool reports whether the thread was started.
        ASSERT_TRUE(ns::detachNewThread([request, &handedOver] {
            RequestManager::getInstance().addHttpRequst(request);
            handedOver.fetch_add(1);
        }));
    }
    ASSERT_TRUE(spinUntil([&] { return handedOver.load() == 3 && m_notices.count() == 3; }, "every request to report"));
    // Even when requests are handed over from other threads, every notice must still be posted on
    // the manager's worker thread.
    expectOneNoticeEach(requests, true);
}

} // namespace
