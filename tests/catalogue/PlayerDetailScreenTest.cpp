// The detail page: what a refresh shows, how the resolver replies set the three buttons, bad replies, and
// a second video that must never inherit the first one's addresses, icon or buttons.

#include "PlayerDetailScreenFixture.h"

#include "catalogue/PlayerObject.h"
#include "framework/ImageView.h"
#include "uikit/Button.h"
#include "uikit/Image.h"
#include "uikit/Label.h"
#include "uikit/TextView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace {

using Text = std::optional<std::string>;

class PlayerDetailScreenTest : public catalogue_tests::PlayerDetailScreenFixture {
protected:
    static std::string backgroundName(const ui::Button& button)
    {
        // An absent background image gives an empty name, so a comparison against a file name
        // fails instead of reading through a null image.
        const auto image = button.currentBackgroundImage();
        return image ? image->name() : "";
    }
};

TEST_F(PlayerDetailScreenTest, ANewPageShowsEmptyLabelsUnderTheOverlay)
{
    // screen() makes and loads the page on first use, so this first call is what puts the overlay
    // up; no record has been handed over yet, so every label is still empty.
    const auto& page = screen();
    EXPECT_TRUE(overlayShown());
    for (const auto& label : { page->namelabel(), page->pricelabel(), page->stamplabel(), page->yearlabel(), page->kindlabel(),
             page->regionlabel(), page->downloadlabel() })
        EXPECT_EQ(label->text(), "");
    // Before any record is shown the title is the page's own fixed caption; a refresh replaces it
    // with the record's name.
    EXPECT_EQ(page->title(), "影片详情");
    // Loading the page asks the advert service for its banner, on the network thread, so the request may
    // arrive after the page is shown: wait for it. Nothing else is asked before a refresh.
    spinUntil([&] { return server().requestCount("/adverts/banner") == 1; }, "the banner's request");
    // Every request so far must be the banner one: no detail, resolver or icon request may go out
    // before show() hands a record over and refreshes.
    for (const auto& request : server().requests())
        EXPECT_EQ(request.path, "/adverts/banner");
}

TEST_F(PlayerDetailScreenTest, RefreshShowsTheRecord)
{
    // video() builds the record's texts from its id, which is why the director and story lines
    // checked below carry 1003941.
    const auto record = video("1003941", "海港情书");
    show(record);
    const auto& page = screen();
    EXPECT_EQ(page->title(), "海港情书");
    EXPECT_EQ(page->namelabel()->text(), "海港情书");
    // The actor line keeps only the first three names and joins them without a separator, as the
    // texts tests show for "甲/乙/丙/丁/戊".
    EXPECT_EQ(page->pricelabel()->text(), "主演:甲乙丙");
    EXPECT_EQ(page->stamplabel()->text(), "导演:导演1003941");
    EXPECT_EQ(page->yearlabel()->text(), "年代:2012");
    EXPECT_EQ(page->kindlabel()->text(), "分类:剧情");
    EXPECT_EQ(page->regionlabel()->text(), "内地");
    EXPECT_EQ(page->categorylabel()->text(), "");
    // The grade is five times the vote with one decimal, so 8.5 comes from a vote of 1.7. The
    // button only displays it and is shown disabled.
    EXPECT_EQ(page->gradebutton()->currentTitle(), Text("8.5分"));
    EXPECT_FALSE(page->gradebutton()->isEnabled());
    EXPECT_EQ(page->downloadlabel()->text(), "321人赞");
    // Ten line breaks and six spaces lead the text. A short description on a screen that is not
    // tall is then padded with seven line breaks, as the texts tests give for a single line.
    EXPECT_EQ(page->textView()->text(), "\n\n\n\n\n\n\n\n\n\n      故事1003941" + std::string(7, '\n'));
    EXPECT_EQ(page->iconthumbview()->urlPath(), server().url("/spiderImageServer/icons/1003941.png"));
    // The detail request names the video; the icon's arrival took the overlay away.
    EXPECT_EQ(receivedQueryValues("/webservice/iplaydetail_new.jsp", "id"), std::vector<std::string> { "1003941" });
    // The "iid" query value is the id with "01" appended, here 1003941 → 100394101.
    EXPECT_EQ(receivedQueryValues("/webservice/iplaydetail_new.jsp", "iid"), std::vector<std::string> { "100394101" });
    EXPECT_FALSE(overlayShown());
    // The image is the served icon at a 57 × 57 size; its arrival is what took the overlay away.
    ASSERT_TRUE(page->launcherImage());
    EXPECT_EQ(page->launcherImage()->size(), (ui::Size { 57, 57 }));
}

