// The placement banner against the local services' advert service: both ids and the user's answers in
// the ask, the delegate's two calls, automatic refresh on the manual clock, and the advertiser's page
// opened from the root view controller.

#include "AdvertBannerFixture.h"

#include "sdk/AdvertPageViewController.h"
#include "uikit/ViewDescription.h"

using advert_testing::AdvertBannerFixture;
using advert_testing::Journal;
using advert_testing::PlacementBannerJournal;
using sdk::PlacementBannerView;

namespace {

class PlacementBannerViewTest : public AdvertBannerFixture {
protected:
    // Builds a banner with the fixture's two ids, makes the journal its delegate and adds it under
    // the root controller's view.
    ns::Ref<PlacementBannerView> makePlacementBanner(const ns::Ref<PlacementBannerJournal>& journal, bool automaticRefresh)
    {
        auto banner = ns::alloc<PlacementBannerView>()->initWithPublisherId(kPublisherId, kPlacementId, automaticRefresh);
        // initWithPublisherId returns null when either id is empty; the delegate and subview steps
        // are then skipped and null reaches the caller.
        if (banner) {
            banner->setDelegate(journal);
            root->view()->addSubview(banner);
        }
        return banner;
    }
};

TEST_F(PlacementBannerViewTest, ABannerNeedsBothIds)
{
    // Each pair leaves one id empty, and either one alone makes init fail.
    for (const auto& [publisher, placement] : { std::pair { "", kPlacementId }, std::pair { kPublisherId, "" } })
        EXPECT_FALSE(ns::alloc<PlacementBannerView>()->initWithPublisherId(publisher, placement, true));
    auto banner = ns::alloc<PlacementBannerView>()->initWithPublisherId(kPublisherId, kPlacementId, true);
    ASSERT_TRUE(banner);
    // A valid banner starts with a 320 by 50 frame. With automatic refresh on, its refresh
    // interval is kAutomaticRefreshSeconds.
    EXPECT_EQ(banner->frame(), ui::Rect(0, 0, 320, 50));
    EXPECT_EQ(banner->refreshInterval(), PlacementBannerView::kAutomaticRefreshSeconds);
}

TEST_F(PlacementBannerViewTest, LoadAdSendsBothIdsAndTheUsersAnswersAndTellsTheOutcome)
{
    struct Case {
        const char* adverts;
        const char* told;
    };
    // A fill answer tells "loaded" and a nofill tells no fill. A failing answer keyed by the
    // placement id tells that the service failed.
    for (const Case c : { Case { R"({"answer": "fill"})", "loaded" }, Case { R"({"answer": "nofill"})", "failed: no fill" },
             Case { R"({"byId": {"17XlvM5wQe9Ra2Tn_HbK6sYd": "failing"}})", "failed: service failed" } }) {
        SCOPED_TRACE(c.adverts);
        setAdverts(c.adverts);
        // The service's asks are cleared for each case, so asks() holds only the request made in
        // that case.
        services().adverts().clearAsks();
        auto journal = ns::alloc<PlacementBannerJournal>();
        auto banner = makePlacementBanner(journal, false);
        banner->keywords = { "Game" };
        banner->userGender = sdk::AdvertGender::Male;
        // A minute passes on the clock before loadAd, which shows that adding the banner to the
        // view asks for nothing by itself.
        advance(60);
        EXPECT_FALSE(banner->isLoading()) << "nothing is asked before loadAd";
        banner->loadAd();
        ASSERT_TRUE(waitForJournal(journal->journal, 1));
        EXPECT_EQ(journal->journal, Journal { c.told });
        const auto sent = asks();
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].value("publisher"), kPublisherId);
        EXPECT_EQ(sent[0].value("placement"), kPlacementId);
        // The ask carries the banner's 320 by 50 size and the keyword as set. A male gender is
        // sent as "1", and no postal code is sent because none was set.
        EXPECT_EQ(sent[0].value("width"), "320");
        EXPECT_EQ(sent[0].value("height"), "50");
        EXPECT_EQ(sent[0].value("keywords"), "Game");
        EXPECT_EQ(sent[0].value("gender"), "1");
        EXPECT_EQ(sent[0].value("postalCode"), std::nullopt);
        banner->removeFromSuperview();
    }
}

TEST_F(PlacementBannerViewTest, AutomaticRefreshAsksAgainOnTheClock)
{
    for (const bool automatic : { true, false }) {
        SCOPED_TRACE(automatic);
        auto journal = ns::alloc<PlacementBannerJournal>();
        auto banner = makePlacementBanner(journal, automatic);
        banner->loadAd();
        ASSERT_TRUE(waitForJournal(journal->journal, 1));
        // Half a second short of the interval, no new load has started. The next half second
        // reaches the interval exactly; only an automatic banner then starts loading, and it later
        // tells a second outcome.
        advance(PlacementBannerView::kAutomaticRefreshSeconds - 0.5);
        EXPECT_FALSE(banner->isLoading());
        advance(0.5);
        EXPECT_EQ(banner->isLoading(), automatic);
        if (automatic) {
            EXPECT_TRUE(waitForJournal(journal->journal, 2));
        }
        banner->removeFromSuperview();
    }
}

TEST_F(PlacementBannerViewTest, ATapOpensThePageFromTheRootViewController)
{
    auto journal = ns::alloc<PlacementBannerJournal>();
    auto banner = makePlacementBanner(journal, true);
    banner->setRootViewController(root);
    EXPECT_EQ(banner->rootViewController(), root);
    banner->loadAd();
    ASSERT_TRUE(waitForJournal(journal->journal, 1));
    // The first described element of the banner is the advert. Tapping it presents the
    // advertiser's page from the root controller set above, carrying the click address of the
    // banner's placement.
    banner->describe().elements.front().tap();
    auto page = std::dynamic_pointer_cast<sdk::AdvertPageViewController>(root->presentedViewController());
    ASSERT_TRUE(page);
    EXPECT_EQ(page->advert().clickAddress, clickAddressOf(kPlacementId));
    page->close();
    // Once the page is closed, the transition duration must pass on the manual clock before the
    // banner stops showing full screen and the root presents nothing.
    advance(ui::ViewController::kTransitionDuration);
    ASSERT_TRUE(spinUntil([&] { return !banner->isShowingFullScreen(); }, "the page closing"));
    EXPECT_EQ(root->presentedViewController(), nullptr);
}

} // namespace
