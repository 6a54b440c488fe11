// Addresses of any scheme but http and https are refused before anything is sent, whether a request
// names them or a redirect does: a gopher or dict address would otherwise deliver raw bytes to any
// port, and a file address would read local files.

#include "RawReplyServer.h"
#include "RecordingDelegate.h"

#include "http/Request.h"
#include "http/URLConnection.h"
#include "support/HTTPTestServer.h"
#include "support/MainLoopFixture.h"

#include <gtest/gtest.h>

using namespace http_tests;
using testing_support::HTTPTestServer;

namespace {

constexpr const char* kRefusalText = "only http and https are allowed";

class SchemeTest : public testing_support::MainLoopFixture {
protected:
    // What a listener would answer if the client spoke to it.
    RawReplyServer listener { "220 hello\r\n" };
    HTTPTestServer server;

    void expectRefused(const std::optional<http::Error>& error)
    {
        ASSERT_TRUE(error.has_value()) << "a refused scheme must fail the request";
        EXPECT_EQ(error->kind, http::ErrorKind::ConnectionFailure);
        EXPECT_NE(error->message.find(kRefusalText), std::string::npos) << error->message;
        EXPECT_EQ(listener.connections(), 0u) << "nothing may reach the listener";
    }

    // A route that redirects to an address of another scheme.
    std::string redirectingURL(const std::string& target)
    {
        server.get("/hop", [target](const HTTPTestServer::Request&) {
            return HTTPTestServer::reply("moved", 302, { { "Location", target } });
        });
        return server.url("/hop");
    }
};

struct SchemeCase {
    const char* name;
    const char* scheme; // for the listener's address; null: the address below
    const char* address;
};

void PrintTo(const SchemeCase& param, std::ostream* out) { *out << param.name; }

class RefusedSchemeTest : public SchemeTest, public ::testing::WithParamInterface<SchemeCase> {
protected:
    std::string address() const
    {
        const auto& param = GetParam();
        return param.scheme ? listener.url(param.address, param.scheme) : param.address;
    }
};

TEST_P(RefusedSchemeTest, ARequestFails)
{
    auto delegate = std::make_shared<RecordingDelegate>();
    auto request = makeRequest(address());
    request->setDelegate(delegate);
    request->startAsynchronous();
    ASSERT_TRUE(spinUntil([&] { return delegate->ended(); }, "the request to end"));
    EXPECT_EQ(delegate->count("failed"), 1u);
    EXPECT_EQ(delegate->count("finished"), 0u);
    expectRefused(request->error());
}

TEST_P(RefusedSchemeTest, ASynchronousConnectionFails)
{
    http::URLRequest plain;
    plain.url = address();
    auto result = http::URLConnection::sendSynchronousRequest(plain);
    expectRefused(result.error);
}

INSTANTIATE_TEST_SUITE_P(Schemes, RefusedSchemeTest,
    ::testing::Values(SchemeCase { "Gopher", "gopher", "/1selector" }, SchemeCase { "Dict", "dict", "/d:word" },
        SchemeCase { "UpperCaseGopher", "GOPHER", "/x" }, SchemeCase { "File", nullptr, "file:///dev/null" }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SchemeTest, ARedirectToAnotherSchemeFailsTheRequest)
{
    auto delegate = std::make_shared<RecordingDelegate>();
    auto request = makeRequest(redirectingURL(listener.url("/file", "ftp")));
    request->setShouldRedirect(true);
    request->setDelegate(delegate);
    request->startAsynchronous();
    ASSERT_TRUE(spinUntil([&] { return delegate->ended(); }, "the request to end"));
    EXPECT_EQ(delegate->count("failed"), 1u);
    expectRefused(request->error());
}

TEST_F(SchemeTest, AConnectionRefusesARedirectToAnotherScheme)
{
    http::URLRequest plain;
    plain.url = redirectingURL(listener.url("/file", "ftp"));
    auto result = http::URLConnection::sendSynchronousRequest(plain);
    expectRefused(result.error);
}

TEST_F(SchemeTest, ARedirectNotFollowedIsStillAReply)
{
    auto request = makeRequest(redirectingURL(listener.url("/x", "gopher")));
    request->startSynchronous();
    EXPECT_FALSE(request->error());
    EXPECT_EQ(request->responseStatusCode(), 302);
    EXPECT_EQ(listener.connections(), 0u);
}

} // namespace
