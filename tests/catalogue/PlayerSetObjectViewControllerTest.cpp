// The episode-set screen, opened through the navigator against a loopback index: the picture pager, the
// row and picture taps that hand a record to the detail screen, leaving by swipe or back button, the tab
// buttons, the title, and the advert banner with its online switch.

#include "IndexServiceFixture.h"

#include "catalogue/ImageServiceAddress.h"
#include "catalogue/PlayerDetailReceiver.h"
#include "catalogue/PlayerSetObjectDataSource.h"
#include "catalogue/PlayerSetObjectModel.h"
#include "catalogue/PlayerSetObjectViewController.h"
#include "catalogue/RowSlider.h"
#include "core/TabBarVisibility.h"
#include "device/Settings.h"
#include "foundation/Class.h"
#include "foundation/JSON.h"
#include "foundation/SharedInstance.h"
#include "framework/ImageView.h"
#include "framework/Navigator.h"
#include "framework/TableViewDelegate.h"
#include "framework/URLAction.h"
#include "framework/URLMap.h"
#include "framework/ViewController.h"
#include "localservices/LocalServices.h"
#include "localservices/VideoCatalogue.h"
#include "localservices/PNGEncoder.h"
#include "media/PlayedSounds.h"
#include "sdk/AdvertSettings.h"
#include "sdk/Analytics.h"
#include "sdk/PlacementBannerView.h"
#include "uikit/BarButtonItem.h"
#include "uikit/Button.h"
#include "uikit/EventDispatch.h"
#include "uikit/Image.h"
#include "uikit/Label.h"
#include "uikit/NavigationController.h"
#include "uikit/NavigationItem.h"
#include "uikit/Screen.h"
#include "uikit/Slider.h"
#include "uikit/ScrollView.h"
#include "uikit/TableView.h"
#include "uikit/Window.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace {

using catalogue_tests::indexReply;
using Text = std::optional<std::string>;

// The detail screen as far as the lists see it: it keeps what it was handed.
class PlayerSetScreenDetailStub : public fw::ViewController, public PlayerDetailReceiver {
public:
    // Appends every record it is handed, in call order, so a test can check both that exactly one
    // hand-over happened and that it was the very same Ref the model holds.
    void setPlayerObject(const ns::Ref<PlayerObject>& playerObject) override { handed.push_back(playerObject); }
    // Counts the refresh calls; the tap tests expect exactly one after a single hand-over.
    void refreshPlayerDetail() override { ++refreshes; }

    std::vector<ns::Ref<PlayerObject>> handed;
    int refreshes = 0;
};

// The root screen's tab buttons: it keeps what it was told.
class PlayerSetScreenTabBarStub : public fw::ViewController, public TabBarVisibility {
public:
    // Records each call's argument in order; the appearing test expects the list to be exactly one
    // false.
    void showTabBar(bool show) override { shown.push_back(show); }
    std::vector<bool> shown;
};

// A plain root screen, registered with from rather than fromShared, so the series screen opens on
// top of it and gets a navigation controller and a back path.
constexpr const char* kPlayerSetScreenRootRoute = "tt://playerSetTestRoot";

// A window with a root screen, the screen's route, and stand-ins for the detail screen and the tab buttons.
void installPlayerSetScreenRoutes()
{
    // Sets the window first, then the routes, then opens the root; the series screen opened later
    // by openSeries is pushed above this root.
    auto& navigator = fw::Navigator::navigator();
    auto window = ns::alloc<ui::Window>();
    // The 320-point width is the page width that the pager tests multiply by, e.g. picture 3 at x
    // = 960.
    window->initWithFrame(ui::Rect(0, 0, 320, 480));
    navigator.setWindow(window);
    auto& map = navigator.URLMap();
    // The detail and tab-bar stubs are registered with fromShared, and the tests later fetch them
    // with existingObjectForURL to read what the screen told them.
    map.fromShared(PlayerSetObjectViewController::kRoutePattern, PlayerSetObjectViewController::routeClass());
    map.fromShared(kPlayerDetailRoute, ns::Class::of<PlayerSetScreenDetailStub>());
    map.fromShared("tt://tabBar", ns::Class::of<PlayerSetScreenTabBarStub>());
    map.from(kPlayerSetScreenRootRoute, ns::Class::of<fw::ViewController>());
    navigator.openURLAction(fw::URLAction::actionWithURLPath(kPlayerSetScreenRootRoute));
}

