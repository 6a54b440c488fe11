// The store calls over HTTP: what they send, and how their one result reaches the waiting object (and
// only a waiting object that is still there), on success and on every failure.

#include "StoreTestSupport.h"

#include "device/Settings.h"
#include "foundation/SharedInstance.h"
#include "models/AppUpdateInfo.h"
#include "store/ItunesIDRequestHandler.h"
#include "store/StoreRequestBody.h"
#include "store/UpdateInfoRequestHandler.h"
#include "support/HTTPTestServer.h"
#include "support/MainLoopFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace store_delivery_test {

using namespace store_tests;
using testing_support::HTTPTestServer;

// The three store calls: a bundle-id lookup, and an update query read either for each app's first
// version only or for all versions.
enum class Call { IdLookup, FirstVersion, AllVersions };

const char* nameOf(Call call)
{
    switch (call) {
    case Call::IdLookup:
        return "id lookup";
    case Call::FirstVersion:
        return "update, first version";
    case Call::AllVersions:
        return "update, all versions";
    }
    return "";
}

// Both update calls come from the same handler class and so publish under the same key.
const char* resultKeyOf(Call call)
{
    return call == Call::IdLookup ? ItunesIDRequestHandler::kResultKey : UpdateInfoRequestHandler::kResultKey;
}

// What the call publishes when it has nothing to give.
ns::Value emptyResultOf(Call call)
{
    // The lookup publishes a map from bundle name to id, and the update calls publish a list of
    // records, so each has its own empty value.
    return call == Call::IdLookup ? ns::Value(ns::Dictionary {}) : ns::Value(ns::Array {});
}

std::shared_ptr<ContentServiceRequest> makeCall(Call call, const std::string& url)
{
    if (call == Call::IdLookup)
        return ns::alloc<ItunesIDRequestHandler>()->initWithURL(url);
    auto request = ns::alloc<UpdateInfoRequestHandler>()->initWithURL(url);
    // True only for FirstVersion. The reply test shows that this setting keeps just the first
    // version's first variant, while false keeps every variant of every version.
    request->setParserMutID(call == Call::FirstVersion);
    return request;
}

constexpr Call kEveryCall[] = { Call::IdLookup, Call::FirstVersion, Call::AllVersions };

class StoreDelivery : public testing_support::MainLoopFixture {
protected:
    // The one path every call goes to. The system version is put in the settings here and is
    // expected again inside the update body.
    static constexpr const char* kPath = "/store/call";
    static constexpr const char* kSystemVersion = "6.1.3";

    StoreDelivery()
    {
        device::Settings::shared().setValue("SystemVersion", kSystemVersion);
        // The server is destroyed when the constructor ends, so its address then points at a
        // closed port. Calls to it fail with a refused connection.
        HTTPTestServer gone;
        m_closedAddress = gone.url(kPath);
    }
    ~StoreDelivery() override
    {
        // The requests still queued end before the server goes.
        ns::resetSharedInstancesForTesting();
    }

    // Both methods of the path answer the reply from now on.
    void answer(const HTTPTestServer::Reply& reply)
    {
        // Both methods are needed because a call with empty post data sends a GET, while every
        // other call sends a POST.
        for (const char* method : { "GET", "POST" })
            m_server.handle(method, kPath, [reply](const HTTPTestServer::Request&) { return reply; });
    }

    // Starts the call for a new waiting object, with a witness watching the result too; the caller lets go
    // of the request at once. Spins until the request has ended.
    struct Outcome {
        ns::Ref<StoreWaiter> waiter;
        ns::Ref<StoreWitness> witness;
    };
    // The test drops its own reference at once, so the request lives only as long as its loading
    // does. Waiting for the weak pointer to expire proves that the request ended and let go of
    // itself.
    Outcome runCall(Call call, const std::string& url, const std::string& postData)
    {
        Outcome outcome { ns::alloc<StoreWaiter>(), ns::alloc<StoreWitness>() };
        auto request = makeCall(call, url);
        EXPECT_NE(request, nullptr);
        // If no request is made, the failed expectation above has already been reported, and the
        // waiter and witness come back empty.
        if (!request)
            return outcome;
        request->addObserver(outcome.witness, resultKeyOf(call), ns::KeyValueObservingOptions::New, "witness");
        outcome.waiter->wait(request, resultKeyOf(call), postData);
        const std::weak_ptr<ContentServiceRequest> watched = request;
        request.reset();
        spinUntil([&] { return watched.expired(); }, "the request to end and let go of itself");
        return outcome;
    }