// Sources and pages by site code, addresses by file name: each case's pages are its own.
struct ButtonCase {
    const char* what;
    // The value of the online parameter player_parsehdrule; nullopt leaves the parameter out, so
    // the default rule applies.
    Text highDefinitionRule;
    std::vector<std::string> codes;
    // The resolver's answers: (code of the page, flag, file names); a page or flag not named answers
    // without a list.
    std::vector<std::tuple<std::string, int, std::vector<std::string>>> resolved;
    std::vector<bool> enabled; // standard, high definition, cache
    Text playerUrl;            // codes
    Text playerHdUrl;
    Text playerRealUrl;        // file names
    Text playerRealHdUrl;
    // In these cases a reply with several addresses fills this list and leaves playerRealUrl
    // empty; a single address goes to playerRealUrl and this stays empty.
    std::optional<std::vector<std::string>> playerRealUrls;
};

TEST_F(PlayerDetailScreenTest, ResolverRepliesSetTheButtons)
{
    using Files = std::vector<std::string>;
    const Files segments { "segment-1.mp4", "segment-2.mp4", "segment-3.mp4" };
    // Flag 2 is the standard request and flag 1 the high-definition one, going by which answers
    // end up in playerRealUrl and playerRealHdUrl. In the second case r3 picks qqlive for standard
    // and letv for high definition. The high-definition button asks qqlive with flag 1, which has
    // no answer, so it stays off. The cache asks letv with flag 1, gets film-hd.mp4 and is
    // enabled.
    const ButtonCase cases[] = {
        { "one source: every request resolves its page", std::nullopt, { "sohu" },
            { { "sohu", 2, { "film.mp4?token=a&b=1" } }, { "sohu", 1, { "film-hd.mp4" } } }, { true, true, true }, "sohu", "sohu",
            "film.mp4?token=a&b=1", "film-hd.mp4", std::nullopt },
        { "high-definition play resolves the standard page; the cache the high-definition page", "r3", { "letv", "qqlive" },
            { { "qqlive", 2, { "film.mp4" } }, { "letv", 1, { "film-hd.mp4" } } }, { true, false, true }, "qqlive", "letv", "film.mp4",
            "film-hd.mp4", std::nullopt },
        { "imgo in high definition: the cache resolves the standard page", std::nullopt, { "imgo", "sohu" },
            { { "imgo", 2, { "film.mp4" } }, { "imgo", 1, { "film-hd.mp4" } } }, { true, true, true }, "imgo", "imgo", "film.mp4",
            "film-hd.mp4", std::nullopt },
        { "a list of segments enables play", std::nullopt, { "sohu" }, { { "sohu", 2, segments } }, { true, false, false }, "sohu",
            "sohu", std::nullopt, std::nullopt, segments },
        { "one empty address disables", std::nullopt, { "sohu" }, { { "sohu", 2, { "" } }, { "sohu", 1, { "film-hd.mp4" } } },
            { false, true, true }, "sohu", "sohu", std::nullopt, "film-hd.mp4", std::nullopt },
        { "replies without lists leave the buttons disabled", std::nullopt, { "sohu" }, {}, { false, false, false }, "sohu", "sohu",
            std::nullopt, std::nullopt, std::nullopt },
    };
    int round = 0;
    for (const ButtonCase& test : cases) {
        SCOPED_TRACE(test.what);
        // Ids 1 to 6 are distinct, and page() puts the id into every address, so no case's pages
        // or replies collide with another's.
        const std::string id = std::to_string(++round);
        // Set per case and fetched before the call returns, so the rule is already in force when
        // the refresh below chooses the pages.
        setOnlineParameters({ { "player_parsehdrule", test.highDefinitionRule } });
        std::vector<std::pair<std::string, std::string>> sources;
        for (const auto& code : test.codes)
            sources.emplace_back(code, page(code, id));
        setDetailReply(id, detailXML(sources));
        for (const auto& [code, flag, files] : test.resolved) {
            Files addresses;
            for (const auto& file : files)
                addresses.push_back(file.empty() ? file : playAddress(file));
            setResolverReply(page(code, id), flag, resolverXML(addresses));
        }
        // show() waits until no request is under way, so every resolver reply has been applied
        // before the buttons are read.
        show(video(id, "影片" + id));
        EXPECT_EQ(buttonStates(), test.enabled);
        // The same screen serves every case, so each check also shows that nothing of the previous
        // case survives the new refresh.
        const auto& resolver = *screen()->resolver();
        // These turn a case's codes and file names into full addresses for this round's id,
        // keeping nullopt as nullopt.
        const auto pageOf = [&](const Text& code) { return code ? Text(page(*code, id)) : std::nullopt; };
        const auto addressOf = [&](const Text& file) { return file ? Text(playAddress(*file)) : std::nullopt; };
        EXPECT_EQ(resolver.playerUrl(), pageOf(test.playerUrl));
        EXPECT_EQ(resolver.playerHdUrl(), pageOf(test.playerHdUrl));
        EXPECT_EQ(resolver.playerRealUrl(), addressOf(test.playerRealUrl));
        EXPECT_EQ(resolver.playerRealHdUrl(), addressOf(test.playerRealHdUrl));
        std::optional<Files> list;
        // The expected list is built only when the case names one, so an empty optional compares
        // against the resolver's absent list.
        if (test.playerRealUrls) {
            list.emplace();
            for (const auto& file : *test.playerRealUrls)
                list->push_back(playAddress(file));
        }
        EXPECT_EQ(resolver.playerRealUrls(), list);
    }
    // The pages reached the resolver whole, their own "?", "&" and "=" escaped in the query.
    const auto asked = receivedQueryValues("/ivideocatServlet", "sourceUrl");
    // Only the first case's sohu page is looked up. It carries its own query, so finding it whole
    // shows the escaping in the "sourceUrl" value survived the trip.
    EXPECT_NE(std::find(asked.begin(), asked.end(), page("sohu", "1")), asked.end());
}