// The screen's tests over a fixture that points the settings at an index service.
template <class ServiceFixture>
class PlayerSetScreenFixture : public ServiceFixture {
protected:
    // Base classes are constructed first, so the service fixture has set up its index service
    // before the routes and window are installed here.
    PlayerSetScreenFixture() { installPlayerSetScreenRoutes(); }

    // Opens the series' screen on top of the root and waits for its first load to end.
    ns::Ref<PlayerSetObjectViewController> openSeries(const std::string& series = "9000")
    {
        // The cast gives null if the route opened something other than this screen; returning
        // nullptr then lets the caller's ASSERT_TRUE fail instead of spinning on a null pointer.
        auto screen = std::dynamic_pointer_cast<PlayerSetObjectViewController>(
            fw::Navigator::navigator().openURLAction(fw::URLAction::actionWithURLPath("tt://playerSetObjectView/" + series)));
        if (!screen)
            return nullptr;
        // Asks for isLoaded and also for not isLoading, so the wait ends only once the first load
        // has finished, not merely started.
        this->spinUntil([&] { return screen->isAppeared() && screen->model()->isLoaded() && !screen->model()->isLoading(); },
            "the screen to appear and load");
        return screen;
    }

    // Collects the image views among the pager's direct subviews, in subview order; with no scroll
    // view the list is empty.
    static std::vector<ns::Ref<fw::ImageView>> pictures(const PlayerSetObjectViewController& screen)
    {
        std::vector<ns::Ref<fw::ImageView>> found;
        if (screen.scrollView()) {
            for (const auto& view : screen.scrollView()->subviews()) {
                // The pager also holds the tap buttons, so the cast keeps only the pictures; their
                // order is what the pager test pairs with tags 0, 1, 2 and so on.
                if (auto picture = std::dynamic_pointer_cast<fw::ImageView>(view))
                    found.push_back(picture);
            }
        }
        return found;
    }

    // Returns the first button in the pager whose tag matches, or nullptr; callers assert that
    // scrollView exists before calling it.
    static ns::Ref<ui::Button> pictureButton(const PlayerSetObjectViewController& screen, std::int64_t tag)
    {
        for (const auto& view : screen.scrollView()->subviews()) {
            auto button = std::dynamic_pointer_cast<ui::Button>(view);
            if (button && button->tag == tag)
                return button;
        }
        return nullptr;
    }

    static Text caption(const PlayerSetObjectViewController& screen)
    {
        // The caption is read as the disabled-state title of the title button; an unset title
        // compares equal to std::nullopt in the cases.
        return screen.scrollTitleButton()->titleForState(ui::ControlStates::Disabled);
    }

    // The detail stub the screen pushed, or null if none has been made yet.
    static ns::Ref<PlayerSetScreenDetailStub> detail()
    {
        return std::dynamic_pointer_cast<PlayerSetScreenDetailStub>(
            fw::Navigator::navigator().URLMap().existingObjectForURL(kPlayerDetailRoute));
    }

    // Names of the sounds played so far, in order, which lets a tap test tell the picture sound
    // from the row sound.
    static std::vector<std::string> playedSounds()
    {
        std::vector<std::string> names;
        for (const auto& sound : media::PlayedSounds::shared().sounds())
            names.push_back(sound.name);
        return names;
    }
};

using PlayerSetScreenTest = PlayerSetScreenFixture<catalogue_tests::IndexServiceFixture>;

// One pager case: the records the index serves, the pictures expected (capped at five), and the
// caption of the first page (none with zero records).
struct PlayerSetPagerCase {
    int records;
    std::size_t pictures;
    Text caption;
};

class PlayerSetScreenPager : public PlayerSetScreenTest, public ::testing::WithParamInterface<PlayerSetPagerCase> {};

