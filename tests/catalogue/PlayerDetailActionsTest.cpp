// What the detail page's buttons do: the icon gate, the choice of the player screen and what it is given,
// the Wi-Fi alert, offline caching's request with its record, the play history, the share sheet, and the
// chaining of a video's segments.

#include "PlayerDetailScreenFixture.h"

#include "catalogue/OfflineCacheRequest.h"
#include "catalogue/PlayerObject.h"
#include "device/Network.h"
#include "framework/ImageView.h"
#include "media/MoviePlayerController.h"
#include "media/PlayedSounds.h"
#include "models/AppUpdateInfo.h"
#include "player/PlayerVideoAdViewController.h"
#include "player/PlayerVideoViewController.h"
#include "sdk/SharingClient.h"
#include "storage/DBPlayerObjectHistoryStat.h"
#include "storage/SQLiteResultRow.h"
#include "storage/SQLiteResultSet.h"
#include "uikit/AlertView.h"
#include "uikit/Button.h"
#include "uikit/Image.h"

#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

namespace {

using Text = std::optional<std::string>;

// Extends the detail screen fixture to serve a video's detail and resolver replies, press the
// page's buttons, and read back what they caused: the presented player, the sounds played, the
// history rows and the offline-cache requests.
class PlayerDetailActionsTest : public catalogue_tests::PlayerDetailScreenFixture {
protected:
    // Single gives one address per definition. Segments gives the same three addresses for both
    // definitions, with no "-hd" suffix.
    enum class Reply { Single, Segments };

    // Shows a video of one source whose replies give, for standard play and for high-definition play and
    // caching, a single address ("<id>.mp4", "<id>-hd.mp4") or three segments ("<id>-1.mp4" ...).
    ns::Ref<PlayerObject> showResolved(const std::string& id, Reply standard, Reply highDefinition, bool iconServed = true)
    {
        // The replies are set before the record is shown, so the page's first resolve already
        // finds them.
        answerFor(id, standard, highDefinition);
        auto record = video(id, "影片" + id, iconServed);
        show(record);
        return record;
    }

    // The detail and resolver replies of such a video.
    void answerFor(const std::string& id, Reply standard, Reply highDefinition)
    {
        const std::string source = page("sohu", id);
        setDetailReply(id, detailXML({ { "sohu", source } }));
        // Resolver key 2 answers with the plain addresses and key 1 with the "-hd" ones; both are
        // keyed by the same source page.
        setResolverReply(source, 2, resolverXML(addresses(id, standard, "")));
        setResolverReply(source, 1, resolverXML(addresses(id, highDefinition, "-hd")));
    }

    std::vector<std::string> addresses(const std::string& id, Reply reply, const std::string& suffix) const
    {
        // For id "7" with suffix "-hd", Single gives "7-hd.mp4", while Segments gives "7-1.mp4" to
        // "7-3.mp4" whatever the suffix.
        if (reply == Reply::Single)
            return { playAddress(id + suffix + ".mp4") };
        return { playAddress(id + "-1.mp4"), playAddress(id + "-2.mp4"), playAddress(id + "-3.mp4") };
    }

    // Sends TouchUpInside straight to the button, so its actions run without any touch handling.
    static void tap(const ns::Ref<ui::Button>& button) { button->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside); }

    // The player screen the page presents now, if any.
    ns::Ref<PlayerVideoBaseViewController> presentedPlayer()
    {
        // Null when nothing is presented, or when the presented screen is not a player screen.
        return std::dynamic_pointer_cast<PlayerVideoBaseViewController>(screen()->presentedViewController());
    }

    void dismissPlayer()
    {
        // Returns at once when nothing is shown. Otherwise it waits until the dismissal has taken
        // effect, so the next case starts with nothing presented.
        if (!screen()->presentedViewController())
            return;
        screen()->dismissViewControllerAnimated(false);
        spinUntil([&] { return !screen()->presentedViewController(); }, "the player screen to go");
    }

    static std::vector<std::string> soundsPlayed()
    {
        // Only the names are kept, in the order the shared PlayedSounds holds them.
        std::vector<std::string> names;
        for (const auto& sound : media::PlayedSounds::shared().sounds())
            names.push_back(sound.name);
        return names;
    }

