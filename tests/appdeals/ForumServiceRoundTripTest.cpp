// Both forum front ends against the local forum service: every operation answered, a posted comment, name,
// rate and attitude read back, and each broken reply ending its request with exactly one result: an empty
// one, the reply's own text, or an error.

#include "ForumTestSupport.h"

#include "device/Settings.h"
#include "foundation/SharedInstance.h"
#include "foundation/Text.h"
#include "localservices/ForumService.h"
#include "localservices/LocalServices.h"
#include "services/ForumComment.h"
#include "support/MainLoopFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using forum_tests::ForumClient;
using forum_tests::ForumWaiter;
using forum_tests::ForumWitness;
using localservices::ForumService;

// Flattens a comment to "ID|UserID|UserName|ReplyTo|Comment|Support|Oppose", for example
// "3|1002|…|1|reply|0|0", so whole lists compare as strings.
std::string commentLine(const ns::Value& value)
{
    const auto c = value.asObject<ForumComment>();
    if (!c)
        return "not a comment";
    return std::to_string(c->ID) + "|" + std::to_string(c->UserID) + "|" + c->UserName + "|"
        + std::to_string(c->ReplyTo) + "|" + c->Comment + "|" + std::to_string(c->Support) + "|"
        + std::to_string(c->Oppose);
}

std::vector<std::string> commentLines(const ns::Value& list)
{
    std::vector<std::string> lines;
    for (const ns::Value& value : list.asArray())
        lines.push_back(commentLine(value));
    return lines;
}

// Each test gets its own fresh services and client, so ids, names and rates start over in every
// test.
class ForumRoundTrip : public testing_support::MainLoopFixture {
protected:
    ForumRoundTrip()
    {
        EXPECT_TRUE(m_services.start(0));
        // Points the services base setting at the started services so that requests and handlers
        // reach them.
        device::Settings::shared().setValue("ServicesBase", m_services.baseAddress());
        m_client = ns::alloc<ForumClient>();
    }
    ~ForumRoundTrip() override
    {
        // The requests end before their server does.
        ns::resetSharedInstancesForTesting();
        m_services.stop();
    }

    // Sends one forum request through the plain queue and waits for its one end.
    ForumClient::End send(const std::function<void(ForumRequest&, const std::string&)>& build)
    {
        auto request = ns::alloc<ForumRequest>()->init();
        build(*request, forumServiceURL());
        const std::size_t before = m_client->ends.size();
        m_client->send(request);
        if (!spinUntil([&] { return m_client->ends.size() > before; }, "the forum request's end"))
            return { request, false };
        // A second end from the same request would show up here as a count of two.
        EXPECT_EQ(m_client->ends.size(), before + 1);
        return m_client->ends.back();
    }

    // The data source of a request that must finish.
    ns::Value result(const std::function<void(ForumRequest&, const std::string&)>& build)
    {
        // Fails the test if the request did not finish, yet still answers its data source for the
        // checks that follow.
        const ForumClient::End end = send(build);
        EXPECT_TRUE(end.finished);
        return end.request->dataSource();
    }

    // Every value the handler's result took for one operation, once the handler is gone.
    std::vector<std::string> handlerResults(const char* key, const std::function<void(ForumRequestHandler&)>& operation)
    {
        // The handler is released right after the operation starts; waiting until the weak pointer
        // expires lets its request end and publish before the witness's values are read.
        auto handler = ns::alloc<ForumRequestHandler>()->init();
        auto witness = ns::alloc<ForumWitness>();
        handler->addObserver(witness, key, ns::KeyValueObservingOptions::New, "witness");
        auto waiter = ns::alloc<ForumWaiter>();
        waiter->wait(handler, key, operation);
        const std::weak_ptr<ForumRequestHandler> watched = handler;
        handler.reset();
        spinUntil([&] { return watched.expired(); }, "the handler to finish its request");
        return witness->values;
    }

    localservices::LocalServices m_services { localservices::LocalServices::Options {} };
    ns::Ref<ForumClient> m_client;
};

