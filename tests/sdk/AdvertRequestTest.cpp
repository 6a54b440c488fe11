// One ask of the advert service, against a test server that answers what the local services never do:
// the address an ask is sent to, and replies that must not become an advert.

#include "device/Settings.h"
#include "foundation/SharedInstance.h"
#include "sdk/AdvertRequest.h"
#include "sdk/AdvertSettings.h"
#include "support/HTTPTestServer.h"
#include "support/MainLoopFixture.h"
#include "uikit/Image.h"
#include "uikit/PNGWriter.h"

#include <variant>

using sdk::AdvertError;
using sdk::AdvertQuery;
using sdk::AdvertRequest;
using testing_support::HTTPTestServer;

namespace {

class AdvertRequestTest : public testing_support::MainLoopFixture {
protected:
    AdvertRequestTest()
    {
        // Every ask in these tests goes to the test server's "/ads" path.
        device::Settings::shared().setValue(sdk::AdvertSettings::kServiceAddressKey, ns::Value(m_server.url("/ads")));
    }
    ~AdvertRequestTest() override { ns::resetSharedInstancesForTesting(); }

    static AdvertQuery spaceQuery(const std::string& id = "7318406")
    {
        // A banner for one space id at 320 × 50 with no targeting; an empty id makes the query
        // unusable.
        return AdvertQuery { "banner", { { "space", id } }, ui::Size { 320, 50 }, {} };
    }

    AdvertRequest::Result ask(const AdvertQuery& query)
    {
        std::optional<AdvertRequest::Result> result;
        // The request is held in a local until return; the drop test below shows that releasing it
        // stops its answer.
        auto request = AdvertRequest::start(query, [&](AdvertRequest::Result answer) { result = std::move(answer); });
        EXPECT_FALSE(result.has_value()) << "the answer comes through the main loop";
        spinUntil([&] { return result.has_value(); }, "the answer");
        // If the wait gives up, a default error is returned, so the caller's checks fail rather
        // than read an empty optional.
        return result.value_or(AdvertError {});
    }