    HTTPTestServer m_server;
    std::string m_closedAddress;
};

TEST_F(StoreDelivery, ACallPostsItsBodyOrGetsWithoutOne)
{
    struct Case {
        Call call;
        const char* postData;
    };
    const Case cases[] = {
        { Call::IdLookup, "com.a.one,com.b.two" },
        { Call::FirstVersion, "284882215,,389801252" },
        { Call::AllVersions, "7" },
        { Call::IdLookup, "" },
        { Call::AllVersions, "" },
    };
    answer(HTTPTestServer::reply(""));
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(nameOf(c.call)) + " of \"" + c.postData + "\"");
        const Outcome outcome = runCall(c.call, m_server.url(kPath), c.postData);
        const auto sent = m_server.lastRequest(kPath);
        ASSERT_TRUE(sent);
        // Empty post data means a GET with no body and no Content-Type. Otherwise the POST body
        // must equal what the body helpers build, and the update body also carries kSystemVersion.
        if (std::string(c.postData).empty()) {
            EXPECT_EQ(sent->method, "GET");
            EXPECT_TRUE(sent->body.empty());
            EXPECT_FALSE(sent->hasHeader("Content-Type"));
        } else {
            const ns::Data expected = c.call == Call::IdLookup ? itunesIDRequestBody(c.postData)
                                                               : updateInfoRequestBody(c.postData, kSystemVersion);
            EXPECT_EQ(sent->method, "POST");
            EXPECT_EQ(sent->header("Content-Type"), "application/octet-stream");
            EXPECT_EQ(ns::Data(sent->body.begin(), sent->body.end()), expected);
        }
        EXPECT_EQ(outcome.waiter->results.size(), 1u) << "a GET's reply is read as usual";
    }
}

TEST_F(StoreDelivery, TheReplyIsReadAsTheCallAsked)
{
    // One reply that both kinds of call can read: the id lookup's items are app maps too.
    ns::Value app = storeApp(581001,
        { storeVersion("2.1", { ipaVariant("u21") }, { fastVariant("f21") }),
            storeVersion("2.0", { ipaVariant("u20") }, { fastVariant("f20") }) });
    app.set("AppID", 581001);
    app.set("BundleName", "com.zelvano.sample.notes");
    const ns::Data body = packed(wrappedList({ app }));
    answer(HTTPTestServer::reply(std::string(body.begin(), body.end())));

    const Outcome lookup = runCall(Call::IdLookup, m_server.url(kPath), "com.zelvano.sample.notes");
    ASSERT_EQ(lookup.waiter->results.size(), 1u);
    EXPECT_EQ(lookup.waiter->results[0], ns::Value(ns::Dictionary { { "com.zelvano.sample.notes", 581001 } }));

    const Outcome first = runCall(Call::FirstVersion, m_server.url(kPath), "581001");
    ASSERT_EQ(first.waiter->results.size(), 1u);
    // Only the first version's ipa variant; the all-versions reading gives versions in reply
    // order, with ipa before fast within each version.
    EXPECT_EQ(summaries(UpdateInfoRequestHandler::records(first.waiter->results[0])),
        (std::vector<std::string> { "581001 2.1 ipa u21" }));

    const Outcome all = runCall(Call::AllVersions, m_server.url(kPath), "581001");
    ASSERT_EQ(all.waiter->results.size(), 1u);
    EXPECT_EQ(summaries(UpdateInfoRequestHandler::records(all.waiter->results[0])),
        (std::vector<std::string> {
            "581001 2.1 ipa u21", "581001 2.1 fast f21", "581001 2.0 ipa u20", "581001 2.0 fast f20" }));
}

