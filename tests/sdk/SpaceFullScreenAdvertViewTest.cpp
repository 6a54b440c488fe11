// The space client's full-screen advert against the local services' advert service: the view answered at
// once and filled when the advert arrives, the outcome reaching the delegate, the targeting answers in the
// ask, the skip button ending the watching, the landing page opened from the presenting controller, a
// silent service, lifetime, and the built-in full-screen ids.

#include "FullScreenAdvertFixture.h"

#include "device/Settings.h"
#include "sdk/AdvertPageViewController.h"
#include "sdk/AdvertSettings.h"
#include "sdk/SpaceFullScreenAdvertView.h"
#include "uikit/Button.h"
#include "uikit/Image.h"

#include <algorithm>
#include <cctype>

using advert_testing::errorName;
using advert_testing::FullScreenAdvertFixture;
using advert_testing::Journal;
using sdk::SpaceFullScreenAdvertView;

namespace {

// Each event callback appends one entry to the journal. Each targeting callback returns its field
// as set, so a test fills the fields before requesting the advert.
class FullScreenJournal : public ns::Object, public sdk::SpaceFullScreenAdvertDelegate {
public:
    void didReceiveAdvert(const ns::Ref<SpaceFullScreenAdvertView>&) override { journal.push_back("received"); }
    void didFailToReceiveAdvert(const ns::Ref<SpaceFullScreenAdvertView>&, const sdk::AdvertError& error) override
    {
        journal.push_back("failed: " + errorName(error));
    }
    void didClickAdvert(const ns::Ref<SpaceFullScreenAdvertView>&) override { journal.push_back("clicked"); }
    void didFinishWatchingAdvert(const ns::Ref<SpaceFullScreenAdvertView>&) override { journal.push_back("finished watching"); }
    void willEnterFullScreen(const ns::Ref<SpaceFullScreenAdvertView>&) override { journal.push_back("will enter full screen"); }
    void didLeaveFullScreen(const ns::Ref<SpaceFullScreenAdvertView>&) override { journal.push_back("did leave full screen"); }

    std::optional<std::string> phoneNumberForAdvert(const ns::Ref<SpaceFullScreenAdvertView>&) override { return phoneNumber; }
    std::optional<sdk::AdvertGender> genderForAdvert(const ns::Ref<SpaceFullScreenAdvertView>&) override { return gender; }
    std::optional<std::string> postalCodeForAdvert(const ns::Ref<SpaceFullScreenAdvertView>&) override { return postalCode; }
    std::optional<std::string> dateOfBirthForAdvert(const ns::Ref<SpaceFullScreenAdvertView>&) override { return dateOfBirth; }
    std::optional<std::string> keywordForAdvert(const ns::Ref<SpaceFullScreenAdvertView>&) override { return keyword; }

    Journal journal;
    std::optional<std::string> phoneNumber;
    std::optional<sdk::AdvertGender> gender;
    std::optional<std::string> postalCode;
    std::optional<std::string> dateOfBirth;
    std::optional<std::string> keyword;
};

class SpaceFullScreenAdvertViewTest : public FullScreenAdvertFixture {
protected:
    // This id matches the "byId" key in the fourth answer case below, which is how that case is
    // filled despite the default nofill.
    static constexpr const char* kFullScreenSpaceId = "7318452";

