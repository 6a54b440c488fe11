// Replies cut short or framed two ways by the server: a connection closed inside the header block or before
// the body's Content-Length, or a reply that gives two different lengths, is a failed request, both for a
// request and for a connection; a body closed without a length is all HTTP can know of, and stays a reply,
// as does a reply that repeats the same length.

#include "RawReplyServer.h"
#include "RecordingDelegate.h"

#include "http/Request.h"
#include "http/URLConnection.h"
#include "support/MainLoopFixture.h"

#include <gtest/gtest.h>

using namespace http_tests;

namespace {

struct HalfReplyCase {
    const char* name;
    const char* reply;
    bool fails;
    const char* body;   // of a reply that does not fail
    const char* length; // the Content-Length field of a reply that does not fail ("" when it has none)
};

void PrintTo(const HalfReplyCase& param, std::ostream* out) { *out << param.name; }

class HalfReplyTest : public testing_support::MainLoopFixture, public ::testing::WithParamInterface<HalfReplyCase> {
protected:
    RawReplyServer server { GetParam().reply };
};

TEST_P(HalfReplyTest, ARequestFailsOnlyWhenTheReplyIsKnownToBeBroken)
{
    const auto& param = GetParam();
    auto delegate = std::make_shared<RecordingDelegate>();
    auto request = makeRequest(server.url("/cut"));
    request->setDelegate(delegate);
    request->startAsynchronous();
    ASSERT_TRUE(spinUntil([&] { return delegate->ended(); }, "the request to end"));
    if (param.fails) {
        EXPECT_EQ(delegate->count("failed"), 1u);
        ASSERT_TRUE(request->error());
        EXPECT_EQ(request->error()->kind, http::ErrorKind::ConnectionFailure);
    } else {
        EXPECT_EQ(delegate->count("finished"), 1u);
        EXPECT_FALSE(request->error());
        EXPECT_EQ(request->responseString(), param.body);
        EXPECT_EQ(request->responseHeader("Content-Length").value_or(""), param.length);
    }
}

TEST_P(HalfReplyTest, ASynchronousRequestAndAConnectionSeeTheSame)
{
    const auto& param = GetParam();
    auto request = makeRequest(server.url("/cut"));
    request->startSynchronous();
    EXPECT_EQ(request->error().has_value(), param.fails);

    http::URLRequest plain;
    plain.url = server.url("/cut");
    auto result = http::URLConnection::sendSynchronousRequest(plain);
    EXPECT_EQ(result.error.has_value(), param.fails);
}

INSTANTIATE_TEST_SUITE_P(Replies, HalfReplyTest,
    ::testing::Values(
        HalfReplyCase { "ClosedInsideTheHeaderBlock", "HTTP/1.1 200 OK\r\nContent-Type: image/png\r\n", true, "", "" },
        HalfReplyCase { "ClosedAfterTheStatusLine", "HTTP/1.1 200 OK\r\n", true, "", "" },
        HalfReplyCase { "BodyShorterThanItsLength", "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nshort", true, "", "" },
        HalfReplyCase { "WholeBody", "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nwhole", false, "whole", "5" },
        HalfReplyCase { "BodyClosedWithoutALength", "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\nhalf", false, "half", "" },
        HalfReplyCase { "TwoDifferentLengths", "HTTP/1.1 200 OK\r\nContent-Length: 7\r\nContent-Length: 5\r\n\r\nwhole!!", true, "", "" },
        HalfReplyCase { "TwoDifferentLengthsInOneField", "HTTP/1.1 200 OK\r\nContent-Length: 5, 7\r\n\r\nwhole", true, "", "" },
        HalfReplyCase { "TheSameLengthTwice", "HTTP/1.1 200 OK\r\nContent-Length: 5\r\ncontent-length: 5\r\n\r\nwhole", false, "whole", "5" }),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