TEST_F(StoreDelivery, EveryFailurePublishesExactlyOneEmptyResult)
{
    // Each fault covers one way a call can fail: no connection, a server error with or without a
    // body, an empty body, a body that is not MessagePack, or a map that has no _items.
    enum class Fault { ClosedPort, ServerError, ServerErrorWithoutBody, EmptyBody, NotMessagePack, MapWithoutItems };
    struct Case {
        const char* name;
        Fault fault;
    };
    const Case cases[] = {
        { "connection refused", Fault::ClosedPort },
        { "500 with a text", Fault::ServerError },
        { "500 without a body", Fault::ServerErrorWithoutBody },
        { "200 without a body", Fault::EmptyBody },
        { "200 with HTML", Fault::NotMessagePack },
        { "a map without _items", Fault::MapWithoutItems },
    };
    ns::Value other;
    other.set("other", 1);
    // A valid MessagePack map with only an "other" key, so parsing succeeds but there is no list
    // to read.
    const ns::Data withoutItems = packed(other);
    for (const Case& c : cases) {
        switch (c.fault) {
        case Fault::ClosedPort:
            break;
        case Fault::ServerError:
            answer(HTTPTestServer::reply("internal error", 500));
            break;
        case Fault::ServerErrorWithoutBody:
            answer(HTTPTestServer::reply("", 500));
            break;
        case Fault::EmptyBody:
            answer(HTTPTestServer::reply(""));
            break;
        case Fault::NotMessagePack:
            answer(HTTPTestServer::reply("<html><body>busy</body></html>"));
            break;
        case Fault::MapWithoutItems:
            answer(HTTPTestServer::reply(std::string(withoutItems.begin(), withoutItems.end())));
            break;
        }
        // Only the closed-port case uses the dead address. The other faults keep the handlers that
        // the switch has just installed.
        const std::string url = c.fault == Fault::ClosedPort ? m_closedAddress : m_server.url(kPath);
        for (Call call : kEveryCall) {
            SCOPED_TRACE(std::string(c.name) + ", " + nameOf(call));
            const Outcome outcome = runCall(call, url, "1");
            ASSERT_EQ(outcome.waiter->results.size(), 1u);
            EXPECT_EQ(outcome.waiter->results[0], emptyResultOf(call));
            // The witness sees one change; publishing the empty value a second time would show
            // two.
            EXPECT_EQ(outcome.witness->values.size(), 1u) << "the result is set once";
        }
    }
}

TEST_F(StoreDelivery, AWaitingObjectThatIsGoneOrClearedGetsNothing)
{
    // Three ways the waiter can be absent: it is destroyed, it removes its observer and clears the
    // original delegate, or the request is started directly without one.
    enum class Fate { Dies, ClearsItself, NeverRecorded };
    struct Case {
        const char* name;
        Fate fate;
        bool loadFails;
    };
    const Case cases[] = {
        { "dies before the reply", Fate::Dies, false },
        { "dies before the failure", Fate::Dies, true },
        { "clears itself before the reply", Fate::ClearsItself, false },
        { "clears itself before the failure", Fate::ClearsItself, true },
        { "started without a waiting object", Fate::NeverRecorded, false },
    };
    // A readable one-app reply, so the cases that do not fail show delivery being withheld and not
    // failing.
    const ns::Data body = packed(wrappedList({ storeApp(5, { storeVersion("1", { ipaVariant("u") }, {}) }) }));
    answer(HTTPTestServer::reply(std::string(body.begin(), body.end())));
    for (const Case& c : cases) {
        for (Call call : kEveryCall) {
            SCOPED_TRACE(std::string(c.name) + ", " + nameOf(call));
            auto request = makeCall(call, c.loadFails ? m_closedAddress : m_server.url(kPath));
            ASSERT_NE(request, nullptr);
            auto witness = ns::alloc<StoreWitness>();
            request->addObserver(witness, resultKeyOf(call), ns::KeyValueObservingOptions::New, "witness");
            auto waiter = ns::alloc<StoreWaiter>();
            if (c.fate == Fate::NeverRecorded) {
                // Starts the call without wait, so no waiting object is ever recorded on the
                // request.
                request->setPostData("5");
                request->startContentRequest();
            } else {
                waiter->wait(request, resultKeyOf(call), "5");
            }
            if (c.fate == Fate::Dies) {
                // The waiter is destroyed before the reply or failure arrives, which leaves waiter
                // null for the check at the end.
                waiter.reset();
            } else if (c.fate == Fate::ClearsItself) {
                request->removeObserver(waiter.get(), resultKeyOf(call));
                request->setOriginalDelegate(nullptr);
            }
            const std::weak_ptr<ContentServiceRequest> watched = request;
            request.reset();
            ASSERT_TRUE(spinUntil([&] { return watched.expired(); }, "the request to end"));
            // The witness, which is still alive, must see no change either, so in every fate the
            // request sets no result at all.
            EXPECT_TRUE(witness->values.empty()) << "no result is set at all";
            if (waiter) {
                EXPECT_TRUE(waiter->results.empty());
            }
        }
    }
}

} // namespace store_delivery_test
