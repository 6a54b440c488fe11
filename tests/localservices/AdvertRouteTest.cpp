// The advert service: answers chosen by id in the configuration file (fill, no fill, slow, silent,
// failing) for every format, the filled advert's picture and click page, malformed asks, the record of
// asks with their targeting answers, and slow and silent answers that do not hold the services' stop.

#include "ServicesFixture.h"

#include "foundation/FileIO.h"
#include "foundation/Log.h"
#include "localservices/AdvertService.h"

#include <atomic>
#include <thread>

using localservices::AdvertService;

namespace {

// The banner route. Most cases use it and add only a query.
const std::string kBanner = "/adverts/banner";

// Width and height from a PNG's header chunk; nothing when the bytes are no PNG.
std::optional<std::pair<int, int>> advertPictureSize(const std::string& png)
{
    // A PNG needs at least 24 bytes here: the 8-byte signature, a 4-byte chunk length, "IHDR" at
    // offset 12, then width at 16 and height at 20.
    if (png.size() < 24 || png.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0 || png.compare(12, 4, "IHDR") != 0)
        return std::nullopt;
    // Reads four bytes big-endian. For example, bytes 00 00 01 40 give ((0·256+0)·256+1)·256+64 =
    // 320.
    auto number = [&](std::size_t at) {
        int value = 0;
        for (std::size_t i = at; i < at + 4; ++i)
            value = value * 256 + static_cast<unsigned char>(png[i]);
        return value;
    };
    return std::pair { number(16), number(20) };
}

} // namespace

// writeConfig replaces the configuration file between asks. The tests rely on the service
// answering the next ask by the file as it now stands, without a restart.
class AdvertRouteTest : public ServicesFixture {
protected:
    void writeConfig(const std::string& text) { ASSERT_TRUE(ns::writeFileAtomically(configPath(), text)); }
};

TEST_F(AdvertRouteTest, TheConfigurationChoosesTheAnswerById)
{
    struct Case {
        const char* what;
        // When config is empty, the file is removed rather than written empty.
        std::optional<std::string> config; // nothing: no file
        std::string query;
        int status;
    };
    const std::string space = "?space=7318406&width=320&height=50";
    const std::string otherSpace = "?space=1111111&width=320&height=50";
    // Carries both a publisher id and a placement id; the cases below show which of the two the
    // service keys on.
    const std::string placement = "?publisher=Zv4Q9mT2kH7pL3xB8c&placement=17XlvM5wQe9Ra2Tn_HbK6sYd&width=320&height=50";
    const std::vector<Case> cases = {
        { "no file fills", std::nullopt, space, 200 },
        { "no adverts part fills", R"({"player_tab": "no"})", space, 200 },
        { "default answer", R"({"adverts": {"answer": "nofill"}})", space, 204 },
        { "failing", R"({"adverts": {"answer": "failing"}})", placement, 500 },
        { "an id's own answer", R"({"adverts": {"answer": "nofill", "byId": {"7318406": "fill"}}})", space, 200 },
        { "other ids keep the default", R"({"adverts": {"answer": "nofill", "byId": {"7318406": "fill"}}})", otherSpace, 204 },
        { "the placement id chooses", R"({"adverts": {"byId": {"17XlvM5wQe9Ra2Tn_HbK6sYd": "failing"}}})", placement, 500 },
        { "the publisher id does not", R"({"adverts": {"byId": {"Zv4Q9mT2kH7pL3xB8c": "failing"}}})", placement, 200 },
        { "slow still fills", R"({"adverts": {"answer": "slow", "slowSeconds": 0}})", space, 200 },
    };
    // Every case writes or removes the file before asking, so no case depends on the one before
    // it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.config)
            writeConfig(*c.config);
        else
            std::remove(configPath().c_str());
        const Reply reply = get(kBanner + c.query);
        EXPECT_EQ(reply.status, c.status) << reply.body;
        // Only a 200 carries a PNG body and the click header; 204 and 500 carry neither.
        EXPECT_EQ(advertPictureSize(reply.body).has_value(), c.status == 200);
        EXPECT_EQ(reply.header(AdvertService::kClickHeader).has_value(), c.status == 200);
    }
}

