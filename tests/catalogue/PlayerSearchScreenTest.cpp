// The search results over a catalogue page, against an index and online parameters served on loopback:
// what typing shows, the web search row by the online switch and its escaped address, where a tapped result
// leads by its type, the views a failed search never shows, and a newer text's results never replaced by an
// older reply.

#include "CatalogueScreens.h"
#include "IndexServiceFixture.h"

#include "catalogue/PlayerObject.h"
#include "catalogue/PlayerObjectViewController.h"
#include "catalogue/PlayerSearchObjectDataSource.h"
#include "catalogue/PlayerSearchObjectModel.h"
#include "catalogue/PlayerSearchObjectViewController.h"
#include "catalogue/PlayerSetObjectViewController.h"
#include "catalogue/TableSearchImageItem.h"
#include "device/Settings.h"
#include "foundation/RunLoop.h"
#include "framework/Navigator.h"
#include "framework/SearchDisplay.h"
#include "framework/URLCache.h"
#include "sdk/Analytics.h"
#include "uikit/NavigationController.h"
#include "uikit/SearchBar.h"

#include <gtest/gtest.h>

#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace {

using catalogue_tests::indexField;
using catalogue_tests::indexReply;
using Text = std::optional<std::string>;

// A result document of the type, in series `id`.
std::string searchScreenDocument(const std::string& name, const Text& type, const std::string& id)
{
    std::string xml = indexField("str", "assetName", name) + indexField("str", "key", "k-" + name)
        + indexField("long", "id", id) + indexField("str", "oplusPhoto", "/icon/" + id + ".png");
    if (type)
        xml += indexField("int", "assetType", *type);
    return xml;
}

class PlayerSearchScreenTest : public catalogue_tests::IndexServiceFixture {
protected:
    PlayerSearchScreenTest()
    {
        server().get("/analytics/onlineconfig", [this](const testing_support::HTTPTestServer::Request&) {
            std::lock_guard lock(m_parametersLock);
            auto reply = testing_support::HTTPTestServer::reply(m_parameters);
            reply.contentType = "application/json";
            return reply;
        });
        device::Settings::shared().setValue("WebSearchAddress", ns::Value("http://127.0.0.1:9/web"));
        catalogue_tests::installCatalogueRoutes();
        sdk::Analytics::startWithAppkey("0123456789abcdef01234567");
    }

    // The online parameters from now on, with "player_tab" set to the text or absent.
    void setPlayerTab(const Text& playerTab)
    {
        const std::string probe = std::to_string(++m_probe);
        {
            std::lock_guard lock(m_parametersLock);
            m_parameters = catalogue_tests::onlineParametersJSON({ { "player_tab", playerTab }, { "probe", probe } });
        }
        sdk::Analytics::updateOnlineConfig();
        spinUntil([&] { return sdk::Analytics::getConfigParams("probe") == probe; }, "the online parameters");
    }

    // The film page, loaded, with its search bar shown.
    ns::Ref<PlayerObjectViewController> openSearchingPage()
    {
        auto screen = catalogue_tests::openCataloguePage(1);
        EXPECT_TRUE(screen);
        if (!screen)
            return nullptr;
        spinUntil([&] { return screen->isAppeared() && !screen->model()->isLoading(); }, "the page to load");
        screen->searchToggle(nullptr);
        return screen;
    }

    static ns::Ref<PlayerSearchObjectViewController> resultsOf(PlayerObjectViewController& screen)
    {
        return std::dynamic_pointer_cast<PlayerSearchObjectViewController>(screen.searchViewController());
    }

    // Types the text into the page's search bar and waits for the search to end.
    void type(PlayerObjectViewController& screen, const std::string& text)
    {
        screen.searchBar()->insertText(text);
        auto model = resultsOf(screen)->model();
        spinUntil([&] { return !model->isLoading(); }, "the search to end");
    }

    static std::vector<ns::Ref<TableSearchImageItem>> resultRows(PlayerObjectViewController& screen)
    {
        std::vector<ns::Ref<TableSearchImageItem>> rows;
        auto dataSource = std::dynamic_pointer_cast<PlayerSearchObjectDataSource>(resultsOf(screen)->dataSource());
        for (const auto& item : dataSource->items)
            rows.push_back(std::dynamic_pointer_cast<TableSearchImageItem>(item));
        return rows;
    }

private:
    std::mutex m_parametersLock;
    std::string m_parameters = "{}"; // guarded by m_parametersLock
    int m_probe = 0;
};

