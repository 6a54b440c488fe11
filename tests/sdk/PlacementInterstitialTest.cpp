// The placement client's interstitial against the local services' advert service: the outcome of a load
// reaching the delegate, what the ask carries, presenting over the root view controller and closing, the
// advertiser's page opened from the advert, when presenting is refused, a silent service, and lifetime.

#include "FullScreenAdvertFixture.h"

#include "sdk/AdvertPageViewController.h"
#include "sdk/PlacementInterstitial.h"
#include "sdk/PlacementInterstitialView.h"
#include "uikit/Button.h"
#include "uikit/Image.h"

using advert_testing::errorName;
using advert_testing::FullScreenAdvertFixture;
using advert_testing::Journal;
using sdk::PlacementInterstitial;

namespace {

// Delegate that writes each call as one short entry, so tests compare the calls and their order as
// a journal. A failed load is written together with the error's name.
class InterstitialJournal : public ns::Object, public sdk::PlacementInterstitialDelegate {
public:
    void interstitialDidLoadAd(const ns::Ref<PlacementInterstitial>&) override { journal.push_back("loaded"); }
    void interstitialDidFailToLoadAd(const ns::Ref<PlacementInterstitial>&, const sdk::AdvertError& error) override
    {
        journal.push_back("failed: " + errorName(error));
    }
    void interstitialWillPresentScreen(const ns::Ref<PlacementInterstitial>&) override { journal.push_back("will present"); }
    void interstitialDidDismissScreen(const ns::Ref<PlacementInterstitial>&) override { journal.push_back("dismissed"); }

    Journal journal;
};

// Fixture with the interstitial's placement id and its helpers. Each interstitial is made with the
// fixture's root controller, which it presents over.
class PlacementInterstitialTest : public FullScreenAdvertFixture {
protected:
    static constexpr const char* kInterstitialId = "8mWq2NcR5tLx_Jd7KvPz3HbF";

    ns::Ref<PlacementInterstitial> makeInterstitial(const ns::Ref<InterstitialJournal>& journal,
        const std::string& placementId = kInterstitialId)
    {
        // initWithPublisherId returns null for an empty id, and no delegate is set in that case.
        auto interstitial = ns::alloc<PlacementInterstitial>()->initWithPublisherId(kPublisherId, placementId, root);
        if (interstitial)
            interstitial->setDelegate(journal);
        return interstitial;
    }

    // An interstitial with its advert loaded and presented over the root controller.
    ns::Ref<PlacementInterstitial> presentedInterstitial(const ns::Ref<InterstitialJournal>& journal)
    {
        auto interstitial = makeInterstitial(journal);
        interstitial->loadAd();
        // Returns null if the load tells nothing in time or present() refuses. Otherwise the
        // transition duration passes so the screen is fully up when the caller gets it.
        if (!waitForJournal(journal->journal, 1) || !interstitial->present())
            return nullptr;
        advance(ui::ViewController::kTransitionDuration);
        return interstitial;
    }