    static std::int64_t historyRows() { return DBPlayerObjectHistoryStat::instance().getCount(); }

    // From now on the records the page hands to the offline-cache seam are kept in `cacheRequests`, in place
    // of going to a download engine (the fixture's reset forgets the handler after the test).
    void recordCacheRequests()
    {
        OfflineCacheRequest::registerHandler([this](const ns::Ref<AppUpdateInfo>& record) { cacheRequests.push_back(record); });
    }

    std::vector<ns::Ref<AppUpdateInfo>> cacheRequests;
};

TEST_F(PlayerDetailActionsTest, BeforeTheVideosIconHasArrivedATapOnlyPlaysItsSound)
{
    setOnlineParameters({ { "player_tab", "yes" } });
    answerFor("41", Reply::Single, Reply::Single);
    auto record = video("41", "影片41", false);
    std::atomic<bool> release { false };
    // The icon route never sends its picture until release is set, so the page's icon view stays
    // loading.
    server().get("/spiderImageServer/icons/41.png", [&](const testing_support::HTTPTestServer::Request&) {
        testing_support::HTTPTestServer::Reply reply;
        reply.streamLength = 1;
        // The stream writes nothing; it only holds the connection until release or until the
        // client leaves.
        reply.stream = [&](testing_support::HTTPTestServer::StreamSink& sink) {
            server().holdWhile(sink, [&] { return !release.load(); });
        };
        return reply;
    });
    screen()->setPlayerObject(record);
    screen()->refreshPlayerDetail();
    // The wait requires all three buttons to be on, so that the missing icon is the only thing
    // still pending when the buttons are tapped.
    ASSERT_TRUE(spinUntil([&] { return buttonStates() == std::vector<bool> { true, true, true }; }, "the resolved addresses"));
    ASSERT_TRUE(screen()->iconthumbview()->isLoading());
    recordCacheRequests();
    tap(screen()->favoritebutton());
    tap(screen()->playingbutton());
    tap(screen()->downloadbutton());
    // None of the three taps presents a player, writes a history row or hands on a cache record;
    // the last sound heard is the download tap's.
    EXPECT_FALSE(screen()->presentedViewController());
    EXPECT_EQ(historyRows(), 0);
    EXPECT_EQ(soundsPlayed().back(), "download");
    EXPECT_TRUE(cacheRequests.empty());
    // Releasing the held icon and settling lets the held server worker end before the fixture
    // tears down.
    release = true;
    waitUntilSettled();
}

// An icon that cannot be had must not keep the video from playing: the app's icon stands in for it.
TEST_F(PlayerDetailActionsTest, AVideoWhoseIconCannotBeHadPlaysWithTheAppsIcon)
{
    setOnlineParameters({ { "player_tab", "yes" } });
    recordCacheRequests();
    enum class Icon { NotServed, NotAPicture, NoAddress };
    const std::pair<const char*, Icon> cases[] = {
        { "42", Icon::NotServed },
        { "43", Icon::NotAPicture },
        { "44", Icon::NoAddress },
    };
    for (const auto& [id, icon] : cases) {
        SCOPED_TRACE(id);
        answerFor(id, Reply::Single, Reply::Single);
        auto record = video(id, std::string("影片") + id, false);
        if (icon == Icon::NotAPicture) {
            // Served with an image content type but with a body that is not image data.
            server().get(std::string("/spiderImageServer/icons/") + id + ".png", [](const testing_support::HTTPTestServer::Request&) {
                return testing_support::HTTPTestServer::reply("no picture here", 200, { { "Content-Type", "image/png" } });
            });
        }
        // With no icon address at all, there is nothing to fetch.
        if (icon == Icon::NoAddress)
            record->setIconUrl(std::nullopt);
        show(record);
        EXPECT_EQ(screen()->launcherImage(), ui::Image::imageNamed(PlayerDetailViewController::kStandInIconName));
        EXPECT_FALSE(overlayShown());

        tap(screen()->favoritebutton());
        auto player = presentedPlayer();
        ASSERT_TRUE(player);
        EXPECT_EQ(player->moviePlayer()->contentURL(), playAddress(std::string(id) + ".mp4"));
        dismissPlayer();
        // The standard tap wrote one history row under the video's key.
        EXPECT_EQ(DBPlayerObjectHistoryStat::instance().getCountByKey("key-" + std::string(id)), 1);

        cacheRequests.clear();
        tap(screen()->downloadbutton());
        // Caching still hands on exactly one record even though the icon failed.
        EXPECT_EQ(cacheRequests.size(), 1u);
    }
}

