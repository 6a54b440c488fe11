// The catalogue page as a screen, against an index served on loopback: how each page is built, where a
// tapped row leads, the next page on scrolling to the end (and none after the last page), the category
// sheet and the filter it sets, the refresh button by network, and the views a bad reply leaves.

#include "CatalogueScreens.h"
#include "IndexServiceFixture.h"

#include "catalogue/CategoryView_iphone.h"
#include "catalogue/PlayerObjectDataSource.h"
#include "catalogue/PlayerObjectModel.h"
#include "catalogue/PlayerObjectViewController.h"
#include "catalogue/PlayerSetObjectViewController.h"
#include "catalogue/TopBarButton_iphone.h"
#include "core/UIButtonTheme.h"
#include "device/Network.h"
#include "foundation/Bundle.h"
#include "foundation/FileIO.h"
#include "foundation/RunLoop.h"
#include "framework/ErrorView.h"
#include "framework/Navigator.h"
#include "framework/URLCache.h"
#include "framework/URLMap.h"
#include "media/AudioPlayer.h"
#include "media/PlayedSounds.h"
#include "sdk/Analytics.h"
#include "uikit/BarButtonItem.h"
#include "uikit/NavigationController.h"
#include "uikit/NavigationItem.h"
#include "uikit/SearchBar.h"
#include "uikit/TabBarItem.h"
#include "uikit/Window.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using catalogue_tests::fullDocument;
using catalogue_tests::indexField;
using catalogue_tests::indexReply;
using Reply = testing_support::HTTPTestServer::Reply;

class PlayerObjectScreenTest : public catalogue_tests::CataloguePageFixture<catalogue_tests::IndexServiceFixture> {
protected:
    PlayerObjectScreenTest() { catalogue_tests::installCatalogueRoutes(); }

    static std::string startOf(const std::string& target)
    {
        const std::size_t at = target.find("&start=");
        return at == std::string::npos ? "" : target.substr(at, target.find("&rows=") - at);
    }
};

TEST_F(PlayerObjectScreenTest, EachPageIsBuiltForItsNumber)
{
    struct Case {
        int page;
        std::string name;
        std::optional<std::string> query; // none: no data source
    };
    const Case cases[] = {
        { 1, "电影", "film" },
        { 2, "电视剧", "television" },
        { 3, "动漫", "cartoon" },
        { 4, "综艺", "arts" },
        { 0, "动漫", std::nullopt },
        { 5, "动漫", std::nullopt },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        auto screen = ns::alloc<PlayerObjectViewController>()->initWithAppPage(std::to_string(c.page));
        ASSERT_TRUE(screen);
        EXPECT_EQ(screen->page(), c.page);
        EXPECT_EQ(screen->title(), c.name);
        EXPECT_EQ(screen->tabBarItem()->title, c.name);
        EXPECT_TRUE(screen->navigationItem()->leftBarButtonItem());
        EXPECT_TRUE(screen->navigationItem()->rightBarButtonItem());
        EXPECT_EQ(screen->categoryCombination(), "&q=*:*");
        ASSERT_EQ(screen->playerObjectDataSource() != nullptr, c.query.has_value());
        if (c.query) {
            EXPECT_EQ(screen->playerObjectDataSource()->searchappstoreModel()->searchQuery(), c.query);
            EXPECT_EQ(screen->playerObjectDataSource()->searchappstoreModel()->category(), std::optional<std::string>("&q=*:*"));
        } else {
            // Its buttons still work: a refresh has nothing to reload.
            screen->refreshToggle(nullptr);
            EXPECT_EQ(selectHits(), 0u);
        }
    }
}

// More rows load strictly between 0.9 (in single precision, 0.8999999761581421) and 1.0 of the scroll range.
TEST_F(PlayerObjectScreenTest, MoreRowsLoadNearTheEndOfTheScrollRange)
{
    struct Case {
        double ratio;
        bool loads;
    };
    const Case cases[] = {
        { 0.5, false },
        { 0.8999999761581421, false },
        { 0.9, true },
        { 0.95, true },
        { 0.9999, true },
        { 1.0, false },
        { 1.2, false },
    };
    auto screen = ns::alloc<PlayerObjectViewController>()->initWithAppPage("1");
    for (const Case& c : cases)
        EXPECT_EQ(screen->shouldLoadAtScrollRatio(c.ratio), c.loads) << c.ratio;
}