TEST_P(PlayerSetScreenPager, ShowsUpToFivePicturesOfTheFirstLoad)
{
    const PlayerSetPagerCase& c = GetParam();
    // The reply must be set before openSeries, because the screen's first load is what builds the
    // pager.
    answerWith(indexReply(c.records));
    auto screen = openSeries();
    ASSERT_TRUE(screen);
    ASSERT_TRUE(screen->scrollView());
    // The pager sits in a container view that serves as the table's header view.
    EXPECT_EQ(screen->tableView()->tableHeaderView(), screen->scrollView()->superview());

    const auto shown = pictures(*screen);
    ASSERT_EQ(shown.size(), c.pictures);
    // The content is one 320-point page per picture, e.g. 5 pictures give 1600 points and 0
    // pictures give 0.
    EXPECT_EQ(screen->scrollView()->contentSize().width, 320.0 * static_cast<double>(c.pictures));
    for (std::size_t i = 0; i < shown.size(); ++i) {
        SCOPED_TRACE("picture " + std::to_string(i));
        const std::string n = std::to_string(i);
        // The series' photo first, then the episodes' icons.
        EXPECT_EQ(shown[i]->urlPath(), imageServiceAddress() + (i == 0 ? "/photo/" + n : "/icon/" + n) + ".png");
        // The tag is the picture's index; pictureButton matches on it and the tap test uses tag 2
        // to reach record 2.
        EXPECT_EQ(shown[i]->tag, static_cast<std::int64_t>(i));
        EXPECT_EQ(shown[i]->frame().x(), 320.0 * static_cast<double>(i));
        ASSERT_TRUE(shown[i]->defaultImage());
        // Every picture starts with the same placeholder image until its address loads.
        EXPECT_EQ(shown[i]->defaultImage()->name(), "playerset_headdefault.png");
        EXPECT_TRUE(pictureButton(*screen, static_cast<std::int64_t>(i)));
    }
    // At offset 0 the caption names record 0; with zero records no title is set at all.
    EXPECT_EQ(caption(*screen), c.caption);

    // A later load leaves the pager as it was.
    answerWith(indexReply(2));
    // The reload serves 2 records, but the picture count stays as before (still 5 for seven
    // records, still 0 for none), so only the first load builds pictures.
    screen->reload();
    spinUntil([&] { return screen->model()->isLoaded() && !screen->model()->isLoading(); }, "the reload");
    EXPECT_EQ(pictures(*screen).size(), c.pictures);
}

// Seven records still give five pictures, which shows the cap; one record gives one.
INSTANTIATE_TEST_SUITE_P(Records, PlayerSetScreenPager,
    ::testing::Values(PlayerSetPagerCase { 0, 0, std::nullopt }, PlayerSetPagerCase { 1, 1, "剧集0" },
        PlayerSetPagerCase { 5, 5, "剧集0" }, PlayerSetPagerCase { 7, 5, "剧集0" }));

// The caption follows the page the pager came to rest on; an offset to the left counts as far as one to
// the right, and a page without a record clears it.
TEST_F(PlayerSetScreenTest, TheCaptionNamesTheRecordOfThePageShown)
{
    // Seven records give pages 0 to 6, so in the cases below page 7 has no record and its caption
    // is cleared.
    answerWith(indexReply(7));
    auto screen = openSeries();
    ASSERT_TRUE(screen && screen->scrollView());
    const auto pager = screen->scrollView();
    // Worked cases: 960 is page 3; -640 counts as page 2; 1599 (4.997 pages) is still page 4, so
    // the page is rounded down, not to the nearest; 2240 is page 7, past the last record.
    const struct {
        double offset;
        Text caption;
    } cases[] = { { 3 * 320.0, "第3集 剧集0" }, { 0, "剧集0" }, { -2 * 320.0, "第2集 剧集0" },
        { 4 * 320.0 + 319, "第4集 剧集0" },
        { 7 * 320.0, std::nullopt } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.offset);
        pager->setContentOffset({ c.offset, 0 });
        // The delegate method is called directly after setting an exact offset, so no deceleration
        // moves the page in between.
        screen->scrollViewDidEndDecelerating(pager);
        EXPECT_EQ(caption(*screen), c.caption);
    }

    // A finger that leaves the pager between pages: it settles on the nearest one, which names the caption.
    pager->setContentOffset({ 0, 0 });
    // Dragging to 920 points is 2.875 pages; once the pager settles it rests on page 3 at 960, the
    // nearest page.
    pager->drag({ 3 * 320.0 - 40, 0 });
    // Moves the test clock past the settle time first; the spin then waits for the deceleration to
    // end.
    advance(ui::ScrollView::kSettleSeconds);
    spinUntil([&] { return !pager->isDecelerating(); }, "the pager to settle");
    EXPECT_EQ(pager->contentOffset().x, 3 * 320.0);
    EXPECT_EQ(caption(*screen), Text("第3集 剧集0"));
}