TEST_F(ForumRoundTrip, TheHandlersOperationsReadWhatWasPosted)
{
    using H = ForumRequestHandler;
    // User ids are handed out from 1001 per distinct machine id, so the second machine, "machine
    // A", becomes 1002.
    const auto user = handlerResults(H::kUserIDResultKey, [](H& h) { h.getUserID("machine A&B=1"); });
    EXPECT_EQ(user, std::vector<std::string> { "1001 用户1001" });
    // The same machine is the same user; the machine id arrived whole, "&" and "=" included.
    EXPECT_EQ(handlerResults(H::kUserIDResultKey, [](H& h) { h.getUserID("machine A&B=1"); }), user);
    EXPECT_EQ(handlerResults(H::kUserIDResultKey, [](H& h) { h.getUserID("machine A"); }),
        std::vector<std::string> { "1002 用户1002" });

    // With no rates the app rate is "0"; after 5 from 1001 and 4 from 1002 it is "4.5", their
    // mean.
    EXPECT_EQ(handlerResults(H::kAppRateResultKey, [](H& h) { h.getAppRate(12); }), std::vector<std::string> { "0" });
    EXPECT_EQ(handlerResults(H::kCommitAppRateResultKey, [](H& h) { h.commitAppRate(12, 1001, 5); }),
        std::vector<std::string> { "1" });
    EXPECT_EQ(handlerResults(H::kCommitAppRateResultKey, [](H& h) { h.commitAppRate(12, 1002, 4); }),
        std::vector<std::string> { "1" });
    EXPECT_EQ(handlerResults(H::kUserRateResultKey, [](H& h) { h.getUserRate(12, 1001); }),
        std::vector<std::string> { "5" });
    EXPECT_EQ(handlerResults(H::kAppRateResultKey, [](H& h) { h.getAppRate(12); }), std::vector<std::string> { "4.5" });
}

TEST_F(ForumRoundTrip, APostedCommentIsReadBackWhole)
{
    using R = ForumRequest;
    // The text mixes a blank, "&", "=", "+" and Chinese, all of which must survive the form
    // encoding and the XML reply.
    const std::string text = "好用 & 免费=值 +1";
    EXPECT_EQ(result([](R& r, const std::string& url) { r.getUserID("phone", url); }), ns::Value("1001 用户1001"));
    // The name holds "&UserID=2", yet it is stored whole and does not change the user id field.
    EXPECT_EQ(result([](R& r, const std::string& url) { r.commitUserName(1001, "小明&UserID=2", url); }),
        ns::Value("1"));
    // A comment post answers the app's whole comment list: here one comment, with ID 1 and no
    // support or oppose yet.
    EXPECT_EQ(commentLines(result([&](R& r, const std::string& url) { r.commitComment(12, 1001, 0, text, url); })),
        std::vector<std::string> { "1|1001|小明&UserID=2|0|" + text + "|0|0" });
    // Comment ids are counted across apps, so app 99's first comment gets ID 2, and its list holds
    // only that comment.
    EXPECT_EQ(commentLines(result([](R& r, const std::string& url) { r.commitComment(99, 1001, 0, "other app", url); })),
        std::vector<std::string> { "2|1001|小明&UserID=2|0|other app|0|0" });
    // User 1002 posted no name, so the default name that came with its user id shows in the reply
    // to comment 1.
    EXPECT_EQ(commentLines(result([](R& r, const std::string& url) { r.commitComment(12, 1002, 1, "reply", url); })),
        (std::vector<std::string> { "1|1001|小明&UserID=2|0|" + text + "|0|0", "3|1002|用户1002|1|reply|0|0" }));

    // Attitudes are not read back by their own request, but show in the next list.
    EXPECT_TRUE(result([](R& r, const std::string& url) { r.commitAttitude(1, 1002, 1, url); }).isNull());
    EXPECT_TRUE(result([](R& r, const std::string& url) { r.commitAttitude(1, 1003, 0, url); }).isNull());
    EXPECT_TRUE(
        result([](R& r, const std::string& url) { r.getComments_StartTime_withUrl(12, "2000-01-01 00:00:00", url); })
            .isNull());
    // After comment id 0 every comment of app 12 comes back (1 and 3); after id 1 only comment 3
    // does.
    EXPECT_EQ(commentLines(result([](R& r, const std::string& url) { r.getComments_LastCommentID_withUrl(12, 0, url); })),
        (std::vector<std::string> { "1|1001|小明&UserID=2|0|" + text + "|1|1", "3|1002|用户1002|1|reply|0|0" }));
    EXPECT_EQ(commentLines(result([](R& r, const std::string& url) { r.getComments_LastCommentID_withUrl(12, 1, url); })),
        std::vector<std::string> { "3|1002|用户1002|1|reply|0|0" });
    // App 12 has comments 1 and 3, while comment 2 belongs to app 99, so the count is "2".
    EXPECT_EQ(result([](R& r, const std::string& url) { r.getCommentCount(12, url); }), ns::Value("2"));

    // The only rate in this test is 3 from user 1001, so the app rate reads "3.0"; the mean is
    // written with one decimal.
    EXPECT_EQ(result([](R& r, const std::string& url) { r.commitAppRate(12, 1001, 3, url); }), ns::Value("1"));
    EXPECT_EQ(result([](R& r, const std::string& url) { r.getUserRate(12, 1001, url); }), ns::Value("3"));
    EXPECT_EQ(result([](R& r, const std::string& url) { r.getAppRate(12, url); }), ns::Value("3.0"));
}