TEST_F(PlayerDetailScreenTest, ButtonsShowTheirStates)
{
    // Only sohu's flag 2 answer exists, so only the standard button can be enabled.
    setDetailReply("5", detailXML({ { "sohu", page("sohu", "5") } }));
    setResolverReply(page("sohu", "5"), 2, resolverXML({ playAddress("film.mp4") }));
    show(video("5", "五"));
    const auto& page = screen();
    struct Shown {
        const ns::Ref<ui::Button>& button;
        const char* caption;
        bool enabled;
        const char* background;
    };
    // The buttons follow the order of buttonStates(): standard play, high definition, cache.
    const Shown shown[] = {
        { page->favoritebutton(), "标清播放", true, "playerdetail_activeplay.png" },
        { page->playingbutton(), "高清播放", false, "playerdetail_deactivation.png" },
        { page->downloadbutton(), "离线缓存", false, "playerdetail_deactivation.png" },
    };
    for (const Shown& button : shown) {
        SCOPED_TRACE(button.caption);
        EXPECT_EQ(button.button->currentTitle(), Text(button.caption));
        EXPECT_EQ(button.button->isEnabled(), button.enabled);
        EXPECT_EQ(backgroundName(*button.button), button.background);
        // An enabled button has white text and a disabled one grey (102, 102, 102).
        EXPECT_EQ(button.button->currentTitleColor(),
            button.enabled ? ui::Color::whiteColor() : ui::Color::fromRGB255(102, 102, 102));
    }
    // Enabled once for every video, the button still has one action for a tap.
    page->setPlayerDownload(false);
    // Repeated calls must not stack actions: the button ends with the active download background
    // and exactly one target.
    page->setPlayerDownload(true);
    page->setPlayerDownload(false);
    EXPECT_EQ(backgroundName(*page->downloadbutton()), "playerdetail_activedownload.png");
    EXPECT_EQ(page->downloadbutton()->allTargets().size(), 1u);
}