TEST_F(AdvertRouteTest, EveryFormatIsAnsweredByTheSameConfiguration)
{
    // One fill id, one failing placement id, and "nofill" for every other id. The same file must
    // steer all three formats.
    writeConfig(R"({"adverts": {"answer": "nofill", "byId": {"7318452": "fill", "8mWq2NcR5tLx_Jd7KvPz3HbF": "failing"}}})");
    struct Case {
        std::string query;
        int status;
    };
    const std::vector<Case> cases = {
        { "?space=7318452&width=320&height=480", 200 },
        { "?space=7318406&width=320&height=480", 204 },
        { "?publisher=Zv4Q9mT2kH7pL3xB8c&placement=8mWq2NcR5tLx_Jd7KvPz3HbF&width=320&height=480", 500 },
    };
    // format is a std::string so that format + c.query concatenates.
    for (const std::string format : { "banner", "interstitial", "fullscreen" }) {
        for (const auto& c : cases) {
            SCOPED_TRACE(format + c.query);
            // Cleared before each ask, so asks holds exactly this ask and its format can be
            // checked.
            services().adverts().clearAsks();
            const Reply reply = get("/adverts/" + format + c.query);
            EXPECT_EQ(reply.status, c.status);
            // On fill, the picture takes the asked 320×480; otherwise the body is no PNG at all.
            EXPECT_EQ(advertPictureSize(reply.body), c.status == 200 ? std::optional(std::pair(320, 480)) : std::nullopt);
            const auto asks = services().adverts().asks();
            ASSERT_EQ(asks.size(), 1u);
            EXPECT_EQ(asks[0].format, format);
        }
    }
}

TEST_F(AdvertRouteTest, TheCommittedConfigurationFillsEveryBuiltInId)
{
    // Reads the configuration file shipped with the project. Each of the four built-in targets
    // below must fill under it.
    const auto text = ns::readTextFile(ZELVANO_DEFAULT_ONLINE_CONFIG);
    ASSERT_TRUE(text);
    writeConfig(*text);
    for (const char* target : { "/adverts/banner?space=7318406&width=320&height=50",
             "/adverts/banner?publisher=Zv4Q9mT2kH7pL3xB8c&placement=17XlvM5wQe9Ra2Tn_HbK6sYd&width=320&height=50",
             "/adverts/fullscreen?space=7318452&width=320&height=480",
             "/adverts/interstitial?publisher=Zv4Q9mT2kH7pL3xB8c&placement=8mWq2NcR5tLx_Jd7KvPz3HbF&width=320&height=480" })
        EXPECT_EQ(get(target).status, 200) << target;
}

TEST_F(AdvertRouteTest, AFilledAdvertIsAPictureOfTheAskedSizeWithAClickPageOnTheLocalPages)
{
    std::set<std::string> pictures;
    // One id at two sizes and a second id at the first size. The set of bodies must end up with
    // three entries, so the picture depends on both size and id.
    for (const auto& [id, width, height] : { std::tuple { "7318406", 320, 50 }, std::tuple { "7318406", 640, 100 },
             std::tuple { "2000001", 320, 50 } }) {
        SCOPED_TRACE(id + std::string(" ") + std::to_string(width));
        const Reply reply = get(kBanner + "?space=" + id + "&width=" + std::to_string(width) + "&height=" + std::to_string(height));
        ASSERT_EQ(reply.status, 200);
        EXPECT_EQ(reply.header("Content-Type"), "image/png");
        EXPECT_EQ(advertPictureSize(reply.body), std::pair(width, height));
        pictures.insert(reply.body);

        // value_or("") turns a missing header into a failed prefix check rather than an empty
        // optional dereference.
        const std::string click = reply.header(AdvertService::kClickHeader).value_or("");
        const std::string local = "http://127.0.0.1:" + std::to_string(services().port());
        ASSERT_TRUE(click.starts_with(local + "/pages/")) << click;
        // The origin is stripped so the click page is fetched as a path through the same local
        // services.
        const Reply page = get(click.substr(local.size()));
        EXPECT_EQ(page.status, 200);
        // The click page's title names the advert id, so each id gets a page of its own.
        EXPECT_NE(page.body.find(std::string("<title>advert-") + id + "</title>"), std::string::npos) << page.body;
    }
    EXPECT_EQ(pictures.size(), 3u) << "sizes and ids give pictures of their own";
}

