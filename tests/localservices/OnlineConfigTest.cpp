// The online configuration parameters: read from the configuration file at every request.

#include "ServicesFixture.h"


#include "foundation/FileIO.h"
#include "foundation/JSON.h"
#include "foundation/Log.h"
#include "foundation/Value.h"

#include <filesystem>

namespace {

// The route that every test in this file fetches.
const std::string kPath = "/analytics/onlineconfig";

} // namespace

class OnlineConfigTest : public ServicesFixture {
protected:
    // A status other than 200 or a body that is not a JSON object is recorded as a failure without
    // stopping the test. The parsed value is returned either way.
    ns::Value fetch()
    {
        const Reply reply = get(kPath);
        EXPECT_EQ(reply.status, 200) << reply.body;
        const ns::Value parsed = ns::JSON::parse(reply.body);
        EXPECT_TRUE(parsed.isDictionary()) << reply.body;
        return parsed;
    }
    // An ASSERT inside a void helper returns only from the helper, so the calling test keeps
    // running after a failed write.
    void writeConfig(std::string_view text) { ASSERT_TRUE(ns::writeFileAtomically(configPath(), text)); }
};

TEST_F(OnlineConfigTest, NoFileAnswersAnEmptyObject)
{
    // With no file written, the route still answers 200, with an object that has no keys.
    EXPECT_EQ(fetch().count(), 0u);
}

TEST_F(OnlineConfigTest, ReplacedFileIsReadAtTheNextRequest)
{
    writeConfig(R"({"player_tab": "no", "player_parserule": "r1"})");
    ns::Value first = fetch();
    EXPECT_EQ(first["player_tab"].stringValue(), "no");
    EXPECT_EQ(first["player_parserule"].stringValue(), "r1");

    // The second file drops player_parserule, so the answer must drop it too: nothing from the
    // earlier read is kept.
    writeConfig(R"({"player_tab": "YES"})");
    ns::Value second = fetch();
    EXPECT_EQ(second["player_tab"].stringValue(), "YES");
    EXPECT_FALSE(second.contains("player_parserule"));

    // Once the file is removed, the answer goes back to an empty object.
    std::filesystem::remove(configPath());
    EXPECT_EQ(fetch().count(), 0u);
}

TEST_F(OnlineConfigTest, NumbersAndFlagsAnswerAsTextsAndNestedValuesAreLeftOut)
{
    // The number 3 must come back as the text "3". The array and the nested object are left out.
    writeConfig(R"({"count": 3, "name": "星澜", "list": [1], "inner": {"a": "b"}})");
    ns::Value answer = fetch();
    EXPECT_TRUE(answer["count"].isText());
    EXPECT_EQ(answer["count"].asText(), "3");
    EXPECT_EQ(answer["name"].stringValue(), "星澜");
    EXPECT_FALSE(answer.contains("list"));
    EXPECT_FALSE(answer.contains("inner"));
}

TEST_F(OnlineConfigTest, ThePlaceholderOfATextNamesTheServicesThemselves)
{
    writeConfig(R"({"sport_item_cctv5": "{services}/videos/film.mp4", "plain": "services"})");
    ns::Value answer = fetch();
    EXPECT_EQ(answer["sport_item_cctv5"].stringValue(), "http://127.0.0.1:" + std::to_string(services().port()) + "/videos/film.mp4");
    EXPECT_EQ(answer["plain"].stringValue(), "services");
}

TEST_F(OnlineConfigTest, FileThatIsNotAJSONObjectAnswers500)
{
    // The capture holds the log lines so the test can check that the failure was logged under
    // "online configuration".
    ns::LogCapture capture;
    // An empty text, an array, cut-off JSON, a JSON string and non-JSON each answer 500.
    for (const char* text : {"", "[1, 2]", "{\"a\": ", "\"text\"", "not json"}) {
        writeConfig(text);
        EXPECT_EQ(get(kPath).status, 500) << text;
    }
    EXPECT_TRUE(capture.contains("online configuration"));
}

TEST(OnlineConfigDefault, CommittedFileHoldsTheKeysTheAppReads)
{
    const auto text = ns::readTextFile(ZELVANO_DEFAULT_ONLINE_CONFIG);
    ASSERT_TRUE(text.has_value());
    const ns::Value config = ns::JSON::parse(*text);
    ASSERT_TRUE(config.isDictionary());
    // Each key must hold a text; a number or a flag fails.
    for (const char* key : {"player_tab", "player_controlfull", "player_control", "player_parserule", "player_parsehdrule",
             "player_adchina", "player_adchinafull", "player_domob", "player_domobfull"}) {
        EXPECT_TRUE(config[key].isText()) << key;
    }
    EXPECT_EQ(config["player_tab"].asText(), "yes");
    EXPECT_EQ(config["player_parserule"].asText(), "r1");
    EXPECT_EQ(config["player_parsehdrule"].asText(), "r1");
}
