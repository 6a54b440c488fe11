// The space banner against the local services' advert service: the answers reaching the delegate, the
// first ask on the next loop turn with the delegate's targeting answers, refreshes on the manual clock
// one ask at a time, the advertiser's page full screen, what the banner reads and paints, and its
// lifetime.

#include "AdvertBannerFixture.h"

#include "device/Network.h"
#include "device/Settings.h"
#include "sdk/AdvertPageViewController.h"
#include "uikit/Button.h"
#include "uikit/Image.h"
#include "uikit/ViewDescription.h"
#include "uikit/WebView.h"

using advert_testing::AdvertBannerFixture;
using advert_testing::Journal;
using advert_testing::SpaceBannerJournal;
using sdk::SpaceBannerView;

namespace {

// Adds nothing to the advert-banner fixture, which supplies the services, the clock, the asks and
// the journal helpers used below.
class SpaceBannerViewTest : public AdvertBannerFixture { };

// The text the banner reads as, and whether a tap is offered.
std::pair<std::string, bool> spaceBannerReading(const ns::Ref<SpaceBannerView>& banner)
{
    // The banner should describe itself as one element. Any other count reads as empty text with
    // no tap, so a wrong count fails the comparisons instead of touching a missing element.
    const ui::ViewDescription description = banner->describe();
    if (description.elements.size() != 1)
        return { "", false };
    // tap is a callable that is empty when the banner offers no tap, so converting it to bool
    // tells whether the banner is tappable.
    return { description.elements.front().text, static_cast<bool>(description.elements.front().tap) };
}

TEST_F(SpaceBannerViewTest, TheServicesAnswerReachesTheDelegate)
{
    struct Case {
        const char* adverts;
        const char* told;
        bool shown;
    };
    // Each case pairs a JSON setup for the advert service with the one journal entry expected and
    // whether the banner keeps an advert. A "slow" answer with zero seconds behaves like a fill,
    // and "byId" overrides the default nofill for the banner's space.
    const std::vector<Case> cases = {
        { R"({"answer": "fill"})", "received", true },
        { R"({"answer": "nofill"})", "failed: no fill", false },
        { R"({"answer": "failing"})", "failed: service failed", false },
        { R"({"answer": "slow", "slowSeconds": 0})", "received", true },
        { R"({"answer": "nofill", "byId": {"7318406": "fill"}})", "received", true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.adverts);
        setAdverts(c.adverts);
        auto journal = ns::alloc<SpaceBannerJournal>();
        auto banner = makeSpaceBanner(journal);
        ASSERT_TRUE(banner);
        // Waits until the journal holds one entry, so each case sees exactly one outcome.
        ASSERT_TRUE(waitForJournal(journal->journal, 1));
        EXPECT_EQ(journal->journal, Journal { c.told });
        EXPECT_EQ(banner->advert().has_value(), c.shown);
        EXPECT_FALSE(banner->isLoading());
        // The banner is removed so one case's banner does not outlive it into the next.
        banner->removeFromSuperview();
    }
}

TEST_F(SpaceBannerViewTest, TheFirstAskWaitsForTheNextLoopTurnAndCarriesTheDelegatesAnswers)
{
    auto journal = ns::alloc<SpaceBannerJournal>();
    // The targeting answers are set on the delegate before the banner is made, because they are
    // read when the ask goes out.
    journal->gender = sdk::AdvertGender::Male;
    journal->postalCode = "100032";
    journal->dateOfBirth = "20120812";
    journal->keyword = "Business";
    auto banner = makeSpaceBanner(journal);
    // makeSpaceBanner returns before any ask is made, since the first ask goes out on a later loop
    // turn.
    EXPECT_FALSE(banner->isLoading()) << "the maker sets the banner up before it asks";
    ASSERT_TRUE(waitForJournal(journal->journal, 1));

    const auto sent = asks();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].format, "banner");
    EXPECT_EQ(sent[0].value("space"), kSpaceId);
    EXPECT_EQ(sent[0].value("width"), "320");
    EXPECT_EQ(sent[0].value("height"), "50");
    // Male gender is sent as "1".
    EXPECT_EQ(sent[0].value("gender"), "1");
    EXPECT_EQ(sent[0].value("postalCode"), "100032");
    EXPECT_EQ(sent[0].value("dateOfBirth"), "20120812");
    EXPECT_EQ(sent[0].value("keywords"), "Business");
    // lastTargeting keeps the answers used by the latest ask.
    EXPECT_EQ(banner->lastTargeting().postalCode, "100032");

    // The answers are asked again at every ask; the ones the delegate no longer gives are not sent.
    journal->gender.reset();
    journal->postalCode.reset();
    journal->keyword = "Game & Fun";
    banner->setRefreshInterval(20);
    // With a 20-second interval, advancing the manual clock by 20 triggers the second ask.
    advance(20);
    ASSERT_TRUE(waitForJournal(journal->journal, 2));
    const auto again = asks();
    ASSERT_EQ(again.size(), 2u);
    EXPECT_EQ(again[1].value("gender"), std::nullopt);
    EXPECT_EQ(again[1].value("postalCode"), std::nullopt);
    EXPECT_EQ(again[1].value("dateOfBirth"), "20120812");
    // The "&" is escaped so it does not split the query, and value() returns the decoded text.
    EXPECT_EQ(again[1].value("keywords"), "Game & Fun") << "escaped as a query component";
}

