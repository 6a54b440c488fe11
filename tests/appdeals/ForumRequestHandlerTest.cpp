// The forum handler against a test server: what it posts where, that each operation publishes exactly
// one result in its own property (the reply's text, or a distinct "error…" for a failure or a status that
// is not 2xx), and that a waiting object that is gone hears nothing.

#include "ForumTestSupport.h"

#include "device/Settings.h"
#include "foundation/SharedInstance.h"
#include "foundation/Text.h"
#include "support/HTTPTestServer.h"
#include "support/MainLoopFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <regex>
#include <string>
#include <vector>

namespace {

using forum_tests::ForumWaiter;
using forum_tests::ForumWitness;
using testing_support::HTTPTestServer;

struct Operation {
    const char* key;
    std::function<void(ForumRequestHandler&)> run;
    std::string body;
};

const Operation kOperations[] = {
    { ForumRequestHandler::kUserIDResultKey, [](ForumRequestHandler& h) { h.getUserID("ABC"); },
        "opt=1&MachineID=ABC" },
    { ForumRequestHandler::kAppRateResultKey, [](ForumRequestHandler& h) { h.getAppRate(7); }, "opt=2&AppID=7" },
    { ForumRequestHandler::kCommitAppRateResultKey, [](ForumRequestHandler& h) { h.commitAppRate(12, 34, 5); },
        "opt=5&AppID=12&UserID=34&Rate=5" },
    { ForumRequestHandler::kUserRateResultKey, [](ForumRequestHandler& h) { h.getUserRate(12, 34); },
        "opt=8&AppID=12&UserID=34" },
};

class ForumRequestHandlerTest : public testing_support::MainLoopFixture {
protected:
    ForumRequestHandlerTest()
    {
        device::Settings::shared().setValue("ForumServiceAddress", m_server.url("/"));
    }
    ~ForumRequestHandlerTest() override
    {
        // The requests end before their server does.
        ns::resetSharedInstancesForTesting();
    }

    void answer(int status, std::string body)
    {
        m_server.post(kForumServicePath, [status, body](const HTTPTestServer::Request&) {
            return HTTPTestServer::reply(body, status);
        });
    }

    // Runs the operation for a waiting object that lets go of the handler at once, until the handler is
    // gone; answers every value the result property took (a witness saw them) and what the waiter got.
    std::vector<std::string> run(const Operation& operation, std::vector<std::string>* received = nullptr)
    {
        auto handler = ns::alloc<ForumRequestHandler>()->init();
        auto witness = ns::alloc<ForumWitness>();
        handler->addObserver(witness, operation.key, ns::KeyValueObservingOptions::New, "witness");
        auto waiter = ns::alloc<ForumWaiter>();
        waiter->wait(handler, operation.key, operation.run);
        const std::weak_ptr<ForumRequestHandler> watched = handler;
        handler.reset();
        spinUntil([&] { return watched.expired(); }, "the handler to finish its request");
        if (received)
            *received = waiter->results;
        return witness->values;
    }

    HTTPTestServer m_server;
};

TEST_F(ForumRequestHandlerTest, EachOperationPostsItsFormAndPublishesTheReplyInItsProperty)
{
    answer(200, "1001 小明");
    for (const Operation& operation : kOperations) {
        SCOPED_TRACE(operation.key);
        std::vector<std::string> received;
        EXPECT_EQ(run(operation, &received), std::vector<std::string> { "1001 小明" });
        EXPECT_EQ(received, std::vector<std::string> { "1001 小明" });
        const auto request = m_server.lastRequest(kForumServicePath);
        ASSERT_TRUE(request.has_value());
        EXPECT_EQ(request->method, "POST");
        EXPECT_TRUE(std::regex_match(request->target, std::regex(R"(/hub460forum/ForumService\.ashx\?random=-?\d+)")))
            << request->target;
        EXPECT_EQ(request->body, operation.body);
        EXPECT_EQ(request->header("Content-Type"), "application/x-www-form-urlencoded");
        EXPECT_EQ(request->header("Content-Length"), std::to_string(operation.body.size()));
    }
}

TEST_F(ForumRequestHandlerTest, TextThatIsNoUTF8IsPublishedEmpty)
{
    answer(200, "5\xff");
    EXPECT_EQ(run(kOperations[3]), std::vector<std::string> { "" });
}

TEST_F(ForumRequestHandlerTest, AStatusOtherThan2xxIsAFailure)
{
    for (int status : { 500, 404, 302 }) {
        SCOPED_TRACE(status);
        answer(status, "1001 小明");
        const auto values = run(kOperations[0]);
        ASSERT_EQ(values.size(), 1u);
        EXPECT_TRUE(ns::hasPrefix(values[0], "error")) << values[0];
    }
}

TEST_F(ForumRequestHandlerTest, EveryFailureIsADistinctErrorText)
{
    // Nothing listens on the port of a server that has gone.
    std::string closedAddress;
    {
        HTTPTestServer gone;
        closedAddress = gone.url("/");
    }
    device::Settings::shared().setValue("ForumServiceAddress", closedAddress);
    const auto first = run(kOperations[3]);
    const auto second = run(kOperations[3]);
    ASSERT_EQ(first.size(), 1u);
    ASSERT_EQ(second.size(), 1u);
    EXPECT_TRUE(std::regex_match(first[0], std::regex("error[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}"))) << first[0];
    EXPECT_NE(first[0], second[0]);
}

TEST_F(ForumRequestHandlerTest, AWaitingObjectThatIsGoneHearsNothing)
{
    answer(200, "4.5");
    auto handler = ns::alloc<ForumRequestHandler>()->init();
    auto witness = ns::alloc<ForumWitness>();
    handler->addObserver(witness, ForumRequestHandler::kAppRateResultKey, ns::KeyValueObservingOptions::New, "witness");
    auto waiter = ns::alloc<ForumWaiter>();
    waiter->wait(handler, ForumRequestHandler::kAppRateResultKey, kOperations[1].run);
    waiter.reset();
    const std::weak_ptr<ForumRequestHandler> watched = handler;
    handler.reset();
    ASSERT_TRUE(spinUntil([&] { return watched.expired(); }, "the handler to finish its request"));
    EXPECT_EQ(m_server.requestCount(kForumServicePath), 1u);
    EXPECT_TRUE(witness->values.empty());
}

} // namespace