TEST_F(ForumRoundTrip, EachBrokenReplyGivesTheHandlerOneResult)
{
    // Each id makes the service misbehave in its own way when asked about that app.
    struct Case {
        std::int64_t appID;
        const char* expectedPrefix; // "" for exactly the empty text
    };
    const Case cases[] = {
        { ForumService::kEmptyBodyID, "" },
        // A page that arrives with 200 is text to the handler, which cannot tell it from an answer.
        { ForumService::kHtmlPageID, "<!DOCTYPE html>" },
        { ForumService::kMalformedID, "<?xml" },
        { ForumService::kServerErrorID, "error" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.appID);
        const auto values = handlerResults(
            ForumRequestHandler::kAppRateResultKey, [&](ForumRequestHandler& h) { h.getAppRate(c.appID); });
        ASSERT_EQ(values.size(), 1u);
        // An empty prefix stands for exactly the empty text, since every text starts with "".
        if (*c.expectedPrefix)
            EXPECT_TRUE(ns::hasPrefix(values[0], c.expectedPrefix)) << values[0];
        else
            EXPECT_EQ(values[0], "");
    }
}

// The comment post expects a list and the count expects text, so both reply kinds are tried
// against each broken reply.
TEST_F(ForumRoundTrip, EachBrokenReplyEndsAQueuedRequestOnce)
{
    struct Case {
        std::int64_t appID;
        bool finished;
    };
    const Case cases[] = {
        { ForumService::kEmptyBodyID, true },
        { ForumService::kHtmlPageID, true },
        { ForumService::kMalformedID, true },
        { ForumService::kServerErrorID, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.appID);
        const auto list = send([&](ForumRequest& r, const std::string& url) { r.commitComment(c.appID, 1, 0, "x", url); });
        EXPECT_EQ(list.finished, c.finished);
        const auto count = send([&](ForumRequest& r, const std::string& url) { r.getCommentCount(c.appID, url); });
        EXPECT_EQ(count.finished, c.finished);
        // Finished requests give an empty comment list; a server error ends both without
        // finishing, leaving their data sources null.
        if (c.finished) {
            // A comment list that cannot be read is an empty list.
            EXPECT_TRUE(list.request->dataSource().isArray());
            EXPECT_EQ(list.request->dataSource().count(), 0u);
        } else {
            EXPECT_TRUE(list.request->dataSource().isNull());
            EXPECT_TRUE(count.request->dataSource().isNull());
        }
    }
}

} // namespace