TEST_F(SpaceBannerViewTest, RefreshesEveryIntervalOnTheClock)
{
    auto journal = ns::alloc<SpaceBannerJournal>();
    auto banner = makeSpaceBanner(journal);
    banner->setRefreshInterval(20);
    ASSERT_TRUE(waitForJournal(journal->journal, 1));

    // The refresh fires at the full interval and not before: 19.9 leaves the banner idle, and the
    // extra 0.1 reaches 20 and starts the ask.
    advance(19.9);
    EXPECT_FALSE(banner->isLoading());
    advance(0.1);
    EXPECT_TRUE(banner->isLoading());
    ASSERT_TRUE(waitForJournal(journal->journal, 2));

    // An interval of 0 turns refreshing off, so 200 seconds pass without a third ask.
    banner->setRefreshInterval(0);
    advance(200);
    EXPECT_FALSE(banner->isLoading()) << "no refresh without an interval";
    EXPECT_EQ(asks().size(), 2u);
}

// A slow answer holds the ask: the refreshes that fall meanwhile are skipped, and the answer arrives once
// the service lets it go.
TEST_F(SpaceBannerViewTest, ASlowAnswerIsOneAskHoweverManyRefreshesFall)
{
    // The service holds this answer for an hour, so within the test it is released only when the
    // services stop.
    setAdverts(R"({"answer": "slow", "slowSeconds": 3600})");
    auto journal = ns::alloc<SpaceBannerJournal>();
    auto banner = makeSpaceBanner(journal);
    banner->setRefreshInterval(20);
    ASSERT_TRUE(spinUntil([&] { return asks().size() == 1; }, "the ask arriving"));
    EXPECT_TRUE(banner->isLoading());
    // Two intervals pass while the ask is held. The banner stays loading, reports nothing and
    // starts no second ask.
    advance(20);
    advance(20);
    EXPECT_TRUE(banner->isLoading());
    EXPECT_TRUE(journal->journal.empty());

    // Stopping the services releases the held answer, which arrives as "received". The count stays
    // at one ask, so the skipped refreshes are not made up afterwards.
    services().stop();
    ASSERT_TRUE(spinUntil([&] { return !banner->isLoading(); }, "the slow answer"));
    EXPECT_EQ(journal->journal, Journal { "received" });
    EXPECT_EQ(asks().size(), 1u);
}