TEST_F(PlayerSetScreenTest, APagerWithoutWidthKeepsItsCaption)
{
    answerWith(indexReply(3));
    auto screen = openSeries();
    ASSERT_TRUE(screen && screen->scrollView());
    const auto pager = screen->scrollView();
    // A zero-width pager with an offset that would be page 2 at 320 points leaves the caption on
    // record 0's name.
    pager->setFrame(ui::Rect(0, 0, 0, 200));
    pager->setContentOffset({ 640, 0 });
    screen->scrollViewDidEndDecelerating(pager);
    EXPECT_EQ(caption(*screen), Text("剧集0"));
}

TEST_F(PlayerSetScreenTest, APictureTapOpensItsRecordInTheDetailScreen)
{
    answerWith(indexReply(7));
    auto screen = openSeries();
    ASSERT_TRUE(screen && screen->scrollView());
    // Tag 2 is the third picture, which maps to index 2 of the model's records.
    auto button = pictureButton(*screen, 2);
    ASSERT_TRUE(button);
    button->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);

    auto shown = detail();
    ASSERT_TRUE(shown);
    ASSERT_EQ(shown->handed.size(), 1u);
    // Compares Refs, so the detail screen must get the model's own record object.
    EXPECT_EQ(shown->handed[0], screen->playerSetObjectDataSource()->playerSetObjectModel()->newsArticles()[2]);
    EXPECT_EQ(shown->handed[0]->assetName(), Text("第2集 剧集0"));
    EXPECT_EQ(shown->refreshes, 1);
    EXPECT_EQ(fw::Navigator::navigator().topViewController(), shown);
    // A picture tap plays exactly one sound, "pagescroll"; a row tap plays "pageslider" instead.
    EXPECT_EQ(playedSounds(), std::vector<std::string> { "pagescroll" });
}

TEST_F(PlayerSetScreenTest, ARowTapOpensItsRecordUnderTheRowsTitle)
{
    answerWith(indexReply(7));
    auto screen = openSeries();
    ASSERT_TRUE(screen);
    auto table = screen->tableView();
    // Seven records give six rows because the head record has no row, so row r shows record r + 1.
    ASSERT_EQ(table->numberOfRowsInSection(0), 6);
    // The delegate is called directly; row 1 hands over record 2, the same record as picture tag
    // 2.
    screen->tableDelegate()->didSelectRowAtIndexPath(table, ui::IndexPath::indexPathForRow(1, 0));

    auto shown = detail();
    ASSERT_TRUE(shown);
    ASSERT_EQ(shown->handed.size(), 1u);
    EXPECT_EQ(shown->handed[0], screen->playerSetObjectDataSource()->playerSetObjectModel()->newsArticles()[2]);
    EXPECT_EQ(shown->handed[0]->assetName(), Text("第2集 剧集0"));
    EXPECT_EQ(shown->refreshes, 1);
    EXPECT_EQ(fw::Navigator::navigator().topViewController(), shown);
    EXPECT_EQ(playedSounds(), std::vector<std::string> { "pageslider" });
}

// One leaving case: what only labels it, act performs the gesture on the screen, and leaves says
// whether the screen should be popped.
struct PlayerSetLeavingCase {
    const char* what;
    std::function<void(PlayerSetObjectViewController&)> act;
    bool leaves;
};