    HTTPTestServer m_server;
};

std::string advertRequestPNG()
{
    // A valid picture at the banner's size, as bytes in a string for a reply body.
    const ns::Data png = ui::PNGWriter::opaque(320, 50, 10, 20, 30);
    return std::string(png.begin(), png.end());
}

TEST_F(AdvertRequestTest, TheAddressCarriesIdsSizeAndAnswersAsComponents)
{
    AdvertQuery query = spaceQuery("a&b=c");
    query.size = ui::Size { 640.4, 99.6 };
    query.targeting.gender = sdk::AdvertGender::Female;
    query.targeting.postalCode = "100 032";
    query.targeting.keywords = { "Business", "新闻" };
    // Ids, postal code and keywords are percent-encoded, including UTF-8 text. Keywords are joined
    // by a comma (%2C). The size is rounded: 640.4 gives 640 and 99.6 gives 100. Female is sent as
    // 2.
    EXPECT_EQ(AdvertRequest::addressFor(query), m_server.url("/ads") + "/banner?space=a%26b%3Dc&width=640&height=100"
                                                     "&gender=2&postalCode=100%20032&keywords=Business%2C%E6%96%B0%E9%97%BB");

    struct Case {
        const char* what;
        AdvertQuery query;
    };
    const std::vector<Case> unusable = {
        { "no id", AdvertQuery { "banner", {}, ui::Size { 320, 50 }, {} } },
        { "an empty id", AdvertQuery { "banner", { { "publisher", "p" }, { "placement", "" } }, ui::Size { 320, 50 }, {} } },
        { "no width", AdvertQuery { "banner", { { "space", "1" } }, ui::Size { 0, 50 }, {} } },
        { "no format", AdvertQuery { "", { { "space", "1" } }, ui::Size { 320, 50 }, {} } },
    };
    for (const auto& c : unusable) {
        // An unusable query gives an empty address and fails as InvalidRequest without a request;
        // the count below confirms that none reached the server.
        EXPECT_EQ(AdvertRequest::addressFor(c.query), "") << c.what;
        const auto result = ask(c.query);
        ASSERT_TRUE(std::holds_alternative<AdvertError>(result)) << c.what;
        EXPECT_EQ(std::get<AdvertError>(result).code, AdvertError::Code::InvalidRequest) << c.what;
    }
    EXPECT_EQ(m_server.requestCount(), 0u);
}

TEST_F(AdvertRequestTest, RepliesThatAreNoAdvertFail)
{
    using Headers = std::vector<std::pair<std::string, std::string>>;
    const Headers click { { "Advert-Click", "http://127.0.0.1/pages/advert-1.html" } };
    struct Case {
        const char* what;
        HTTPTestServer::Reply reply;
        AdvertError::Code code;
    };
    // A 204 is no fill. Any other status, even with a good picture, is a service failure, as are a
    // body that is no picture and a missing or non-web click address. A body over kMaxPictureBytes
    // is a network failure.
    const std::vector<Case> cases = {
        { "no fill", HTTPTestServer::reply("", 204), AdvertError::Code::NoFill },
        { "not found", HTTPTestServer::reply("missing", 404, click), AdvertError::Code::ServiceFailed },
        { "failing", HTTPTestServer::reply(advertRequestPNG(), 500, click), AdvertError::Code::ServiceFailed },
        { "not a picture", HTTPTestServer::reply("<html>advert</html>", 200, click), AdvertError::Code::ServiceFailed },
        { "a cut picture", HTTPTestServer::reply(advertRequestPNG().substr(0, 12), 200, click), AdvertError::Code::ServiceFailed },
        { "no click address", HTTPTestServer::reply(advertRequestPNG()), AdvertError::Code::ServiceFailed },
        { "a script address", HTTPTestServer::reply(advertRequestPNG(), 200, { { "Advert-Click", "javascript:alert(1)" } }),
            AdvertError::Code::ServiceFailed },
        { "a file address", HTTPTestServer::reply(advertRequestPNG(), 200, { { "Advert-Click", "file:///etc/passwd" } }),
            AdvertError::Code::ServiceFailed },
        { "too large", HTTPTestServer::reply(std::string(AdvertRequest::kMaxPictureBytes + 1, 'x'), 200, click),
            AdvertError::Code::NetworkFailed },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The handler captures c by reference, which stays valid because each ask finishes before
        // the loop moves on.
        m_server.get("/ads/banner", [&](const HTTPTestServer::Request&) { return c.reply; });
        const auto result = ask(spaceQuery());
        ASSERT_TRUE(std::holds_alternative<AdvertError>(result));
        EXPECT_EQ(std::get<AdvertError>(result).code, c.code);
    }

    // A control reply that is accepted, proving that the route and picture above were not what
    // made the cases fail.
    m_server.get("/ads/banner", [&](const HTTPTestServer::Request&) { return HTTPTestServer::reply(advertRequestPNG(), 200, click); });
    const auto good = ask(spaceQuery());
    ASSERT_TRUE(std::holds_alternative<sdk::Advert>(good));
    EXPECT_EQ(std::get<sdk::Advert>(good).picture->size(), (ui::Size { 320, 50 }));
}

TEST_F(AdvertRequestTest, ACancelledOrDroppedAskAnswersNothing)
{
    m_server.get("/ads/banner", [&](const HTTPTestServer::Request&) {
        return HTTPTestServer::reply(advertRequestPNG(), 200, { { "Advert-Click", "http://127.0.0.1/pages/a.html" } });
    });
    int answers = 0;
    // Every ask answers through the main loop, so cancelling, or dropping before the loop spins,
    // must silence it.
    auto cancelled = AdvertRequest::start(spaceQuery(), [&](AdvertRequest::Result) { ++answers; });
    cancelled->cancel();
    auto dropped = AdvertRequest::start(spaceQuery(), [&](AdvertRequest::Result) { ++answers; });
    dropped = nullptr;
    auto invalid = AdvertRequest::start(spaceQuery(""), [&](AdvertRequest::Result) { ++answers; });
    invalid = nullptr;
    // The kept ask adds 100, so a total of exactly 100 shows that none of the three others
    // answered before it.
    auto kept = AdvertRequest::start(spaceQuery(), [&](AdvertRequest::Result) { answers += 100; });
    ASSERT_TRUE(spinUntil([&] { return answers >= 100; }, "the kept ask's answer"));
    EXPECT_EQ(answers, 100);
}

} // namespace