TEST_F(PlayerDetailScreenTest, BadRepliesLeaveTheButtonsDisabledAndTheOverlayGone)
{
    // One sohu page serves every case. Only the detail reply, keyed by id, differs between cases.
    const std::string sohu = page("sohu", "9");
    const std::string good = detailXML({ { "sohu", sohu } });
    struct Case {
        const char* what;
        std::string detail;
        int detailStatus;
        std::string resolver;
        int resolverStatus;
    };
    // In the detail cases the resolver is never reached with a usable page, so its body is left
    // empty.
    const Case cases[] = {
        { "detail truncated", good.substr(0, good.size() / 2), 200, "", 200 },
        { "detail empty", "", 200, "", 200 },
        { "detail an HTML page", "<html><body><h1>Not Found</h1></body></html>", 200, "", 200 },
        { "detail without playurls", "<detail><asset><name>x</name></asset></detail>", 200, "", 200 },
        { "detail failing", good, 500, "", 200 },
        { "resolver truncated", good, 200, resolverXML({ playAddress("film.mp4") }).substr(0, 50), 200 },
        { "resolver empty", good, 200, "", 200 },
        { "resolver an HTML page", good, 200, "<html><body>busy</body></html>", 200 },
        { "resolver without its list", good, 200, "<video><flvurl>" + playAddress("film.mp4") + "</flvurl></video>", 200 },
        { "resolver failing", good, 200, resolverXML({ playAddress("film.mp4") }), 503 },
    };
    int round = 0;
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        // Ids run 91 to 910, so each case's detail reply is its own.
        const std::string id = "9" + std::to_string(++round);
        setDetailReply(id, test.detail, test.detailStatus);
        // Both flags are set again each round, replacing the previous case's answer for the shared
        // page.
        setResolverReply(sohu, 1, test.resolver, test.resolverStatus);
        setResolverReply(sohu, 2, test.resolver, test.resolverStatus);
        show(video(id, "坏" + id));
        EXPECT_EQ(buttonStates(), (std::vector<bool> { false, false, false }));
        // The overlay must be gone even when every request failed; show() has already waited for
        // them to end.
        EXPECT_FALSE(overlayShown());
    }
}