class PlayerSetScreenLeaving : public PlayerSetScreenTest, public ::testing::WithParamInterface<PlayerSetLeavingCase> {};

TEST_P(PlayerSetScreenLeaving, OnlyTheBackButtonAndARightSwipeGoBack)
{
    auto screen = openSeries();
    ASSERT_TRUE(screen);
    auto navigation = screen->navigationController();
    ASSERT_TRUE(navigation);
    // The slider's timer runs before the gesture, so the null check afterwards shows whether the
    // gesture stopped it.
    ASSERT_TRUE(screen->rowSlider()->monitorTimer());

    GetParam().act(*screen);
    // The clock is moved past the pop animation first; for the staying cases the spin condition is
    // true at once, so they do not wait.
    advance(1); // a pop's animation
    spinUntil([&] { return !GetParam().leaves || navigation->topViewController() != screen; }, "the screen to be popped");
    EXPECT_EQ(navigation->topViewController() == screen, !GetParam().leaves);
    // Leaving stops the slider's timer; staying keeps it.
    EXPECT_EQ(screen->rowSlider()->monitorTimer() == nullptr, GetParam().leaves);
}

// Only the left-to-right swipe and the last left bar item (the 60-point back button) pop; a
// right-to-left or upward swipe keeps the screen. Names are Case0 to Case3 by index.
INSTANTIATE_TEST_SUITE_P(Gestures, PlayerSetScreenLeaving,
    ::testing::Values(
        PlayerSetLeavingCase { "swipe left",
            [](PlayerSetObjectViewController&) {
                ui::EventDispatch::swipe(fw::Navigator::navigator().window(), { 250, 300 }, { 50, 300 });
            },
            false },
        PlayerSetLeavingCase { "swipe right",
            [](PlayerSetObjectViewController&) {
                ui::EventDispatch::swipe(fw::Navigator::navigator().window(), { 50, 300 }, { 250, 300 });
            },
            true },
        PlayerSetLeavingCase { "swipe up",
            [](PlayerSetObjectViewController&) {
                ui::EventDispatch::swipe(fw::Navigator::navigator().window(), { 160, 400 }, { 160, 200 });
            },
            false },
        PlayerSetLeavingCase { "back button",
            [](PlayerSetObjectViewController& screen) { screen.navigationItem()->leftBarButtonItems().back()->tap(); },
            true }),
    [](const ::testing::TestParamInfo<PlayerSetLeavingCase>& info) { return "Case" + std::to_string(info.index); });

// A screen left and opened again (the navigator keeps it) still takes its slider away after the last move.
TEST_F(PlayerSetScreenTest, TheSliderGoesAwayAlsoAfterTheScreenCameBack)
{
    // Twenty records give the list enough rows for a drag to show the slider.
    answerWith(indexReply(20));
    auto screen = openSeries();
    ASSERT_TRUE(screen);
    auto navigation = screen->navigationController();
    ASSERT_TRUE(navigation);
    // reply() leaves the screen; the test then waits until the screen is no longer on top.
    screen->reply();
    advance(1); // the pop's animation
    ASSERT_TRUE(spinUntil([&] { return navigation->topViewController() != screen; }, "the screen to be popped"));

    // Opening the same series again must give back the same screen instance, which is why the
    // timer has to restart after the screen comes back.
    ASSERT_EQ(openSeries(), screen);
    // A drag shows the slider; it stays through one monitor tick and is gone after the second,
    // because at the first tick the last move is less than one interval old.
    screen->didBeginDragging();
    ASSERT_TRUE(screen->rowSlider()->isSliderShown());
    advance(RowSlider::kMonitorInterval);
    EXPECT_TRUE(screen->rowSlider()->isSliderShown()) << "the last move was less than one tick ago";
    advance(RowSlider::kMonitorInterval);
    EXPECT_FALSE(screen->rowSlider()->isSliderShown());
}

