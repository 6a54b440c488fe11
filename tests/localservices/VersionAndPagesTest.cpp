// The version check route and the web pages of the local services.

#include "ServicesFixture.h"

#include "foundation/FileIO.h"
#include "foundation/JSON.h"

#include <string>

class VersionRouteTest : public ServicesFixture {
protected:
    ns::Value fetch()
    {
        const Reply reply = get("/analytics/version");
        EXPECT_EQ(reply.status, 200) << reply.body;
        return ns::JSON::parse(reply.body);
    }
};

TEST_F(VersionRouteTest, AnswersTheConfiguredVersionAndAddressOnlyWhenPresent)
{
    EXPECT_TRUE(fetch().isDictionary());
    EXPECT_EQ(fetch().count(), 0u);

    ASSERT_TRUE(ns::writeFileAtomically(configPath(), std::string_view(R"({"latest_version": "2.1", "player_tab": "no"})")));
    ns::Value answer = fetch();
    EXPECT_EQ(answer["version"].stringValue(), "2.1");
    EXPECT_FALSE(answer.contains("address"));
    EXPECT_FALSE(answer.contains("player_tab"));

    ASSERT_TRUE(ns::writeFileAtomically(configPath(),
        std::string_view(R"({"latest_version": 3, "latest_version_address": "http://127.0.0.1/app"})")));
    answer = fetch();
    EXPECT_EQ(answer["version"].stringValue(), "3");
    EXPECT_EQ(answer["address"].stringValue(), "http://127.0.0.1/app");
}

TEST_F(VersionRouteTest, ABrokenConfigurationShowsAsAnError)
{
    ASSERT_TRUE(ns::writeFileAtomically(configPath(), std::string_view("[1, 2")));
    EXPECT_EQ(get("/analytics/version").status, 500);
}

class WebPageRouteTest : public ServicesFixture {};

TEST_F(WebPageRouteTest, APageNamedByItsPathCarriesThatTitle)
{
    const Reply reply = get("/pages/collectView.html");
    ASSERT_EQ(reply.status, 200);
    EXPECT_NE(reply.header("Content-Type").value_or("").find("text/html"), std::string::npos);
    EXPECT_NE(reply.body.find("<title>collectView</title>"), std::string::npos) << reply.body;
}

TEST_F(WebPageRouteTest, OtherNamesAreNotFound)
{
    const std::string names[] = {"/pages/", "/pages/.html", "/pages/a.htm", "/pages/a%3Cb.html", "/pages/a/b.html",
        "/pages/..%2Fetc.html", "/pages/" + std::string(65, 'x') + ".html"};
    for (const std::string& target : names)
        EXPECT_EQ(get(target).status, 404) << target;
    EXPECT_EQ(get("/pages/" + std::string(64, 'x') + ".html").status, 200);
}