// One row of the player-screen table. controlFull std::nullopt leaves the switch unset, and index
// is -1 for a single address and 0 for the first segment.
struct PlayerCase {
    const char* what;
    Text controlFull;
    bool highDefinition;
    std::type_index screen;
    std::int64_t index;
    const char* file; // the address played, by file name
};

TEST_F(PlayerDetailActionsTest, TheOnlineSwitchChoosesThePlayerScreen)
{
    const std::type_index interstitial = typeid(PlayerVideoViewController);
    const std::type_index fullScreen = typeid(PlayerVideoAdViewController);
    // Video "51" resolves single addresses; "52" lists segments for both definitions.
    const PlayerCase cases[] = {
        { "yes: the interstitial screen, the single address", "yes", false, interstitial, -1, "51.mp4" },
        { "YES in high definition", "YES", true, interstitial, -1, "51-hd.mp4" },
        { "Yes with segments: the first, index 0", "Yes", false, interstitial, 0, "52-1.mp4" },
        { "absent: the full-screen advert screen", std::nullopt, false, fullScreen, -1, "51.mp4" },
        { "no", "no", true, fullScreen, -1, "51-hd.mp4" },
        { "empty, high definition with only a list", "", true, fullScreen, 0, "52-1.mp4" },
    };
    for (const PlayerCase& test : cases) {
        SCOPED_TRACE(test.what);
        setOnlineParameters({ { "player_controlfull", test.controlFull } });
        // find(...) == 0 means the file name starts with "52", which selects the segmented video;
        // any other file uses "51".
        const bool segmented = std::string(test.file).find("52") == 0;
        const std::string id = segmented ? "52" : "51";
        showResolved(id, segmented ? Reply::Segments : Reply::Single, segmented ? Reply::Segments : Reply::Single);
        // The playing button plays high definition and the favorite button plays standard;
        // "51-hd.mp4" is reached only through the playing button.
        tap(test.highDefinition ? screen()->playingbutton() : screen()->favoritebutton());
        auto player = presentedPlayer();
        ASSERT_TRUE(player);
        EXPECT_EQ(player->dynamicType(), test.screen);
        EXPECT_EQ(player->playerVideoIndex(), test.index);
        EXPECT_EQ(player->moviePlayer()->contentURL(), playAddress(test.file));
        // Whichever screen is chosen, its delegate must be this page.
        if (auto full = std::dynamic_pointer_cast<PlayerVideoViewController>(player)) {
            EXPECT_EQ(std::dynamic_pointer_cast<PlayerDetailViewController>(full->delegate()), screen());
        }
        if (auto advert = std::dynamic_pointer_cast<PlayerVideoAdViewController>(player)) {
            EXPECT_EQ(std::dynamic_pointer_cast<PlayerDetailViewController>(advert->delegate()), screen());
        }
        dismissPlayer();
    }
}

TEST_F(PlayerDetailActionsTest, PlayWritesTheHistoryRowWithTheVideosIcon)
{
    showResolved("61", Reply::Single, Reply::Single);
    tap(screen()->favoritebutton());
    dismissPlayer();
    const auto rows = DBPlayerObjectHistoryStat::instance().getStatByKey(std::string("key-61"));
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->rows().size(), 1u);
    const auto& row = *rows->rows().front();
    // The row keeps the name and the actors as served. The icon is stored as image data that
    // decodes to a 57 by 57 picture.
    EXPECT_EQ(row.textValueAtColumnWithName("assetname", std::nullopt), Text("影片61"));
    EXPECT_EQ(row.textValueAtColumnWithName("assetactor", std::nullopt), Text("甲/乙/丙/丁"));
    const auto icon = row.blobValueAtColumnWithName("iconimage", std::nullopt);
    ASSERT_TRUE(icon);
    const auto image = ui::Image::imageWithData(*icon);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->size(), (ui::Size { 57, 57 }));
}