TEST_F(SpaceBannerViewTest, AFailedRefreshKeepsTheAdvertShown)
{
    auto journal = ns::alloc<SpaceBannerJournal>();
    auto banner = makeSpaceBanner(journal);
    banner->setRefreshInterval(20);
    ASSERT_TRUE(waitForJournal(journal->journal, 1));
    ASSERT_TRUE(banner->advert());

    // The refresh fails and the failure is reported, but the advert from the first answer stays,
    // with its click address unchanged.
    setAdverts(R"({"answer": "failing"})");
    advance(20);
    ASSERT_TRUE(waitForJournal(journal->journal, 2));
    EXPECT_EQ(journal->journal.back(), "failed: service failed");
    ASSERT_TRUE(banner->advert());
    EXPECT_EQ(banner->advert()->clickAddress, clickAddressOf(kSpaceId));
}

TEST_F(SpaceBannerViewTest, ATapOpensTheAdvertisersPageFullScreenUntilItIsClosed)
{
    auto journal = ns::alloc<SpaceBannerJournal>();
    auto banner = makeSpaceBanner(journal);
    banner->setRefreshInterval(20);
    ASSERT_TRUE(waitForJournal(journal->journal, 1));

    // Without a controller to present from, a tap opens nothing.
    ASSERT_TRUE(spaceBannerReading(banner).second);
    // Tapping before a presenting controller is set does nothing and reports nothing, not even
    // "clicked".
    banner->describe().elements.front().tap();
    EXPECT_FALSE(banner->isShowingFullScreen());
    EXPECT_EQ(journal->journal.size(), 1u);

    banner->setPresentingController(root);
    banner->describe().elements.front().tap();
    // With root set, the tap reports the click and the entry to full screen, then presents an
    // AdvertPageViewController on root.
    EXPECT_EQ(journal->journal, (Journal { "received", "clicked", "will enter full screen" }));
    auto page = std::dynamic_pointer_cast<sdk::AdvertPageViewController>(root->presentedViewController());
    ASSERT_TRUE(page);
    EXPECT_EQ(page, banner->fullScreenPage());
    // After the presenting transition, the page's web view requests the click address, and the
    // local service serves a page titled with the space id.
    advance(ui::ViewController::kTransitionDuration);
    ASSERT_TRUE(page->webView());
    EXPECT_EQ(page->webView()->requestURL(), clickAddressOf(kSpaceId));
    ASSERT_TRUE(spinUntil([&] { return page->webView()->pageTitle() == std::string("advert-") + kSpaceId; }, "the page"));

    // The advert the user opened is not replaced under them; a second tap opens nothing more.
    advance(40);
    // The clock has passed two intervals while the page is shown, yet no ask has started. A second
    // openAdvert adds nothing to the journal.
    EXPECT_FALSE(banner->isLoading());
    banner->openAdvert();
    EXPECT_EQ(journal->journal.size(), 3u);

    // The second close adds nothing. "did leave full screen" is reported once, and only after the
    // dismissal transition ends.
    page->close();
    page->close();
    EXPECT_EQ(journal->journal.size(), 3u) << "full screen is left once the page is off the screen";
    advance(ui::ViewController::kTransitionDuration);
    ASSERT_TRUE(waitForJournal(journal->journal, 4));
    EXPECT_EQ(journal->journal.back(), "did leave full screen");
    EXPECT_EQ(root->presentedViewController(), nullptr);
    EXPECT_FALSE(banner->isShowingFullScreen());
    // Once full screen is left, the next interval asks again, and the fifth journal entry is that
    // ask's outcome.
    advance(20);
    EXPECT_TRUE(banner->isLoading()) << "refreshes go on once the page is closed";
    ASSERT_TRUE(waitForJournal(journal->journal, 5));
    EXPECT_EQ(journal->journal.size(), 5u);
}