    // The screen presented over the root controller.
    ns::Ref<ui::View> screenView() const
    {
        // The interstitial's screen is the view of whatever the root presents, or null when the
        // root presents nothing.
        auto presented = root->presentedViewController();
        return presented ? presented->view() : nullptr;
    }
};

TEST_F(PlacementInterstitialTest, ALoadTellsItsOutcomeAndCarriesTheIdsAndWhatIsSetAboutTheUser)
{
    struct Case {
        const char* adverts;
        const char* told;
        std::optional<PlacementInterstitial::Location> location;
        std::optional<std::string> sentLocation;
    };
    // Only the fourth case sets a location, and it is answered after 0 seconds. The location is
    // sent as latitude,longitude with six decimals: 39.9042 goes out as "39.904200". Without a
    // location, no location value is sent.
    const std::vector<Case> cases = {
        { R"({"answer": "fill"})", "loaded", std::nullopt, std::nullopt },
        { R"({"answer": "nofill"})", "failed: no fill", std::nullopt, std::nullopt },
        { R"({"byId": {"8mWq2NcR5tLx_Jd7KvPz3HbF": "failing"}})", "failed: service failed", std::nullopt, std::nullopt },
        { R"({"answer": "slow", "slowSeconds": 0})", "loaded", PlacementInterstitial::Location { 39.9042, 116.4074 },
            "39.904200,116.407400" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.adverts);
        setAdverts(c.adverts);
        services().adverts().clearAsks();
        auto journal = ns::alloc<InterstitialJournal>();
        auto interstitial = makeInterstitial(journal);
        interstitial->location = c.location;
        interstitial->keywords = { "iPhone", "game" };
        interstitial->userGender = sdk::AdvertGender::Male;
        // loadAd starts loading at once but tells the delegate nothing during the call; the
        // outcome arrives only when the main loop runs.
        interstitial->loadAd();
        EXPECT_TRUE(interstitial->isLoading());
        EXPECT_TRUE(journal->journal.empty()) << "the outcome arrives through the main loop";
        ASSERT_TRUE(waitForJournal(journal->journal, 1));
        EXPECT_EQ(journal->journal, Journal { c.told });
        EXPECT_FALSE(interstitial->isLoading());
        // The interstitial is ready only after a "loaded" outcome, never after a failure.
        EXPECT_EQ(interstitial->isReady(), c.told == std::string("loaded"));

        const auto sent = asks();
        ASSERT_EQ(sent.size(), 1u);
        // An interstitial ask is marked with the "interstitial" format, carries a 320 by 480 size
        // and sends the keywords joined by commas.
        EXPECT_EQ(sent[0].format, "interstitial");
        EXPECT_EQ(sent[0].value("publisher"), kPublisherId);
        EXPECT_EQ(sent[0].value("placement"), kInterstitialId);
        EXPECT_EQ(sent[0].value("width"), "320");
        EXPECT_EQ(sent[0].value("height"), "480");
        EXPECT_EQ(sent[0].value("keywords"), "iPhone,game");
        EXPECT_EQ(sent[0].value("gender"), "1");
        EXPECT_EQ(sent[0].value("location"), c.sentLocation);
    }
}

TEST_F(PlacementInterstitialTest, AnInterstitialNeedsBothIdsAndAsksOnceAtATime)
{
    auto journal = ns::alloc<InterstitialJournal>();
    EXPECT_FALSE(ns::alloc<PlacementInterstitial>()->initWithPublisherId("", kInterstitialId, root));
    EXPECT_FALSE(ns::alloc<PlacementInterstitial>()->initWithPublisherId(kPublisherId, "", root));

    auto interstitial = makeInterstitial(journal);
    interstitial->loadAd();
    // A second loadAd while the first is still loading sends no ask of its own and adds no entry:
    // the service sees one ask and the journal holds one "loaded".
    interstitial->loadAd();
    ASSERT_TRUE(waitForJournal(journal->journal, 1));
    EXPECT_EQ(asks().size(), 1u);
    EXPECT_EQ(journal->journal, Journal { "loaded" });
}

TEST_F(PlacementInterstitialTest, PresentingCoversTheRootAndTheCloseButtonDismissesIt)
{
    auto journal = ns::alloc<InterstitialJournal>();
    auto interstitial = presentedInterstitial(journal);
    ASSERT_TRUE(interstitial);
    // present() tells "will present" once and uses up readiness, so each load allows one
    // presentation.
    EXPECT_EQ(journal->journal, (Journal { "loaded", "will present" }));
    EXPECT_TRUE(interstitial->isPresented());
    EXPECT_FALSE(interstitial->isReady()) << "one presentation per load";

    // The advert's picture fills the screen, the close button over it.
    auto view = screenView();
    ASSERT_TRUE(view);
    EXPECT_EQ(view, interstitial->advertView());
    // The presented screen is the interstitial's advert view itself, sized to the window's bounds.
    EXPECT_EQ(view->frame(), window->bounds());
    ASSERT_TRUE(interstitial->advertView()->advert());
    EXPECT_EQ(interstitial->advertView()->advert()->picture->size(), (ui::Size { 320, 480 }));
    // The screen reads as the advert, by its click address, followed by the close button labelled
    // "关闭".
    EXPECT_EQ(readings(view), (std::vector<std::string> { "advert: " + clickAddressOf(kInterstitialId), "关闭" }));

    // Loading while the advert is on show asks nothing.
    interstitial->loadAd();
    // A loadAd while the advert is on show does not start loading.
    EXPECT_FALSE(interstitial->isLoading());

    ASSERT_TRUE(tapReading(view, "关闭"));
    // Right after the tap the root presents nothing, but "dismissed" only arrives once the
    // transition duration has passed.
    EXPECT_EQ(journal->journal.size(), 2u) << "dismissed once off the screen";
    EXPECT_EQ(root->presentedViewController(), nullptr);
    advance(ui::ViewController::kTransitionDuration);
    ASSERT_TRUE(waitForJournal(journal->journal, 3));
    EXPECT_EQ(journal->journal.back(), "dismissed");
    EXPECT_FALSE(interstitial->isPresented());
    // After it is dismissed, present() fails until a new load succeeds.
    EXPECT_FALSE(interstitial->present());

    // A new load makes it ready again.
    interstitial->loadAd();
    ASSERT_TRUE(waitForJournal(journal->journal, 4));
    EXPECT_TRUE(interstitial->isReady());
    // The new load sends a second ask to the service.
    EXPECT_EQ(asks().size(), 2u);
}

TEST_F(PlacementInterstitialTest, ATapOnTheAdvertOpensTheAdvertisersPageOverIt)
{
    auto journal = ns::alloc<InterstitialJournal>();
    auto interstitial = presentedInterstitial(journal);
    ASSERT_TRUE(interstitial);
    auto screen = root->presentedViewController();
    ASSERT_TRUE(tapReading(screenView(), "advert: " + clickAddressOf(kInterstitialId)));
    // The advertiser's page is presented from the interstitial's screen rather than from the root,
    // so the root keeps presenting the screen.
    auto page = std::dynamic_pointer_cast<sdk::AdvertPageViewController>(screen->presentedViewController());
    ASSERT_TRUE(page);
    EXPECT_EQ(page->advert().clickAddress, clickAddressOf(kInterstitialId));
    advance(ui::ViewController::kTransitionDuration);

    // The advert's close button under the page does nothing until the page is closed.
    interstitial->advertView()->closeButton()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    EXPECT_EQ(root->presentedViewController(), screen);
    page->close();
    advance(ui::ViewController::kTransitionDuration);
    // Closing the page leaves the screen up and adds nothing to the journal; no "dismissed" is
    // told.
    ASSERT_TRUE(spinUntil([&] { return !interstitial->advertView()->isShowingFullScreen(); }, "the page closing"));
    EXPECT_EQ(root->presentedViewController(), screen);
    EXPECT_EQ(journal->journal, (Journal { "loaded", "will present" }));

    // With the page gone, the close button dismisses the screen as usual.
    ASSERT_TRUE(tapReading(screenView(), "关闭"));
    advance(ui::ViewController::kTransitionDuration);
    ASSERT_TRUE(waitForJournal(journal->journal, 3));
    EXPECT_EQ(journal->journal.back(), "dismissed");
}

TEST_F(PlacementInterstitialTest, PresentingIsRefusedWithoutAnAdvertOrAFreeRoot)
{
    struct Case {
        const char* what;
        std::function<void(PlacementInterstitial&)> arrange;
    };
    const std::vector<Case> cases = {
        { "never loaded", [](PlacementInterstitial&) {} },
        { "still loading", [&](PlacementInterstitial& interstitial) {
             // A silent answer keeps the interstitial loading, so there is no advert to present.
             setAdverts(R"({"answer": "silent"})");
             interstitial.loadAd();
         } },
        { "no advert came", [&](PlacementInterstitial& interstitial) {
             setAdverts(R"({"answer": "nofill"})");
             interstitial.loadAd();
             spinUntil([&] { return !interstitial.isLoading(); }, "the answer");
         } },
        { "the root already presents a screen", [&](PlacementInterstitial& interstitial) {
             setAdverts(R"({"answer": "fill"})");
             interstitial.loadAd();
             spinUntil([&] { return interstitial.isReady(); }, "the advert");
             // The root presents a plain controller without animation, so it is not free when
             // present() is tried.
             root->presentViewController(ns::alloc<ui::ViewController>()->init(), false);
         } },
        { "the root is gone", [&](PlacementInterstitial& interstitial) {
             setAdverts(R"({"answer": "fill"})");
             interstitial.loadAd();
             spinUntil([&] { return interstitial.isReady(); }, "the advert");
             // The interstitial's root becomes a freshly made controller that was never put into
             // the window.
             interstitial.setRootViewController(ns::alloc<ui::ViewController>()->init());
         } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto journal = ns::alloc<InterstitialJournal>();
        auto interstitial = makeInterstitial(journal);
        c.arrange(*interstitial);
        // What the root presents is captured first, so the check can show that a refused present()
        // changes nothing. Anything the arrange step presented is dismissed afterwards, so the
        // next case starts with a free root.
        auto before = root->presentedViewController();
        EXPECT_FALSE(interstitial->present());
        EXPECT_FALSE(interstitial->isPresented());
        EXPECT_EQ(root->presentedViewController(), before);
        EXPECT_EQ(std::count(journal->journal.begin(), journal->journal.end(), "will present"), 0);
        if (before)
            root->dismissViewControllerAnimated(false);
    }
}

// A silent service never answers: the interstitials wait, while one asked later is answered; the stop of
// the services lets the asks go, which the waiting interstitial hears of and the one let go of does not.
TEST_F(PlacementInterstitialTest, ASilentServiceKeepsTheInterstitialWaitingUntilItIsLetGo)
{
    // Every placement gets the silent answer except "answered_placement", which is filled.
    setAdverts(R"({"answer": "silent", "byId": {"answered_placement": "fill"}})");
    auto waitingJournal = ns::alloc<InterstitialJournal>();
    auto waiting = makeInterstitial(waitingJournal);
    auto goneJournal = ns::alloc<InterstitialJournal>();
    auto gone = makeInterstitial(goneJournal);
    waiting->loadAd();
    gone->loadAd();
    // The test waits until both silent asks have reached the service before the third interstitial
    // asks.
    ASSERT_TRUE(spinUntil([&] { return asks().size() == 2; }, "the silent asks arriving"));

    auto laterJournal = ns::alloc<InterstitialJournal>();
    auto later = makeInterstitial(laterJournal, "answered_placement");
    later->loadAd();
    ASSERT_TRUE(waitForJournal(laterJournal->journal, 1));
    EXPECT_EQ(laterJournal->journal, Journal { "loaded" });
    EXPECT_TRUE(waiting->isLoading());
    EXPECT_FALSE(waiting->isReady());
    EXPECT_TRUE(waitingJournal->journal.empty());

    // Only the test held gone, so dropping it lets that interstitial go before the services stop.
    // The stop then fails the waiting interstitial's ask, which reports the service as failed,
    // while the journal of the dropped one stays empty.
    gone = nullptr;
    services().stop();
    ASSERT_TRUE(waitForJournal(waitingJournal->journal, 1));
    EXPECT_EQ(waitingJournal->journal, Journal { "failed: service failed" });
    EXPECT_TRUE(goneJournal->journal.empty());
}

TEST_F(PlacementInterstitialTest, WithoutADelegateItStillLoadsPresentsAndCloses)
{
    // The journal made here is held by nothing else, and delegate() is already null, so the
    // interstitial does not keep its delegate alive. It must still load, present and close without
    // one.
    auto interstitial = makeInterstitial(ns::alloc<InterstitialJournal>());
    EXPECT_FALSE(interstitial->delegate());
    interstitial->loadAd();
    ASSERT_TRUE(spinUntil([&] { return interstitial->isReady(); }, "the advert"));
    ASSERT_TRUE(interstitial->present());
    ASSERT_TRUE(tapReading(screenView(), "关闭"));
    advance(ui::ViewController::kTransitionDuration);
    ASSERT_TRUE(spinUntil([&] { return !interstitial->isPresented(); }, "the screen closing"));
}

// An interstitial let go of while its advert is on show: the screen still closes with its button, and no
// one is told.
TEST_F(PlacementInterstitialTest, TheScreenOfAGoneInterstitialStillCloses)
{
    auto journal = ns::alloc<InterstitialJournal>();
    auto interstitial = presentedInterstitial(journal);
    ASSERT_TRUE(interstitial);
    // The weak reference shows that the interstitial is really freed while its screen is up, so
    // the screen does not keep it alive.
    ns::Weak<PlacementInterstitial> weak = interstitial;
    interstitial = nullptr;
    EXPECT_FALSE(weak.lock());

    ASSERT_TRUE(tapReading(screenView(), "关闭"));
    advance(ui::ViewController::kTransitionDuration);
    ASSERT_TRUE(spinUntil([&] { return root->presentedViewController() == nullptr; }, "the screen closing"));
    // A further second on the clock leaves time for any late delegate call; the journal must still
    // end at "will present".
    advance(1);
    EXPECT_EQ(journal->journal, (Journal { "loaded", "will present" }));
}

} // namespace