// Shown again, a video's replies and icon come from the URL cache: no request starts, so nothing but the
// refresh clears what the video shown before left. The second video picks imgo in high definition, so its
// cache request resolves its standard page: the first video's high-definition page must not stand in.
TEST_F(PlayerDetailScreenTest, ASecondVideoNeverInheritsTheFirstOnesAddresses)
{
    const std::string sohuA = page("sohu", "1");
    const std::string imgoB = page("imgo", "2");
    setDetailReply("1", detailXML({ { "sohu", sohuA } }));
    // The same answer for both flags, so the first video gets all three buttons.
    setResolverReply(sohuA, resolverXML({ playAddress("a.mp4") }));
    setDetailReply("2", detailXML({ { "imgo", imgoB } }));
    // Only flag 2 of imgoB has an answer, so only the second video's standard button is enabled
    // and playerRealHdUrl stays empty.
    setResolverReply(imgoB, 2, resolverXML({ playAddress("b.mp4") }));
    const auto first = video("1", "甲片");
    const auto second = video("2", "乙片", false);
    const auto& resolver = *screen()->resolver();
    const auto expectSecond = [&] {
        EXPECT_EQ(resolver.playerUrl(), Text(imgoB));
        EXPECT_EQ(resolver.playerHdUrl(), Text(imgoB));
        EXPECT_EQ(resolver.playerRealUrl(), Text(playAddress("b.mp4")));
        EXPECT_EQ(resolver.playerRealHdUrl(), std::nullopt);
        EXPECT_EQ(buttonStates(), (std::vector<bool> { true, false, false }));
        // The second video's icon cannot be had: the app's icon stands in, not the first one's icon.
        EXPECT_EQ(screen()->launcherImage(), ui::Image::imageNamed(PlayerDetailViewController::kStandInIconName));
    };
    const auto expectFirst = [&] {
        EXPECT_EQ(resolver.playerUrl(), Text(sohuA));
        EXPECT_EQ(resolver.playerHdUrl(), Text(sohuA));
        EXPECT_EQ(resolver.playerRealUrl(), Text(playAddress("a.mp4")));
        EXPECT_EQ(resolver.playerRealHdUrl(), Text(playAddress("a.mp4")));
        EXPECT_EQ(buttonStates(), (std::vector<bool> { true, true, true }));
        EXPECT_TRUE(screen()->imageHasData());
    };
    std::size_t resolverRequests = 0;
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        show(first);
        expectFirst();
        show(second);
        expectSecond();
        // The resolver count after round one is the reference: round two must add no requests.
        if (round == 1)
            resolverRequests = server().requestCount("/ivideocatServlet");
    }
    // The second round was answered by the URL cache alone.
    EXPECT_EQ(receivedQueryValues("/webservice/iplaydetail_new.jsp", "id"), (std::vector<std::string> { "1", "2" }));
    EXPECT_EQ(server().requestCount("/ivideocatServlet"), resolverRequests);
}

// A reply still under way when the next video is shown is dropped: it must not set the new video's buttons.
TEST_F(PlayerDetailScreenTest, ALateReplyOfThePreviousVideoIsIgnored)
{
    const std::string slow = page("sohu", "30");
    setDetailReply("30", detailXML({ { "sohu", slow } }));
    std::atomic<bool> release { false };
    // Replaces the resolver's answer for this test with a reply whose body is held back until
    // release is set.
    server().get("/ivideocatServlet", [&](const testing_support::HTTPTestServer::Request&) {
        testing_support::HTTPTestServer::Reply reply;
        const std::string body = resolverXML({ playAddress("late.mp4") });
        // The length is declared up front while the body waits, so the request stays in progress
        // on the server.
        reply.streamLength = body.size();
        reply.stream = [&, body](testing_support::HTTPTestServer::StreamSink& sink) {
            // Blocks this reply's thread until the test sets release.
            server().holdWhile(sink, [&] { return !release.load(); });
            sink.write(body);
        };
        return reply;
    });
    // setPlayerObject and refreshPlayerDetail are called directly, because show() would wait for
    // the held replies and never return.
    screen()->setPlayerObject(video("30", "慢片"));
    screen()->refreshPlayerDetail();
    // At least three requests held open means video 30's replies are still under way when video 31
    // is shown.
    ASSERT_TRUE(spinUntil([&] { return server().requestsInProgress() >= 3; }, "the resolver requests"));
    // Video 31 has no detail reply, so it gets a reply without sources and must end with every
    // button off.
    show(video("31", "快片"));
    release = true;
    // After release the late replies arrive; waiting until none is in progress gives them every
    // chance to touch the page.
    spinUntil([&] { return server().requestsInProgress() == 0; }, "the held replies");
    EXPECT_EQ(buttonStates(), (std::vector<bool> { false, false, false }));
    EXPECT_EQ(screen()->resolver()->playerRealUrl(), std::nullopt);
}

} // namespace