TEST_F(SpaceBannerViewTest, ReadsAndPaintsItsAdvert)
{
    auto journal = ns::alloc<SpaceBannerJournal>();
    auto banner = makeSpaceBanner(journal);
    // Before any answer, the banner reads "advert: (none)", offers no tap and draws a single
    // shape.
    EXPECT_EQ(spaceBannerReading(banner), std::pair(std::string("advert: (none)"), false));
    ui::ViewDescription before = banner->describe();
    ASSERT_EQ(before.drawings.size(), 1u);
    EXPECT_TRUE(std::holds_alternative<ui::ShapeDrawing>(before.drawings.front()));

    ASSERT_TRUE(waitForJournal(journal->journal, 1));
    // After the answer, it reads as the click address, is tappable and has the Picture role. It
    // draws one PNG picture of kPhoneSize that fills its bounds.
    EXPECT_EQ(spaceBannerReading(banner), std::pair("advert: " + clickAddressOf(kSpaceId), true));
    ui::ViewDescription after = banner->describe();
    EXPECT_EQ(after.role, ui::ViewRole::Picture);
    ASSERT_EQ(after.drawings.size(), 1u);
    const auto* picture = std::get_if<ui::PictureDrawing>(&after.drawings.front());
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->frame, banner->bounds());
    EXPECT_EQ(picture->image->size(), SpaceBannerView::kPhoneSize);
    EXPECT_EQ(picture->image->format(), ui::Image::Format::PNG);
}

TEST_F(SpaceBannerViewTest, ABannerGoneBeforeItsAnswerTellsNothing)
{
    // A 0.2-second delay keeps the first ask in flight while its banner is dropped.
    setAdverts(R"({"answer": "slow", "slowSeconds": 0.2})");
    auto gone = ns::alloc<SpaceBannerJournal>();
    auto banner = makeSpaceBanner(gone);
    ASSERT_TRUE(spinUntil([&] { return asks().size() == 1; }, "the first ask arriving"));
    banner->removeFromSuperview();
    // Dropping the only test reference to the banner. The journal is held separately, so its
    // entries can still be checked afterwards.
    banner = nullptr;

    // A second banner asked later is answered later.
    auto kept = ns::alloc<SpaceBannerJournal>();
    auto second = makeSpaceBanner(kept);
    // The second banner's answer comes after the first one's delayed answer would have, so an
    // empty "gone" journal shows that answer was dropped, not still pending.
    ASSERT_TRUE(waitForJournal(kept->journal, 1));
    EXPECT_TRUE(gone->journal.empty());
}

TEST_F(SpaceBannerViewTest, WithoutANetworkTheAskFailsUnsent)
{
    // With no network, the failure is reported and nothing reaches the service.
    device::Network::setKind(device::NetworkKind::None);
    auto journal = ns::alloc<SpaceBannerJournal>();
    auto banner = makeSpaceBanner(journal);
    ASSERT_TRUE(waitForJournal(journal->journal, 1));
    EXPECT_EQ(journal->journal, Journal { "failed: network failed" });
    EXPECT_TRUE(asks().empty());
}

TEST_F(SpaceBannerViewTest, TheSizeFollowsTheIdiomAndABannerNeedsASpaceAndASize)
{
    for (const auto& [idiom, size] : { std::pair { 0, SpaceBannerView::kPhoneSize }, std::pair { 1, SpaceBannerView::kTabletSize } }) {
        // DeviceIdiom 0 gives the phone size and 1 gives the tablet size.
        device::Settings::shared().setValue("DeviceIdiom", ns::Value(static_cast<std::int64_t>(idiom)));
        EXPECT_EQ(SpaceBannerView::sizeForCurrentDevice(), size) << idiom;
    }
    auto journal = ns::alloc<SpaceBannerJournal>();
    // An empty space id or a zero width yields no banner.
    EXPECT_FALSE(SpaceBannerView::bannerWithSpaceId("", SpaceBannerView::kPhoneSize, journal));
    EXPECT_FALSE(SpaceBannerView::bannerWithSpaceId(kSpaceId, ui::Size { 0, 50 }, journal));
    auto tablet = SpaceBannerView::bannerWithSpaceId(kSpaceId, SpaceBannerView::kTabletSize, journal);
    ASSERT_TRUE(tablet);
    // The tablet banner is framed at the origin with the tablet size. Its ask sends width 640, and
    // its picture has the tablet size.
    EXPECT_EQ(tablet->frame(), ui::Rect(0, 0, 640, 100));
    ASSERT_TRUE(waitForJournal(journal->journal, 1));
    EXPECT_EQ(asks().front().value("width"), "640");
    EXPECT_EQ(tablet->advert()->picture->size(), SpaceBannerView::kTabletSize);
}

} // namespace