TEST(PlayerSearchWebAddress, TheTextIsEscapedAsAQueryComponent)
{
    struct Case {
        std::string typed;
        std::string query;
    };
    const Case cases[] = {
        { "hero", "hero" },
        { "星际 穿越", "%E6%98%9F%E9%99%85%20%E7%A9%BF%E8%B6%8A" },
        { "a&b=c#d", "a%26b%3Dc%23d" },
        { "50% off/?", "50%25%20off%2F%3F" },
        { "", "" },
    };
    device::Settings::shared().setValue("WebSearchAddress", ns::Value("http://127.0.0.1:9/web"));
    for (const Case& c : cases)
        EXPECT_EQ(PlayerSearchObjectDataSource::webSearchAddress(c.typed), "http://127.0.0.1:9/web/s?ie=utf-8&wd=" + c.query) << c.typed;
    device::Settings::shared().setValue("WebSearchAddress", ns::Value(""));
}

// The results are the records' names, unnumbered, with their records; the web search row comes last when
// "player_tab" is "yes" in any letter case, also after a search that found nothing.
TEST_F(PlayerSearchScreenTest, TheWebSearchRowFollowsTheOnlineSwitch)
{
    struct Case {
        Text playerTab;
        bool webRow;
    };
    const Case cases[] = {
        { std::nullopt, false },
        { "yes", true },
        { "YES", true },
        { "Yes", true },
        { "no", false },
        { "yes ", false },
        { "", false },
    };
    auto screen = openSearchingPage();
    ASSERT_TRUE(screen);
    int searches = 0;
    for (const Case& c : cases) {
        for (const bool found : { true, false }) {
            SCOPED_TRACE(c.playerTab.value_or("(absent)") + (found ? ", found" : ", nothing found"));
            setPlayerTab(c.playerTab);
            answerWith(found ? indexReply({ searchScreenDocument("星际", "10", "1"), searchScreenDocument("穿越", "11", "2") })
                             : indexReply(std::vector<std::string> {}));
            screen->searchBar()->setText("");
            type(*screen, "星 " + std::to_string(++searches));
            const auto rows = resultRows(*screen);
            const std::size_t results = found ? 2 : 0;
            ASSERT_EQ(rows.size(), results + (c.webRow ? 1 : 0));
            if (found) {
                EXPECT_EQ(rows[0]->text, "星际");
                EXPECT_EQ(rows[1]->text, "穿越");
                EXPECT_TRUE(rows[0]->userInfo);
            }
            if (c.webRow) {
                EXPECT_EQ(rows.back()->URL, "http://127.0.0.1:9/web/s?ie=utf-8&wd=%E6%98%9F%20" + std::to_string(searches));
                EXPECT_EQ(rows.back()->imageURL, Text("bundle://Icon.png"));
                EXPECT_EQ(rows.back()->subrating, Text("5.0"));
                EXPECT_FALSE(rows.back()->userInfo);
            }
        }
    }
}