TEST_F(PlayerDetailActionsTest, PlayWithoutWiFiShowsTheAlertAndPlaysNothing)
{
    showResolved("71", Reply::Single, Reply::Single);
    for (const auto kind : { device::NetworkKind::Cellular, device::NetworkKind::None }) {
        SCOPED_TRACE(std::string(device::Network::textForKind(kind)));
        // Cellular and no network both count as lacking Wi-Fi.
        device::Network::setKind(kind);
        tap(screen()->favoritebutton());
        EXPECT_FALSE(screen()->presentedViewController());
        const auto alerts = ui::AlertView::shownAlerts();
        // Each tap shows one alert with a single button. It is dismissed through button 0, so the
        // next kind is checked against its own alert.
        ASSERT_FALSE(alerts.empty());
        EXPECT_EQ(alerts.back()->title, "星澜视界");
        EXPECT_EQ(alerts.back()->message, "请打开Wifi网络");
        EXPECT_EQ(alerts.back()->buttonTitles(), std::vector<std::string> { "确定" });
        alerts.back()->dismissWithClickedButtonIndex(0, false);
    }
    // The history row was written before the network was looked at.
    EXPECT_EQ(historyRows(), 1);
}

TEST_F(PlayerDetailActionsTest, OfflineCachingRequestsTheRecordWhenTheTabIsOn)
{
    recordCacheRequests();
    struct Case {
        const char* what;
        Text playerTab;
        Reply highDefinition;
        bool requests;
    };
    // The switch turns on only for "yes", in any case. A high-definition answer of segments alone
    // leaves no single address, so nothing is requested.
    const Case cases[] = {
        { "switch on", "yes", Reply::Single, true },
        { "switch on in capitals", "YES", Reply::Single, true },
        { "switch absent", std::nullopt, Reply::Single, false },
        { "switch off", "no", Reply::Single, false },
        { "only segments: no single address to cache", "yes", Reply::Segments, false },
    };
    int round = 0;
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        setOnlineParameters({ { "player_tab", test.playerTab } });
        cacheRequests.clear();
        // Each case gets a fresh id, 81 to 85, so its history row and cache record stay apart from
        // the others.
        const std::string id = std::to_string(80 + ++round);
        showResolved(id, Reply::Single, test.highDefinition);
        const std::size_t sounds = soundsPlayed().size();
        tap(screen()->downloadbutton());
        // The download sound plays on every tap, whether or not a request follows.
        EXPECT_EQ(soundsPlayed().size(), sounds + 1);
        EXPECT_EQ(soundsPlayed().back(), "download");
        ASSERT_EQ(cacheRequests.size(), test.requests ? 1u : 0u);
        if (!test.requests)
            continue;
        const auto& item = *cacheRequests.front();
        // The video id fills the upper 32 bits and 1 the lower; for id 81 that is (81 << 32) | 1 =
        // 347892350977.
        EXPECT_EQ(item.appId, (std::stoull(id) << 32) | 1);
        EXPECT_EQ(item.appName, "影片" + id);
        EXPECT_EQ(item.category, "剧情");
        EXPECT_EQ(item.categoryID, 10);
        // Both download addresses are the high-definition single address.
        EXPECT_EQ(item.downloadUrl, playAddress(id + "-hd.mp4"));
        EXPECT_EQ(item.downloadUrlReal, playAddress(id + "-hd.mp4"));
        EXPECT_EQ(item.iconUrl, server().url("/spiderImageServer/icons/" + id + ".png"));
        EXPECT_EQ(item.version, "1.0");
        EXPECT_EQ(item.appSize(), "0");
        EXPECT_TRUE(item.isCDN);
        EXPECT_EQ(item.state(), 0);
    }
    // Every tap wrote its video's history row.
    EXPECT_EQ(historyRows(), round);
}