TEST_F(PlayerObjectScreenTest, SubtitlesJoinThePageName)
{
    auto screen = ns::alloc<PlayerObjectViewController>()->initWithAppPage("2");
    screen->setSubtitle(std::string("动作片"));
    EXPECT_EQ(screen->title(), "电视剧-动作片");
    EXPECT_EQ(screen->tabBarItem()->title, "电视剧");
    screen->setSubtitle(std::nullopt);
    EXPECT_EQ(screen->title(), "电视剧");

    // Once the view is loaded, the category button that stands in the title's place shows it.
    screen->view();
    ASSERT_TRUE(screen->topBarButton());
    screen->setSubtitle(std::string("工具类"));
    EXPECT_EQ(screen->topBarButton()->button()->currentTitle(), std::optional<std::string>("电视剧-工具类"));
}

// The settings action opens the settings route and logs its event; the sound action plays a bundle sound
// once and keeps its player, and a sound the bundle lacks plays nothing.
TEST_F(PlayerObjectScreenTest, TheSettingsAndSoundActions)
{
    sdk::Analytics::startWithAppkey("0123456789abcdef01234567");
    auto screen = openLoadedPage(1);
    ASSERT_TRUE(screen);
    screen->settingToggle(nullptr);
    auto page = std::dynamic_pointer_cast<catalogue_tests::RecordingWebPage>(fw::Navigator::navigator().topViewController());
    ASSERT_TRUE(page);
    EXPECT_EQ(page->url, "tt://settingView");
    const auto log = ns::readTextFile(sdk::Analytics::eventLogPath());
    ASSERT_TRUE(log);
    EXPECT_NE(log->find("\tmysetting"), std::string::npos);

    screen->audioplayer("pageslider", "caf");
    ASSERT_TRUE(screen->audioPlayer());
    ASSERT_EQ(media::PlayedSounds::shared().sounds().size(), 1u);
    EXPECT_EQ(media::PlayedSounds::shared().sounds().back().name, "pageslider");
    screen->audioplayer("no-such-sound", "caf");
    EXPECT_FALSE(screen->audioPlayer());
    EXPECT_EQ(media::PlayedSounds::shared().sounds().size(), 1u);
}

// A tapped film row hands its record to the detail screen; a row of the other pages opens the episode set
// of the record's assetId and hands it the record.
TEST_F(PlayerObjectScreenTest, ATappedRowOpensTheScreenOfItsPage)
{
    answerWith(indexReply({ fullDocument(1, "9001"), fullDocument(2, "9002") }));
    for (int page : { 1, 2, 3, 4 }) {
        SCOPED_TRACE(page);
        auto screen = openLoadedPage(page);
        ASSERT_TRUE(screen);
        auto& dataSource = *screen->playerObjectDataSource();
        ASSERT_EQ(catalogue_tests::rowTexts(dataSource), (std::vector<std::string> { "1. 剧集1", "2. 剧集2" }));
        const auto record = catalogue_tests::rowRecord(dataSource, 1);
        const std::size_t handedBefore = catalogue_tests::detailScreen()->received.size();

        catalogue_tests::tapRow(*screen, 1);
        auto top = fw::Navigator::navigator().topViewController();
        if (page == 1) {
            EXPECT_EQ(top, catalogue_tests::detailScreen());
            ASSERT_EQ(catalogue_tests::detailScreen()->received.size(), handedBefore + 1);
            EXPECT_EQ(catalogue_tests::detailScreen()->received.back(), record);
            EXPECT_EQ(catalogue_tests::detailScreen()->refreshes, static_cast<int>(handedBefore) + 1);
        } else {
            auto set = std::dynamic_pointer_cast<PlayerSetObjectViewController>(
                fw::Navigator::navigator().viewControllerForURL("tt://playerSetObjectView/9002"));
            ASSERT_TRUE(set);
            EXPECT_EQ(top, set);
            EXPECT_EQ(set->playerObject(), record);
            EXPECT_EQ(catalogue_tests::detailScreen()->received.size(), handedBefore);
        }
        screen->navigationController()->popToRootViewControllerAnimated(false);
        advance(1);
    }
}

