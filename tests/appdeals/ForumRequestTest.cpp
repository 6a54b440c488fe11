// The forum requests of the plain queue without a network: the exact form each of the ten operations
// posts (text values escaped as form components, so "&", "=" and blanks stay inside their field), and what
// the finish hook makes of the received bytes for each operation.

#include "services/ForumComment.h"
#include "services/ForumRequest.h"

#include "foundation/Text.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// No test opens a connection to this address; it only has to appear at the start of each built
// URL.
constexpr const char* kAddress = "http://127.0.0.1:8460/hub460forum/ForumService.ashx";

// The name begins with the operation's number, which is also the "opt" value in the expected body.
struct FormCase {
    const char* name;
    std::function<void(ForumRequest&)> build;
    ForumOperation operation;
    std::string body;
};

// Escapes are percent-encoded UTF-8, so "&" becomes %26, "=" %3D, a blank %20 and ":" %3A. The id
// 9007199254740993 is 2^53 + 1, which a double cannot hold, so the body shows that the number was
// written exactly.
const FormCase kFormCases[] = {
    { "1 user of a machine", [](ForumRequest& r) { r.getUserID("ABC", kAddress); }, ForumOperation::GetUserID,
        "opt=1&MachineID=ABC" },
    { "1 a machine id with form syntax", [](ForumRequest& r) { r.getUserID("A&B=C D", kAddress); },
        ForumOperation::GetUserID, "opt=1&MachineID=A%26B%3DC%20D" },
    { "2 rating of an app", [](ForumRequest& r) { r.getAppRate(581001, kAddress); }, ForumOperation::GetAppRate,
        "opt=2&AppID=581001" },
    { "3 a comment with form syntax and Chinese text",
        [](ForumRequest& r) { r.commitComment(12, 34, 0, "好用 & 免费=值", kAddress); }, ForumOperation::CommitComment,
        "opt=3&AppID=12&UserID=34&ReplyTo=0&Comment=%E5%A5%BD%E7%94%A8%20%26%20%E5%85%8D%E8%B4%B9%3D%E5%80%BC" },
    { "4 a user's name", [](ForumRequest& r) { r.commitUserName(1001, "小明&Rate=5", kAddress); },
        ForumOperation::CommitUserName, "opt=4&UserID=1001&UserName=%E5%B0%8F%E6%98%8E%26Rate%3D5" },
    { "5 a rate submitted", [](ForumRequest& r) { r.commitAppRate(12, 34, 5, kAddress); },
        ForumOperation::CommitAppRate, "opt=5&AppID=12&UserID=34&Rate=5" },
    { "6 an attitude, numbers signed 64-bit",
        [](ForumRequest& r) { r.commitAttitude(9007199254740993, -1, -2, kAddress); }, ForumOperation::CommitAttitude,
        "opt=6&ThreadID=9007199254740993&UserID=-1&Attitude=-2" },
    { "7 comments since a time",
        [](ForumRequest& r) { r.getComments_StartTime_withUrl(12, "2013-09-01 10:20:30", kAddress); },
        ForumOperation::GetCommentsSince, "opt=7&AppID=12&StartTime=2013-09-01%2010%3A20%3A30" },
    { "8 a user's rate", [](ForumRequest& r) { r.getUserRate(12, 34, kAddress); }, ForumOperation::GetUserRate,
        "opt=8&AppID=12&UserID=34" },
    { "9 comment count", [](ForumRequest& r) { r.getCommentCount(12, kAddress); }, ForumOperation::GetCommentCount,
        "opt=9&AppID=12" },
    { "10 comments after an id", [](ForumRequest& r) { r.getComments_LastCommentID_withUrl(12, 40, kAddress); },
        ForumOperation::GetCommentsAfter, "opt=10&AppID=12&LastCommentID=40" },
};