TEST_F(PlayerSetScreenTest, AppearingHidesTheTabButtonsAndTheTitleIsTheHandedRecordsName)
{
    auto screen = openSeries();
    ASSERT_TRUE(screen);
    auto tabBar = std::dynamic_pointer_cast<PlayerSetScreenTabBarStub>(
        fw::Navigator::navigator().URLMap().existingObjectForURL("tt://tabBar"));
    ASSERT_TRUE(tabBar);
    // Appearing calls showTabBar exactly once, with false.
    EXPECT_EQ(tabBar->shown, std::vector<bool> { false });
    EXPECT_TRUE(screen->hidesBottomBarWhenPushed);

    // The back button: the style -1 item, 60 points wide, after a fixed space (system version 7.0).
    const auto& left = screen->navigationItem()->leftBarButtonItems();
    ASSERT_EQ(left.size(), 2u);
    // The fixed space is -18 points wide and the back button 60 points.
    EXPECT_EQ(left[0]->width, -18);
    EXPECT_EQ(left[1]->width, 60);

    // The request count taken before the refresh must be unchanged after it, showing that the
    // title refresh sends no select.
    const std::size_t requests = selectHits();
    auto record = ns::alloc<PlayerObject>();
    record->setAssetName("某剧");
    // The title and the title label both come from the handed record's asset name once
    // refreshPlayerSet runs.
    screen->setPlayerObject(record);
    screen->refreshPlayerSet();
    EXPECT_EQ(screen->title(), "某剧");
    auto titleLabel = std::dynamic_pointer_cast<ui::Label>(screen->navigationItem()->titleView());
    ASSERT_TRUE(titleLabel);
    EXPECT_EQ(titleLabel->text(), "某剧");
    EXPECT_FALSE(screen->model()->isLoading()) << "a refresh of the title loads nothing";
    EXPECT_EQ(selectHits(), requests);
}

TEST_F(PlayerSetScreenTest, TheNextPageLoadsOnlyNearTheEndOfTheList)
{
    auto screen = openSeries();
    ASSERT_TRUE(screen);
    const struct {
        double ratio;
        bool loads;
    } cases[] = { { 0.5, false }, { 0.8999999, false }, { static_cast<double>(0.9f), false }, { 0.9, true }, { 0.99, true },
        { 1.0, false }, { 1.5, false } };
    for (const auto& c : cases)
        EXPECT_EQ(screen->shouldLoadAtScrollRatio(c.ratio), c.loads) << c.ratio;
}

// The banner of the placement client: asked for with the online ids (or the built-in ones) and the
// targeting, hidden until an advert arrived, then shown only when the online switch says "yes" in any case.
struct PlayerSetBannerCase {
    // The online parameters served to the analytics client before the screen opens.
    std::map<std::string, std::string> parameters;
    // Whether the service has an advert.
    bool fill;
    // Nothing for the built-in id.
    Text publisher;
    // Nothing for the built-in placement id.
    Text placement;
    // Whether the banner should end up visible.
    bool shown;
};

class PlayerSetScreenBanner : public PlayerSetScreenTest, public ::testing::WithParamInterface<PlayerSetBannerCase> {
protected:
    PlayerSetScreenBanner()
    {
        // Handler for the banner ask: it records each request target, replies 204 with no body
        // when there is no fill, else a 320 by 50 PNG carrying a click address on the same server.
        server().get("/adverts/banner", [this](const testing_support::HTTPTestServer::Request& request) {
            {
                // The handler can run off the test's thread, so appends and reads of m_asks both
                // take this mutex.
                std::lock_guard lock(m_asksMutex);
                m_asks.push_back(request.target);
            }
            if (!GetParam().fill)
                return testing_support::HTTPTestServer::reply("", 204);
            auto reply = testing_support::HTTPTestServer::reply(localservices::PNGEncoder::solid(320, 50, 200, 80, 40), 200,
                { { "Advert-Click", server().url("/pages/advert.html") } });
            reply.contentType = "image/png";
            return reply;
        });
    }