// Scrolling to the end loads the next page (rows 41 on); once a reply held fewer than a page, the list asks
// for nothing more however far it is scrolled.
TEST_F(PlayerObjectScreenTest, ScrollingToTheEndLoadsTheNextPageUntilTheLast)
{
    answerWith(indexReply(40, 0));
    auto screen = openLoadedPage(1);
    ASSERT_TRUE(screen);
    auto& dataSource = *screen->playerObjectDataSource();
    ASSERT_EQ(catalogue_tests::rowTexts(dataSource).size(), 40u);
    ASSERT_EQ(selectHits(), 1u);

    answerWith(indexReply(39, 40));
    catalogue_tests::scrollToEnd(*screen);
    ASSERT_TRUE(spinUntil([&] { return selectHits() == 2 && !screen->model()->isLoading(); }, "the next page"));
    EXPECT_EQ(startOf(selectTargets().back()), "&start=40");
    const auto texts = catalogue_tests::rowTexts(dataSource);
    ASSERT_EQ(texts.size(), 79u);
    EXPECT_EQ(texts[40], "41. 剧集40");
    EXPECT_EQ(texts.back(), "79. 剧集78");

    EXPECT_TRUE(screen->model()->finished());
    catalogue_tests::scrollToEnd(*screen);
    for (int round = 0; round < 10; ++round)
        ns::RunLoop::main()->runPending();
    EXPECT_FALSE(screen->model()->isLoading());
    EXPECT_EQ(selectHits(), 2u);
}

// The title opens the category sheet over the navigation bar, slid in above the tab buttons, its mask faded in
// after the slide; each choice narrows the list by one more term, which the page's next request carries.
TEST_F(PlayerObjectScreenTest, TheCategorySheetSetsTheFilterOfTheList)
{
    auto screen = openLoadedPage(1);
    ASSERT_TRUE(screen);
    ASSERT_TRUE(screen->topBarButton());
    EXPECT_EQ(screen->navigationItem()->titleView(), screen->topBarButton());

    screen->TopBarButtonSelected(screen->topBarButton());
    auto sheet = screen->categoryView();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->superview(), screen->navigationController()->view());
    // The navigation's view stands below the status bar: 460 points high.
    EXPECT_EQ(sheet->frame(), ui::Rect(0, 0, 320, 460 - 49));
    EXPECT_EQ(sheet->categorytype(), 1);
    ASSERT_TRUE(sheet->maskview());
    advance(0.3);
    EXPECT_TRUE(spinUntil([&] { return sheet->maskview()->alpha() == 1; }, "the mask to fade in"));

    struct Step {
        std::string choice;
        std::string title;
        std::string query; // the filter as the next request carries it
    };
    const Step steps[] = {
        { "3##内地##地区内地##地区##1", "地区内地", "&q=*:*&fq=origintype:%E5%86%85%E5%9C%B0" },
        { "9##2010##2010##年份##2", "2010", "&q=*:*&fq=origintype:%E5%86%85%E5%9C%B0&fq=year:2010" },
        { "0##0##类型全部##类型##0", "电影", "&q=*:*&fq=origintype:%E5%86%85%E5%9C%B0&fq=year:2010" },
        { "0##0##地区全部##地区##1", "电影", "&q=*:*&fq=year:2010" },
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.choice);
        const std::size_t hits = selectHits();
        screen->CategoryViewSelected(sheet, step.choice);
        ASSERT_TRUE(spinUntil([&] { return selectHits() == hits + 1 && !screen->model()->isLoading(); }, "the reload"));
        const std::string target = selectTargets().back();
        EXPECT_EQ(target.substr(target.find("&rows=40") + 8), step.query);
        EXPECT_EQ(startOf(target), "&start=0");
        EXPECT_EQ(screen->topBarButton()->button()->titleForState(ui::ControlStates::Normal), std::optional<std::string>(step.title));
    }
}