// A film result opens the detail screen with its record; any other type the episode set of its assetId;
// the web search row opens its address and hands nothing on.
TEST_F(PlayerSearchScreenTest, ATappedResultOpensTheScreenOfItsType)
{
    setPlayerTab("yes");
    auto screen = openSearchingPage();
    ASSERT_TRUE(screen);
    answerWith(indexReply({ searchScreenDocument("电影", "10", "101"), searchScreenDocument("剧", "11", "111"),
        searchScreenDocument("综艺", "12", "121"), searchScreenDocument("动漫", "13", "131"),
        searchScreenDocument("纪录", "16", "161"), searchScreenDocument("无类型", std::nullopt, "171") }));
    type(*screen, "片");
    const auto rows = resultRows(*screen);
    ASSERT_EQ(rows.size(), 7u);
    auto results = resultsOf(*screen);
    auto& navigator = fw::Navigator::navigator();

    struct Case {
        std::size_t row;
        std::string opens; // the route of the screen that must be in front
    };
    const Case cases[] = {
        { 0, "tt://playerDetailView" },
        { 1, "tt://playerSetObjectView/111" },
        { 2, "tt://playerSetObjectView/121" },
        { 3, "tt://playerSetObjectView/131" },
        { 4, "tt://playerSetObjectView/161" },
        { 5, "tt://playerSetObjectView/171" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.opens);
        const std::size_t handed = catalogue_tests::detailScreen()->received.size();
        catalogue_tests::tapRow(*results, static_cast<std::int64_t>(c.row));
        const auto record = std::dynamic_pointer_cast<PlayerObject>(rows[c.row]->userInfo);
        EXPECT_EQ(navigator.topViewController(), navigator.viewControllerForURL(c.opens));
        if (c.row == 0) {
            ASSERT_EQ(catalogue_tests::detailScreen()->received.size(), handed + 1);
            EXPECT_EQ(catalogue_tests::detailScreen()->received.back(), record);
        } else {
            auto set = std::dynamic_pointer_cast<PlayerSetObjectViewController>(navigator.viewControllerForURL(c.opens));
            ASSERT_TRUE(set);
            EXPECT_EQ(set->playerObject(), record);
            EXPECT_EQ(catalogue_tests::detailScreen()->received.size(), handed);
        }
        screen->navigationController()->popToRootViewControllerAnimated(false);
    }

    const std::size_t handed = catalogue_tests::detailScreen()->received.size();
    catalogue_tests::tapRow(*results, 6);
    auto page = std::dynamic_pointer_cast<catalogue_tests::RecordingWebPage>(navigator.topViewController());
    ASSERT_TRUE(page);
    EXPECT_EQ(page->url, "http://127.0.0.1:9/web/s?ie=utf-8&wd=%E7%89%87");
    EXPECT_EQ(catalogue_tests::detailScreen()->received.size(), handed);
}

// A failed or empty search shows neither the error nor the empty view.
TEST_F(PlayerSearchScreenTest, AFailedOrEmptySearchShowsNoStatusView)
{
    auto screen = openSearchingPage();
    ASSERT_TRUE(screen);
    auto results = resultsOf(*screen);
    testing_support::HTTPTestServer::Reply failing;
    failing.status = 500;
    const testing_support::HTTPTestServer::Reply replies[] = {
        failing,
        testing_support::HTTPTestServer::reply("<html><body>portal</body></html>"),
        testing_support::HTTPTestServer::reply(indexReply(std::vector<std::string> {})),
    };
    int searches = 0;
    for (const auto& reply : replies) {
        answerWith(reply);
        type(*screen, std::to_string(++searches));
        EXPECT_TRUE(screen->searchDisplay()->isShowingResults());
        EXPECT_FALSE(results->errorView());
        EXPECT_FALSE(results->emptyView());
        EXPECT_TRUE(resultRows(*screen).empty());
    }
}

// Each keystroke searches at once; the reply to an older text, however late, never replaces the results
// of the newer one.
TEST_F(PlayerSearchScreenTest, TheNewestTextKeepsItsResults)
{
    auto screen = openSearchingPage();
    ASSERT_TRUE(screen);
    const std::size_t hits = selectHits();
    holdRepliesThenAnswer(indexReply({ searchScreenDocument("旧", "10", "1") }));
    screen->searchBar()->insertText("星");
    ASSERT_TRUE(spinUntil([&] { return selectHits() == hits + 1; }, "the first search reaching the server"));

    answerWith(indexReply({ searchScreenDocument("星际", "10", "2") }));
    type(*screen, "际");
    releaseHeldReplies();
    for (int round = 0; round < 20; ++round)
        ns::RunLoop::main()->runPending();
    const auto rows = resultRows(*screen);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]->text, "星际");
    EXPECT_EQ(resultsOf(*screen)->model()->isLoading(), false);
}

// The search button shows the bar and starts editing; cancelling takes the results and the bar away.
TEST_F(PlayerSearchScreenTest, TheSearchBarShowsUntilCancelled)
{
    auto screen = catalogue_tests::openCataloguePage(1);
    ASSERT_TRUE(screen);
    auto bar = screen->searchBar();
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->alpha(), 0);
    EXPECT_EQ(bar->placeholder(), PlayerObjectViewController::kSearchPlaceholder);
    screen->searchToggle(nullptr);
    EXPECT_EQ(bar->alpha(), 1);
    EXPECT_TRUE(bar->isEditing());
    type(*screen, "星");
    EXPECT_TRUE(screen->searchDisplay()->isShowingResults());

    bar->clickCancelButton();
    EXPECT_EQ(bar->alpha(), 0);
    EXPECT_FALSE(bar->isEditing());
    EXPECT_FALSE(screen->searchDisplay()->isShowingResults());
    EXPECT_EQ(bar->text(), "");
}

} // namespace