    // The online parameters as the analytics client's refresh brings them.
    void serveOnlineParameters(const std::map<std::string, std::string>& parameters)
    {
        ns::Dictionary object;
        // The extra marker key lets the wait below tell that this config, not an earlier one, has
        // arrived.
        object.emplace("marker", ns::Value("1"));
        for (const auto& [key, value] : parameters)
            object.emplace(key, ns::Value(value));
        const std::string json = ns::JSON::write(ns::Value(object));
        server().get("/analytics/onlineconfig", [json](const testing_support::HTTPTestServer::Request&) {
            auto reply = testing_support::HTTPTestServer::reply(json);
            reply.contentType = "application/json";
            return reply;
        });
        // The client must be started before updateOnlineConfig; the spin then waits until the
        // marker is readable.
        sdk::Analytics::startWithAppkey("test-key");
        sdk::Analytics::updateOnlineConfig();
        spinUntil([] { return sdk::Analytics::getConfigParams("marker").has_value(); }, "the online parameters");
    }

    // Returns a copy taken under the lock, so callers can read it while the server keeps
    // appending.
    std::vector<std::string> asks()
    {
        std::lock_guard lock(m_asksMutex);
        return m_asks;
    }

    std::mutex m_asksMutex;
    std::vector<std::string> m_asks;
};

TEST_P(PlayerSetScreenBanner, ShowsOnlyWhenSwitchedOnOnline)
{
    const PlayerSetBannerCase& c = GetParam();
    serveOnlineParameters(c.parameters);
    auto screen = openSeries();
    ASSERT_TRUE(screen);
    auto banner = screen->bannerAdView();
    ASSERT_TRUE(banner);
    EXPECT_EQ(banner->superview(), screen->view());
    // Above the bottom of the view as it was made: the banner's height, a bar's and the status bar's.
    EXPECT_EQ(banner->frame(), ui::Rect(0, ui::Screen::mainScreen().applicationFrame().height() - 50 - 44 - 20, 320, 50));
    // Automatic refresh is on, yet within the test only one ask is expected.
    EXPECT_TRUE(banner->automaticRefresh());

    // First waits for the ask to be answered, then for the hidden flag to reach the expected
    // state, e.g. for a hidden case, until isHidden is true.
    spinUntil([&] { return !asks().empty() && !banner->isLoading(); }, "the advert's answer");
    spinUntil([&] { return banner->isHidden() != c.shown; }, "the banner's switch");
    EXPECT_EQ(banner->isHidden(), !c.shown);
    EXPECT_EQ(banner->advert().has_value(), c.fill);

    const auto sent = asks();
    // Exactly one banner ask is sent per opening.
    ASSERT_EQ(sent.size(), 1u);
    const std::string& ask = sent.front();
    // An empty case value means the built-in id from AdvertSettings is expected.
    const std::string publisher = c.publisher.value_or(sdk::AdvertSettings::bannerPublisherId());
    const std::string placement = c.placement.value_or(sdk::AdvertSettings::bannerPlacementId());
    // Each part is matched as a substring of the request target, so the parameters' order does not
    // matter.
    for (const std::string& part : { "publisher=" + publisher, "placement=" + placement, std::string("width=320"),
             std::string("height=50"), std::string("keywords=Game"), std::string("gender=1") })
        EXPECT_NE(ask.find(part), std::string::npos) << part << " in " << ask;
}

// No switch or "no" hides the banner even with an advert; "yes" without fill stays hidden; "YeS"
// shows, so the match ignores case, but "yes please" does not, so it must be the whole word.
INSTANTIATE_TEST_SUITE_P(OnlineSwitch, PlayerSetScreenBanner,
    ::testing::Values(
        PlayerSetBannerCase { {}, true, std::nullopt, std::nullopt, false },
        PlayerSetBannerCase { { { "player_domob", "yes" } }, true, std::nullopt, std::nullopt, true },
        PlayerSetBannerCase { { { "player_domob", "yes" } }, false, std::nullopt, std::nullopt, false },
        PlayerSetBannerCase { { { "player_domob", "YeS" }, { "player_domob_appid", "pub42" }, { "player_domob_place", "place_7" } },
            true, "pub42", "place_7", true },
        PlayerSetBannerCase { { { "player_domob", "no" } }, true, std::nullopt, std::nullopt, false },
        PlayerSetBannerCase { { { "player_domob", "yes please" } }, true, std::nullopt, std::nullopt, false }));