// The refresh button reloads the current filter's first page: from the server on Wi-Fi, also after more
// pages were loaded; on a cellular network the stored page answers.
TEST_F(PlayerObjectScreenTest, TheRefreshButtonAsksTheServerOnWiFi)
{
    for (const auto network : { device::NetworkKind::WiFi, device::NetworkKind::Cellular }) {
        SCOPED_TRACE(std::string(device::Network::textForKind(network)));
        device::Network::setKind(device::NetworkKind::WiFi);
        fw::URLCache::sharedCache().removeAll(true);
        answerWith(indexReply(40, 0));
        auto screen = openLoadedPage(network == device::NetworkKind::WiFi ? 2 : 3);
        ASSERT_TRUE(screen);
        catalogue_tests::scrollToEnd(*screen);
        ASSERT_TRUE(spinUntil([&] { return screen->playerObjectDataSource()->items.size() == 80; }, "the second page"));
        const std::size_t hits = selectHits();

        device::Network::setKind(network);
        answerWith(indexReply(40, 200));
        screen->refreshToggle(nullptr);
        spinUntilSettled(*screen);
        const bool fromServer = network == device::NetworkKind::WiFi;
        EXPECT_EQ(selectHits(), hits + (fromServer ? 1 : 0));
        const auto texts = catalogue_tests::rowTexts(*screen->playerObjectDataSource());
        ASSERT_EQ(texts.size(), 40u);
        EXPECT_EQ(texts[0], fromServer ? "1. 剧集200" : "1. 剧集0");
    }
}

// Replies the page must survive: a failed load shows the error view (with the strings table's text), a reply
// without documents the empty view, and documents without names or of unknown types their rows.
TEST_F(PlayerObjectScreenTest, BadRepliesShowTheErrorOrEmptyView)
{
    const std::string page = indexReply(40, 0);
    auto xml = [](std::string body, int status = 200) {
        Reply reply;
        reply.status = status;
        reply.body = std::move(body);
        reply.contentType = "text/xml; charset=UTF-8";
        return reply;
    };
    enum class Shows { Error, Empty, Rows };
    struct Case {
        const char* name;
        Reply reply;
        Shows shows;
        std::size_t rows;
    };
    const Case cases[] = {
        { "truncated", xml(page.substr(0, page.size() / 3)), Shows::Error, 0 },
        { "empty body", xml(""), Shows::Error, 0 },
        { "HTML", xml("<html><body><h1>Sign in</h1></body></html>"), Shows::Error, 0 },
        { "HTTP 500", xml(page, 500), Shows::Error, 0 },
        { "no documents", xml("<response><result name=\"response\" numFound=\"0\" start=\"0\"/></response>"), Shows::Empty, 0 },
        { "documents without names", xml(indexReply({ indexField("str", "key", "a"), indexField("int", "assetType", "10") })),
            Shows::Rows, 2 },
        { "unknown types", xml(indexReply({ indexField("str", "assetName", "甲") + indexField("int", "assetType", "77"),
                                indexField("str", "assetName", "乙") + indexField("int", "assetType", "x") })),
            Shows::Rows, 2 },
    };
    ns::Bundle& strings = ns::Bundle::mainBundle();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fw::URLCache::sharedCache().removeAll(true);
        answerWith(c.reply);
        // A new film page each time, pushed over the one before.
        fw::Navigator::navigator().URLMap().removeObjectForURL("tt://appProductView/1");
        auto screen = openLoadedPage(1);
        ASSERT_TRUE(screen);
        auto error = std::dynamic_pointer_cast<fw::ErrorView>(screen->errorView());
        auto empty = std::dynamic_pointer_cast<fw::ErrorView>(screen->emptyView());
        EXPECT_EQ(error != nullptr, c.shows == Shows::Error);
        EXPECT_EQ(empty != nullptr, c.shows == Shows::Empty);
        if (error) {
            EXPECT_EQ(error->title(), "出错了") << "the framework's error title in the app's language";
            EXPECT_EQ(error->subtitle(), strings.localizedStringForKey("Sorry, there was an error loading data."));
        }
        if (empty) {
            EXPECT_EQ(empty->title(), strings.localizedStringForKey("No Support Service."));
            EXPECT_EQ(empty->subtitle(), strings.localizedStringForKey("Zelvano"));
        }
        EXPECT_EQ(screen->playerObjectDataSource()->items.size(), c.rows);
        EXPECT_EQ(screen->tableView()->numberOfRowsInSection(0), static_cast<std::int64_t>(c.rows));
    }
}

} // namespace