// A fresh request per case keeps one case's form out of the next one's checks.
TEST(ForumRequest, EachOperationPostsItsFormToTheGivenAddress)
{
    for (const FormCase& c : kFormCases) {
        SCOPED_TRACE(c.name);
        auto request = ns::alloc<ForumRequest>()->init();
        c.build(*request);
        EXPECT_EQ(request->currentOpration(), c.operation);
        ASSERT_TRUE(request->urlRequest().has_value());
        const http::URLRequest& sent = *request->urlRequest();
        EXPECT_EQ(sent.httpMethod, "POST");
        // Only the prefix is checked, since the random value differs on each build.
        EXPECT_TRUE(ns::hasPrefix(sent.url, std::string(kAddress) + "?random=")) << sent.url;
        EXPECT_EQ(std::string(sent.body.begin(), sent.body.end()), c.body);
    }
}

TEST(ForumRequest, TheFinishHookReadsTheReplyOfEachOperation)
{
    // Two ForumThread records under one root, the second with no Comment element.
    const std::string list = "<a><ForumThread><ID>4</ID><Comment>嗯</Comment></ForumThread>"
                             "<ForumThread><ID>5</ID></ForumThread></a>";
    struct Case {
        const char* name;
        std::function<void(ForumRequest&)> build;
        std::string reply;
        // What the data source shows: the text, "<n> comments" for a list, or "null".
        std::string expected;
    };
    const Case cases[] = {
        { "1 text", [](ForumRequest& r) { r.getUserID("ABC", kAddress); }, "1001 小明", "1001 小明" },
        { "9 text", [](ForumRequest& r) { r.getCommentCount(1, kAddress); }, "2", "2" },
        { "8 text that is no UTF-8 reads empty", [](ForumRequest& r) { r.getUserRate(1, 2, kAddress); },
            "4\xff\xfe", "" },
        { "3 a comment list", [](ForumRequest& r) { r.commitComment(1, 2, 0, "x", kAddress); }, list, "2 comments" },
        { "10 an empty reply is an empty list",
            [](ForumRequest& r) { r.getComments_LastCommentID_withUrl(1, 0, kAddress); }, "", "0 comments" },
        { "10 an HTML page is an empty list",
            [](ForumRequest& r) { r.getComments_LastCommentID_withUrl(1, 0, kAddress); },
            "<!DOCTYPE html><html><body>502</body></html>", "0 comments" },
        { "7 is not read", [](ForumRequest& r) { r.getComments_StartTime_withUrl(1, "2013", kAddress); }, list,
            "null" },
        { "6 is not read", [](ForumRequest& r) { r.commitAttitude(4, 2, 1, kAddress); }, "1", "null" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto request = ns::alloc<ForumRequest>()->init();
        c.build(*request);
        // Feeding the bytes and then calling the finish hook by hand plays out a received reply
        // with no connection at all.
        request->pushData(ns::Data(c.reply.begin(), c.reply.end()));
        request->requestFinish();
        const ns::Value& result = request->dataSource();
        // A null result means the operation's reply is not read, an array is a comment list shown
        // as its count, and anything else is text.
        if (result.isNull())
            EXPECT_EQ("null", c.expected);
        else if (result.isArray())
            EXPECT_EQ(std::to_string(result.count()) + " comments", c.expected);
        else
            EXPECT_EQ(result.asText(), c.expected);
    }
}

TEST(ForumRequest, ACommentListHoldsTheRecordsInDocumentOrder)
{
    // The second record has no ReplyTo, so only the first one's 17 is checked.
    const std::string list = "<a><ForumThread><ID>4</ID><ReplyTo>17</ReplyTo></ForumThread>"
                             "<ForumThread><ID>5</ID></ForumThread></a>";
    auto request = ns::alloc<ForumRequest>()->init();
    request->getComments_LastCommentID_withUrl(1, 3, kAddress);
    request->pushData(ns::Data(list.begin(), list.end()));
    request->requestFinish();
    const ns::Value& comments = request->dataSource();
    ASSERT_EQ(comments.count(), 2u);
    const auto first = comments[0].asObject<ForumComment>();
    const auto second = comments[1].asObject<ForumComment>();
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->ID, 4);
    EXPECT_EQ(first->ReplyTo, 17);
    EXPECT_EQ(second->ID, 5);
}

} // namespace