    // The advert's view in the root controller's view, as a player puts it there: on black, hidden.
    ns::Ref<SpaceFullScreenAdvertView> requestAdvert(const ns::Ref<FullScreenJournal>& journal,
        const std::string& spaceId = kFullScreenSpaceId)
    {
        // requestWithSpaceId can return null, for an empty id, so only a real view is set up. Its
        // presenting controller is set before it joins the view tree, so a tap can present from
        // root.
        auto view = SpaceFullScreenAdvertView::requestWithSpaceId(spaceId, journal);
        if (view) {
            view->setPresentingController(root);
            view->setHidden(true);
            root->view()->addSubview(view);
        }
        return view;
    }
};

TEST_F(SpaceFullScreenAdvertViewTest, TheServicesAnswerFillsTheViewAndReachesTheDelegate)
{
    struct Case {
        const char* adverts;
        const char* told;
        bool filled;
    };
    const std::vector<Case> cases = {
        { R"({"answer": "fill"})", "received", true },
        { R"({"answer": "nofill"})", "failed: no fill", false },
        { R"({"answer": "failing"})", "failed: service failed", false },
        { R"({"answer": "nofill", "byId": {"7318452": "slow"}, "slowSeconds": 0})", "received", true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.adverts);
        setAdverts(c.adverts);
        auto journal = ns::alloc<FullScreenJournal>();
        auto view = requestAdvert(journal);
        ASSERT_TRUE(view);
        // The view has its frame, 320 by 480 here, as soon as it is returned and before any advert
        // arrives.
        EXPECT_EQ(view->frame(), ui::Rect(0, 0, 320, 480));
        EXPECT_FALSE(view->advert());
        ASSERT_TRUE(waitForJournal(journal->journal, 1));
        EXPECT_EQ(journal->journal, Journal { c.told });
        ASSERT_EQ(view->advert().has_value(), c.filled);
        if (c.filled) {
            EXPECT_EQ(view->advert()->picture->size(), (ui::Size { 320, 480 }));
            EXPECT_EQ(view->advert()->clickAddress, clickAddressOf(kFullScreenSpaceId));
        }
        view->removeFromSuperview();
    }
}

TEST_F(SpaceFullScreenAdvertViewTest, TheAskWaitsForTheNextLoopTurnAndCarriesTheDelegatesAnswers)
{
    struct Case {
        const char* what;
        std::optional<std::string> phoneNumber;
        std::optional<std::string> postalCode;
        std::optional<std::string> sentPhoneNumber;
        std::optional<std::string> sentPostalCode;
    };
    // An empty string counts as no answer: it is left out of the query just as nullopt is.
    const std::vector<Case> cases = {
        { "empty answers are not sent", "", "", std::nullopt, std::nullopt },
        { "answers are sent", "13800138000", "100032", "13800138000", "100032" },
        { "no answers", std::nullopt, std::nullopt, std::nullopt, std::nullopt },
    };
    // With a screen height of 568, the ask sends height 568 and the frame becomes 320 by 568,
    // while the width stays 320.
    device::Settings::shared().setValue("ScreenHeight", ns::Value(static_cast<std::int64_t>(568)));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The recorded asks are cleared each round, so sent[0] is this round's ask.
        services().adverts().clearAsks();
        auto journal = ns::alloc<FullScreenJournal>();
        journal->phoneNumber = c.phoneNumber;
        journal->gender = sdk::AdvertGender::Male;
        journal->postalCode = c.postalCode;
        journal->dateOfBirth = "20120312";
        journal->keyword = "Business";
        auto view = requestAdvert(journal);
        // The view is returned before it asks, matching the banner: the ask goes out on a later
        // loop turn.
        EXPECT_FALSE(view->isLoading()) << "the owner sets the view up before it asks";
        ASSERT_TRUE(waitForJournal(journal->journal, 1));

        const auto sent = asks();
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].format, "fullscreen");
        EXPECT_EQ(sent[0].value("space"), kFullScreenSpaceId);
        EXPECT_EQ(sent[0].value("width"), "320");
        EXPECT_EQ(sent[0].value("height"), "568");
        EXPECT_EQ(sent[0].value("phoneNumber"), c.sentPhoneNumber);
        EXPECT_EQ(sent[0].value("gender"), "1");
        EXPECT_EQ(sent[0].value("postalCode"), c.sentPostalCode);
        EXPECT_EQ(sent[0].value("dateOfBirth"), "20120312");
        EXPECT_EQ(sent[0].value("keywords"), "Business");
        EXPECT_EQ(view->frame(), ui::Rect(0, 0, 320, 568));
        view->removeFromSuperview();
    }
}

TEST_F(SpaceFullScreenAdvertViewTest, TheSkipButtonHidesTheAdvertAndEndsTheWatching)
{
    auto journal = ns::alloc<FullScreenJournal>();
    auto view = requestAdvert(journal);
    ASSERT_TRUE(waitForJournal(journal->journal, 1));
    // While the view is hidden, the root view reads as nothing at all.
    EXPECT_TRUE(readings(root->view()).empty()) << "a hidden advert reads as nothing";

    view->setHidden(false);
    // Shown, the view reads as two elements: the advert with its click address, then the skip
    // button's label.
    EXPECT_EQ(readings(view), (std::vector<std::string> { "advert: " + clickAddressOf(kFullScreenSpaceId), "跳过" }));
    // Tapping skip hides the view and reports "finished watching". The view stays in root's view.
    ASSERT_TRUE(tapReading(view, "跳过"));
    EXPECT_TRUE(view->isHidden());
    EXPECT_EQ(journal->journal, (Journal { "received", "finished watching" }));
    EXPECT_EQ(view->superview(), root->view()) << "taking the view away is its owner's";
}