TEST_F(AdvertRouteTest, MalformedAsksAreRefused)
{
    struct Case {
        std::string target;
        int status;
    };
    // Refused in turn: a missing space, an empty space, an escaped slash, an escaped space, 49
    // digits, a placement without a publisher, an escaped parent path, a missing width, a zero
    // width, a height over 2048, a negative width, and exponent notation. An unknown format or an
    // extra path segment gives 404.
    const std::vector<Case> cases = {
        { kBanner + "?width=320&height=50", 400 },
        { kBanner + "?space=&width=320&height=50", 400 },
        { kBanner + "?space=a%2Fb&width=320&height=50", 400 },
        { kBanner + "?space=a%20b&width=320&height=50", 400 },
        { kBanner + "?space=" + std::string(49, '7') + "&width=320&height=50", 400 },
        { kBanner + "?placement=x_1&width=320&height=50", 400 },
        { kBanner + "?publisher=p&placement=..%2Fx&width=320&height=50", 400 },
        { kBanner + "?space=7318406&height=50", 400 },
        { kBanner + "?space=7318406&width=0&height=50", 400 },
        { kBanner + "?space=7318406&width=320&height=2049", 400 },
        { kBanner + "?space=7318406&width=-320&height=50", 400 },
        { kBanner + "?space=7318406&width=3e2&height=50", 400 },
        { "/adverts/popup?space=7318406&width=320&height=50", 404 },
        { "/adverts/banner/x?space=7318406&width=320&height=50", 404 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(get(c.target).status, c.status) << c.target;
    // The edges that pass: a width of exactly 2048 and a height of 1.
    EXPECT_EQ(get(kBanner + "?space=7318406&width=2048&height=1").status, 200);
}

TEST_F(AdvertRouteTest, AsksAreRecordedWithTheirTargetingAnswers)
{
    // %2C in keywords is decoded, so the recorded value reads "Business,Game".
    ASSERT_EQ(get(kBanner + "?space=7318406&width=320&height=50&gender=1&postalCode=100032&dateOfBirth=20120812"
                            "&keywords=Business%2CGame").status,
        200);
    ASSERT_EQ(get(kBanner + "?publisher=p1&placement=pl_1&width=320&height=50").status, 200);
    const auto asks = services().adverts().asks();
    ASSERT_EQ(asks.size(), 2u);
    EXPECT_EQ(asks[0].format, "banner");
    EXPECT_EQ(asks[0].value("space"), "7318406");
    EXPECT_EQ(asks[0].value("gender"), "1");
    EXPECT_EQ(asks[0].value("postalCode"), "100032");
    EXPECT_EQ(asks[0].value("dateOfBirth"), "20120812");
    EXPECT_EQ(asks[0].value("keywords"), "Business,Game");
    EXPECT_EQ(asks[1].value("placement"), "pl_1");
    // A targeting field the ask did not carry is recorded as nothing, not as an empty string.
    EXPECT_EQ(asks[1].value("gender"), std::nullopt);
    services().adverts().clearAsks();
    EXPECT_TRUE(services().adverts().asks().empty());
}

TEST_F(AdvertRouteTest, ABrokenConfigurationAnswers500)
{
    // Collects log lines so the test can check that broken files are logged under "advert
    // service".
    ns::LogCapture capture;
    // In turn: no JSON at all, adverts that is no object, an unknown answer, and a byId value that
    // is no string.
    for (const char* config : { "not json", R"({"adverts": "fill"})", R"({"adverts": {"answer": "sometimes"}})",
             R"({"adverts": {"byId": {"7318406": 3}}})" }) {
        writeConfig(config);
        EXPECT_EQ(get(kBanner + "?space=7318406&width=320&height=50").status, 500) << config;
    }
    EXPECT_TRUE(capture.contains("advert service"));
}

// A slow answer waits an hour here, a silent one for ever: were they not let go when the services stop,
// the stop would hang and the fixture's watchdog would end the test program. The silent answer is a 503.
TEST_F(AdvertRouteTest, SlowAndSilentAnswersAreLetGoWhenTheServicesStop)
{
    struct Case {
        const char* adverts;
        int status;
    };
    for (const Case c : { Case { R"({"answer": "slow", "slowSeconds": 3600})", 200 }, Case { R"({"answer": "silent"})", 503 } }) {
        SCOPED_TRACE(c.adverts);
        writeConfig(std::string(R"({"adverts": )") + c.adverts + "}");
        services().adverts().clearAsks();
        Reply reply;
        std::atomic<bool> answered = false;
        // The ask runs on its own thread, because the reply is held; the test thread stays free to
        // stop the services.
        std::thread asker([&] {
            reply = get(kBanner + "?space=7318406&width=320&height=50");
            answered = true;
        });
        // Waits until the ask is recorded, so the stop happens while the answer is being held and
        // not before the request arrives.
        spinUntil([&] { return !services().adverts().asks().empty(); }, "the ask arriving");
        EXPECT_FALSE(answered) << "answered before the services stopped";
        // stop must release the held answer for join to return. The slow answer still fills; the
        // silent one gets 503.
        services().stop();
        asker.join();
        EXPECT_EQ(reply.status, c.status);
        EXPECT_EQ(advertPictureSize(reply.body).has_value(), c.status == 200);
        // Brings the services back so the next case, and the rest of the test, have them running.
        ASSERT_TRUE(services().start(0));
    }
}
