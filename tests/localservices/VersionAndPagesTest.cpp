// The version check route, the web pages and the web search page of the local services.

#include "ServicesFixture.h"

#include "foundation/FileIO.h"
#include "foundation/JSON.h"
#include "foundation/URLEscaping.h"
#include "localservices/StoreRecords.h"
#include "localservices/WebPageService.h"
#include "localservices/WebSearchService.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class VersionRouteTest : public ServicesFixture {
protected:
    // The body is parsed even when the status check fails, so a failure shows both.
    ns::Value fetch()
    {
        const Reply reply = get("/analytics/version");
        EXPECT_EQ(reply.status, 200) << reply.body;
        return ns::JSON::parse(reply.body);
    }
};

TEST_F(VersionRouteTest, AnswersTheConfiguredVersionAndAddressOnlyWhenPresent)
{
    // Before any configuration is written, the answer is an empty object.
    EXPECT_TRUE(fetch().isDictionary());
    EXPECT_EQ(fetch().count(), 0u);

    // The services pick up the rewritten file on the next request; there is no restart between the
    // writes.
    ASSERT_TRUE(ns::writeFileAtomically(configPath(), std::string_view(R"({"latest_version": "2.1", "player_tab": "no"})")));
    ns::Value answer = fetch();
    EXPECT_EQ(answer["version"].stringValue(), "2.1");
    // Unknown keys such as player_tab are not passed through, and "address" appears only when
    // latest_version_address is set.
    EXPECT_FALSE(answer.contains("address"));
    EXPECT_FALSE(answer.contains("player_tab"));

    ASSERT_TRUE(ns::writeFileAtomically(configPath(),
        std::string_view(R"({"latest_version": 3, "latest_version_address": "http://127.0.0.1/app"})")));
    answer = fetch();
    // A numeric latest_version is answered as the text "3".
    EXPECT_EQ(answer["version"].stringValue(), "3");
    EXPECT_EQ(answer["address"].stringValue(), "http://127.0.0.1/app");
}

TEST_F(VersionRouteTest, ABrokenConfigurationShowsAsAnError)
{
    // Unparsable JSON gives status 500 rather than an empty answer.
    ASSERT_TRUE(ns::writeFileAtomically(configPath(), std::string_view("[1, 2")));
    EXPECT_EQ(get("/analytics/version").status, 500);
}

class WebPageRouteTest : public ServicesFixture {};

// Its name aside, the page reads in Chinese, as the app around it does.
TEST_F(WebPageRouteTest, APageNamedByItsPathCarriesThatTitleAndSpeaksChinese)
{
    const Reply reply = get("/pages/disk-timer-1.0.html");
    ASSERT_EQ(reply.status, 200);
    EXPECT_NE(reply.header("Content-Type").value_or("").find("text/html"), std::string::npos);
    EXPECT_NE(reply.body.find("<title>disk-timer-1.0</title>"), std::string::npos) << reply.body;
    // What the page shows: its text outside the tags, the name taken out.
    std::string shown;
    bool inTag = false;
    for (char c : reply.body) {
        if (c == '<' || c == '>')
            inTag = c == '<';
        else if (!inTag)
            shown += c;
    }
    // Each search starts from the beginning again, so every occurrence is erased.
    for (std::size_t name; (name = shown.find("disk-timer-1.0")) != std::string::npos;)
        shown.erase(name, std::string_view("disk-timer-1.0").size());
    EXPECT_TRUE(holdsChinese(shown)) << shown;
    // Once the name is removed, no Latin letter may remain in the shown text.
    EXPECT_EQ(shown.find_first_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"), std::string::npos) << shown;
}

TEST_F(WebPageRouteTest, OtherNamesAreNotFound)
{
    // These names are rejected: empty or extension-only, wrong ending, escaped characters,
    // subfolders, leading or doubled dots, and a 65-character name.
    const std::string names[] = {"/pages/", "/pages/.html", "/pages/a.htm", "/pages/a%3Cb.html", "/pages/a/b.html",
        "/pages/..%2Fetc.html", "/pages/" + std::string(65, 'x') + ".html", "/pages/.a.html", "/pages/a..b.html", "/pages/...html"};
    for (const std::string& target : names)
        EXPECT_EQ(get(target).status, 404) << target;
    // 64 characters is still accepted, so 64 is the longest name.
    EXPECT_EQ(get("/pages/" + std::string(64, 'x') + ".html").status, 200);
}

// Every page the store's records send the app to opens: the web-disk pages of every version (their names
// carry the version, "disk-timer-1.0"), the topics' pages and the pages of the page adverts.
TEST_F(WebPageRouteTest, EveryPageTheStoreNamesIsServed)
{
    const auto& store = localservices::StoreRecords::shared();
    std::vector<std::string> pages;
    // The album comes first and its versions' pages are checked too.
    std::vector<const localservices::StoreApp*> apps { &store.album() };
    for (const auto& app : store.apps())
        apps.push_back(&app);
    for (const auto* app : apps)
        for (const auto& version : app->versions)
            for (const auto& variant : version.fastUrls)
                pages.push_back(variant.path);
    std::vector<std::int64_t> topicPages;
    for (const auto& topic : store.topics())
        topicPages.push_back(topic.topicId);
    for (const auto& advert : store.pageAdverts())
        topicPages.push_back(advert.pageId);
    // Each topic id and each page advert's id gets three pages: plain, pad and phone.
    for (const std::int64_t id : topicPages)
        for (const char* ending : { ".html", "-pad.html", "-phone.html" })
            pages.push_back("/pages/topic-" + std::to_string(id) + ending);
    ASSERT_GT(pages.size(), 10u);
    for (const std::string& page : pages) {
        ASSERT_TRUE(page.starts_with(localservices::WebPageService::kPrefix)) << page;
        const Reply reply = get(page);
        EXPECT_EQ(reply.status, 200) << page;
        // The name is the path without the prefix and ".html": prefix + "topic-7.html" gives
        // "topic-7".
        const std::string name = page.substr(std::string_view(localservices::WebPageService::kPrefix).size(),
            page.size() - std::string_view(localservices::WebPageService::kPrefix).size() - std::string_view(".html").size());
        EXPECT_NE(reply.body.find("<title>" + name + "</title>"), std::string::npos) << page;
    }
}

class WebSearchRouteTest : public ServicesFixture {
protected:
    Reply search(const std::string& text)
    {
        // The text is percent-escaped here because the fixture's client sends the target
        // unchanged.
        return get(std::string(localservices::WebSearchService::kPath) + "?ie=utf-8&wd=" + ns::stringByAddingPercentEscapesForComponent(text));
    }

    static std::size_t listed(const std::string& page)
    {
        std::size_t count = 0;
        // Searching again from at + 1 counts every "<li>" once, including ones that touch.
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
    // Episode titles are not listed themselves; they are found through their series.
    EXPECT_EQ(reply.body.find("第1集"), std::string::npos) << "episodes are found through their series";

    // Every variety show's name holds "大舞台": the page lists the first ones only.
    EXPECT_EQ(listed(search("大舞台").body), localservices::WebSearchService::kMostResults);

    // A text that finds nothing says so, and markup in it is shown as text.
    reply = search("<b>&\"");
    ASSERT_EQ(reply.status, 200);
    EXPECT_EQ(listed(reply.body), 0u);
    // The text is shown HTML-escaped, and the raw "<b>" must appear nowhere in the page.
    EXPECT_NE(reply.body.find("星澜搜索：&lt;b&gt;&amp;&quot;"), std::string::npos) << reply.body;
    EXPECT_EQ(reply.body.find("<b>"), std::string::npos) << reply.body;
    EXPECT_NE(reply.body.find("没有找到相关结果"), std::string::npos);

    // Without the wd parameter the route answers 400.
    EXPECT_EQ(get(localservices::WebSearchService::kPath).status, 400);
}