TEST_F(SpaceFullScreenAdvertViewTest, ATapOnTheAdvertOpensTheLandingPageFromThePresentingController)
{
    auto journal = ns::alloc<FullScreenJournal>();
    auto view = requestAdvert(journal);
    ASSERT_TRUE(waitForJournal(journal->journal, 1));
    view->setHidden(false);
    // Tapping the advert reports the click and the entry to full screen, and presents a page from
    // root that carries the view's advert.
    ASSERT_TRUE(tapReading(view, "advert: " + clickAddressOf(kFullScreenSpaceId)));
    EXPECT_EQ(journal->journal, (Journal { "received", "clicked", "will enter full screen" }));
    auto page = std::dynamic_pointer_cast<sdk::AdvertPageViewController>(root->presentedViewController());
    ASSERT_TRUE(page);
    EXPECT_EQ(page->advert().clickAddress, clickAddressOf(kFullScreenSpaceId));
    advance(ui::ViewController::kTransitionDuration);

    // After close and the dismissal transition, leaving full screen is reported. The view stays
    // shown and no second ask is made.
    page->close();
    advance(ui::ViewController::kTransitionDuration);
    ASSERT_TRUE(waitForJournal(journal->journal, 4));
    EXPECT_EQ(journal->journal.back(), "did leave full screen");
    EXPECT_FALSE(view->isHidden()) << "the advert is still watched";
    EXPECT_EQ(asks().size(), 1u) << "one ask per view";
}

// A silent service never answers: the view waits, while a view asked later is answered; the stop of the
// services lets the asks go, which the waiting view hears of and a view let go of does not.
TEST_F(SpaceFullScreenAdvertViewTest, ASilentServiceKeepsTheViewWaitingUntilItIsLetGo)
{
    // Every space stays silent except 1000001, which is filled.
    setAdverts(R"({"answer": "silent", "byId": {"1000001": "fill"}})");
    auto waitingJournal = ns::alloc<FullScreenJournal>();
    auto waiting = requestAdvert(waitingJournal);
    auto goneJournal = ns::alloc<FullScreenJournal>();
    auto gone = requestAdvert(goneJournal);
    // Both asks reach the service and stay unanswered.
    ASSERT_TRUE(spinUntil([&] { return asks().size() == 2; }, "the silent asks arriving"));

    auto laterJournal = ns::alloc<FullScreenJournal>();
    auto later = requestAdvert(laterJournal, "1000001");
    // The later view is answered while the two earlier ones still wait.
    ASSERT_TRUE(waitForJournal(laterJournal->journal, 1));
    EXPECT_EQ(laterJournal->journal, Journal { "received" });
    EXPECT_TRUE(waiting->isLoading());
    EXPECT_TRUE(waitingJournal->journal.empty());

    gone->removeFromSuperview();
    gone = nullptr;
    services().stop();
    // Stopping the services fails the held asks with "service failed" for the waiting view, while
    // the dropped view's journal stays empty.
    ASSERT_TRUE(waitForJournal(waitingJournal->journal, 1));
    EXPECT_EQ(waitingJournal->journal, Journal { "failed: service failed" });
    EXPECT_TRUE(goneJournal->journal.empty());
}

TEST_F(SpaceFullScreenAdvertViewTest, ViewsNeedASpaceAndWorkWithoutADelegate)
{
    // An empty space id gives no view.
    EXPECT_FALSE(SpaceFullScreenAdvertView::requestWithSpaceId("", ns::alloc<FullScreenJournal>()));

    auto view = requestAdvert(ns::alloc<FullScreenJournal>());
    // The journal was a temporary, and delegate() is now empty, so the view does not keep its
    // delegate alive.
    EXPECT_FALSE(view->delegate());
    ASSERT_TRUE(spinUntil([&] { return view->advert().has_value(); }, "the advert"));
    // With no delegate, no targeting answers such as gender are sent.
    EXPECT_FALSE(asks().front().value("gender")) << "no delegate, no answers";
    view->setHidden(false);
    // Skip still hides the view without a delegate.
    ASSERT_TRUE(tapReading(view, "跳过"));
    EXPECT_TRUE(view->isHidden());
}

TEST_F(SpaceFullScreenAdvertViewTest, TheBuiltInFullScreenIdsHaveTheirForms)
{
    // Checks that every character of a text satisfies the predicate.
    auto allOf = [](const std::string& text, auto predicate) { return std::all_of(text.begin(), text.end(), predicate); };
    const std::string space = sdk::AdvertSettings::fullScreenSpaceId();
    // The full-screen space id is seven digits. The interstitial placement id is 24 letters,
    // digits or underscores, and both differ from the banner's ids.
    EXPECT_EQ(space.size(), 7u);
    EXPECT_TRUE(allOf(space, [](unsigned char c) { return std::isdigit(c); })) << space;
    const std::string placement = sdk::AdvertSettings::interstitialPlacementId();
    EXPECT_EQ(placement.size(), 24u);
    EXPECT_TRUE(allOf(placement, [](unsigned char c) { return std::isalnum(c) || c == '_'; })) << placement;
    EXPECT_NE(placement, sdk::AdvertSettings::bannerPlacementId());
    EXPECT_NE(space, sdk::AdvertSettings::bannerSpaceId());
}

} // namespace