TEST_F(PlayerDetailActionsTest, TheShareSheetCarriesTheCurrentVideosIcon)
{
    showResolved("91", Reply::Single, Reply::Single);
    screen()->shareArticle();
    const auto* sheet = sdk::SharingClient::currentSheet();
    ASSERT_TRUE(sheet);
    // The store page is a path on the services' base, as the bundle's settings give it.
    EXPECT_EQ(sheet->text, "分享星澜视界这部影片：影片91 主演:甲乙丙。APP下载地址：" + server().url("/pages/store.html"));
    EXPECT_EQ(sheet->image, screen()->launcherImage());
    // Every share platform is offered, in the platform enum's order from first to last.
    ASSERT_EQ(sheet->platforms.size(), static_cast<std::size_t>(sdk::kSharePlatformCount));
    EXPECT_EQ(sheet->platforms.front(), sdk::SharePlatform::Microblog);
    EXPECT_EQ(sheet->platforms.back(), sdk::SharePlatform::SMS);
    sdk::SharingClient::closeShareSheet();

    showResolved("92", Reply::Single, Reply::Single, false);
    screen()->shareArticle();
    sheet = sdk::SharingClient::currentSheet();
    ASSERT_TRUE(sheet);
    ASSERT_TRUE(sheet->image);
    EXPECT_EQ(sheet->image, ui::Image::imageNamed(PlayerDetailViewController::kStandInIconName));
}

// next is the index passed to the ended callback; opened is the segment expected to open a second
// later.
struct ChainCase {
    const char* what;
    bool interstitial; // which screen reports the end
    std::int64_t next;
    bool refreshFirst;
    std::optional<std::int64_t> opened; // the segment opened, if any
};

TEST_F(PlayerDetailActionsTest, AnEndedSegmentOpensTheNextOneASecondLater)
{
    // Three segments give indexes 0 to 2. Index 3 and -1 fall outside that range, and showing
    // another video before the delay cancels the pending open.
    const ChainCase cases[] = {
        { "segment 1 after segment 0", true, 1, false, 1 },
        { "the last segment", false, 2, false, 2 },
        { "past the last segment", true, 3, false, std::nullopt },
        { "a negative index", false, -1, false, std::nullopt },
        { "another video shown meanwhile", false, 1, true, std::nullopt },
    };
    for (const ChainCase& test : cases) {
        SCOPED_TRACE(test.what);
        // The video is shown again in each case, so every case starts from a page showing "101"
        // with nothing presented.
        showResolved("101", Reply::Segments, Reply::Segments);
        if (test.interstitial)
            screen()->PlayerVideoViewPlaybackEnded(test.next);
        else
            screen()->PlayerVideoAdViewPlaybackEnded(test.next);
        if (test.refreshFirst)
            show(video("102", "别片", false));
        // At 0.9 s nothing is open yet; the extra 0.1 s brings the time to the full second.
        advance(0.9);
        EXPECT_FALSE(screen()->presentedViewController());
        advance(0.1);
        auto player = presentedPlayer();
        ASSERT_EQ(player != nullptr, test.opened.has_value());
        if (player) {
            EXPECT_EQ(player->playerVideoIndex(), *test.opened);
            // Segment index i plays file i + 1; index 2 plays "101-3.mp4".
            EXPECT_EQ(player->moviePlayer()->contentURL(), playAddress("101-" + std::to_string(*test.opened + 1) + ".mp4"));
            // The new player is the same kind of screen as the one that reported the end.
            const std::type_index expected = test.interstitial ? std::type_index(typeid(PlayerVideoViewController))
                                                               : std::type_index(typeid(PlayerVideoAdViewController));
            EXPECT_EQ(player->dynamicType(), expected);
        }
        dismissPlayer();
    }
}

// The page owns its segment chain: a page dropped while a segment is due takes the opening with it, and
// nothing calls into what is gone.
TEST_F(PlayerDetailActionsTest, ASegmentDueWhenThePageIsGoneOpensNothing)
{
    showResolved("103", Reply::Segments, Reply::Segments);
    // Only a weak reference is kept, so that the page's lifetime depends on the fixture alone.
    const ns::Weak<PlayerDetailViewController> page = screen();
    screen()->PlayerVideoAdViewPlaybackEnded(1);
    // Dropping the fixture's hold must free the page even though a segment open is still pending.
    endPage();
    EXPECT_FALSE(page.lock()) << "nothing else keeps the page";
    // Running the clock through the whole delay after the page is gone lets any leftover timer
    // fire while no page exists.
    advance(PlayerDetailViewController::kNextSegmentDelay);
}

} // namespace