// The local services' own index, as the app sees it.
class PlayerSetLocalServices : public testing_support::MainLoopFixture {
protected:
    PlayerSetLocalServices()
    {
        // The base address is read after the server has started and written to the settings key
        // the screens use.
        EXPECT_TRUE(m_services.start(0));
        device::Settings::shared().setValue("ServicesBase", m_services.baseAddress());
    }

    ~PlayerSetLocalServices() override
    {
        // The requests end before their server does.
        ns::resetSharedInstancesForTesting();
        m_services.stop();
    }

    // Default options for the local services.
    localservices::LocalServices m_services { localservices::LocalServices::Options {} };
};

using PlayerSetScreenOnLocalServices = PlayerSetScreenFixture<PlayerSetLocalServices>;

// The id of a TV series of the data set with more episodes than a page holds.
std::optional<std::string> playerSetLongSeries()
{
    // Counts, per series id, the documents whose assetType is "11" and whose idx is not "0", the
    // head document having idx "0".
    std::map<std::string, int> episodes;
    for (const auto& document : localservices::VideoCatalogue::shared().documents()) {
        const auto* id = document.field("id");
        const auto* type = document.field("assetType");
        const auto* idx = document.field("idx");
        if (id && type && type->value == "11" && idx && idx->value != "0")
            ++episodes[id->value];
    }
    // std::map iterates by id, so the first id in that order with more episodes than a page holds
    // is returned; none gives nullopt.
    for (const auto& [id, count] : episodes) {
        if (count > static_cast<int>(PagedIndexRequestModel::kResultsPerPage))
            return id;
    }
    return std::nullopt;
}

TEST_F(PlayerSetScreenOnLocalServices, ALongSeriesShowsItsFirstPageThenTheNextNearTheEnd)
{
    const auto series = playerSetLongSeries();
    // The message's 40 is kResultsPerPage, as the 39 rows below show.
    ASSERT_TRUE(series) << "the data set has a series of more than 40 episodes";
    auto screen = openSeries(*series);
    ASSERT_TRUE(screen);
    const auto model = screen->playerSetObjectDataSource()->playerSetObjectModel();
    // The first load fills exactly one page, so rows are 40 minus the head record, 39, and the
    // pager shows its cap of five pictures.
    ASSERT_EQ(model->newsArticles().size(), PagedIndexRequestModel::kResultsPerPage);
    auto table = screen->tableView();
    // The head document gives no row.
    ASSERT_EQ(table->numberOfRowsInSection(0), 39);
    EXPECT_EQ(pictures(*screen).size(), 5u);

    // Dragging down to the end passes the last tenth of the list, which asks for the next page.
    table->drag({ 0, table->contentSize().height });
    // The wait ends only once page 2 has finished loading, not merely started.
    ASSERT_TRUE(spinUntil([&] { return model->page() == 2 && !model->isLoading(); }, "the next page"));
    EXPECT_GT(model->newsArticles().size(), PagedIndexRequestModel::kResultsPerPage);
    // Rows stay one fewer than records after the second page, so the head record never gets a row.
    EXPECT_EQ(table->numberOfRowsInSection(0), static_cast<std::int64_t>(model->newsArticles().size()) - 1);
    // The pages follow each other: the head document, then every episode in order.
    const auto& records = model->newsArticles();
    // Record i has idx i across the page boundary, e.g. record 40 is episode 40, so the second
    // page appends in order with no gap or repeat.
    for (std::size_t i = 0; i < records.size(); ++i) {
        EXPECT_EQ(records[i]->assetId(), Text(*series)) << i;
        EXPECT_EQ(records[i]->assetIdx(), Text(std::to_string(i))) << i;
    }
    // A list this long shows the row slider in the banner slot while it is dragged.
    EXPECT_EQ(screen->bannerView(), screen->rowSlider()->sliderView());
}

} // namespace
