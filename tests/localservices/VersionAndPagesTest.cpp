// The version check route, the web pages and the web search page of the local services.

#include "ServicesFixture.h"

#include "foundation/FileIO.h"
#include "foundation/JSON.h"
#include "foundation/URLEscaping.h"
#include "localservices/WebSearchService.h"

#include <cstddef>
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

class WebSearchRouteTest : public ServicesFixture {
protected:
    Reply search(const std::string& text)
    {
        return get(std::string(localservices::WebSearchService::kPath) + "?ie=utf-8&wd=" + ns::stringByAddingPercentEscapesForComponent(text));
    }

    static std::size_t listed(const std::string& page)
    {
        std::size_t count = 0;
        for (auto at = page.find("<li>"); at != std::string::npos; at = page.find("<li>", at + 1))
            ++count;
        return count;
    }
};

TEST_F(WebSearchRouteTest, ThePageNamesTheTextAndListsTheTitlesThatHoldIt)
{
    Reply reply = search("碧海");
    ASSERT_EQ(reply.status, 200) << reply.body;
    EXPECT_NE(reply.header("Content-Type").value_or("").find("text/html"), std::string::npos);
    EXPECT_NE(reply.body.find("<title>星澜搜索：碧海</title>"), std::string::npos) << reply.body;
    EXPECT_NE(reply.body.find("<li>碧海追踪</li>"), std::string::npos) << reply.body;
    EXPECT_EQ(reply.body.find("第1集"), std::string::npos) << "episodes are found through their series";

    // Every variety show's name holds "大舞台": the page lists the first ones only.
    EXPECT_EQ(listed(search("大舞台").body), localservices::WebSearchService::kMostResults);

    // A text that finds nothing says so, and markup in it is shown as text.
    reply = search("<b>&\"");
    ASSERT_EQ(reply.status, 200);
    EXPECT_EQ(listed(reply.body), 0u);
    EXPECT_NE(reply.body.find("星澜搜索：&lt;b&gt;&amp;&quot;"), std::string::npos) << reply.body;
    EXPECT_EQ(reply.body.find("<b>"), std::string::npos) << reply.body;
    EXPECT_NE(reply.body.find("没有找到相关结果"), std::string::npos);

    EXPECT_EQ(get(localservices::WebSearchService::kPath).status, 400);
}
