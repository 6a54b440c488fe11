// The detail page against the local services in process and their fixture: the films whose detail or
// resolver replies are broken leave the buttons disabled, and a film of three segments plays them in turn
// in the real player screens, each after its advert step, under the manual clock.

#include "PlayerDetailScreenFixture.h"

#include "CatalogueScreens.h"
#include "catalogue/PlayerObject.h"
#include "device/Settings.h"
#include "foundation/FileIO.h"
#include "localservices/LocalServices.h"
#include "localservices/PlaySources.h"
#include "media/MoviePlayerController.h"
#include "player/PlayerVideoBaseViewController.h"
#include "sdk/Analytics.h"
#include "uikit/Button.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Case = localservices::PlaySources::Case;

// Swaps the fixture's canned server for the in-process local services. The constructor writes
// their config, starts them and points ServicesBase at them, then waits until the online
// parameters have arrived. The destructor tears the page down before it stops the services.
class PlayerDetailLocalServicesTest : public catalogue_tests::PlayerDetailPageFixture {
protected:
    PlayerDetailLocalServicesTest()
    {
        // The config goes into the container's scratch directory. Its "marker" parameter is the
        // one the constructor waits for further down, and "adverts" gives the answer the advert
        // step receives.
        const std::string config = container().scratch() + "/onlineconfig.json";
        EXPECT_TRUE(ns::writeFileAtomically(config,
            std::string_view(R"({"player_tab": "yes", "marker": "1", "adverts": {"answer": "nofill"}})")));
        m_services = std::make_unique<localservices::LocalServices>(localservices::LocalServices::Options { config });
        // baseAddress is read only after start succeeds, so ServicesBase gets the address the
        // services actually serve on.
        EXPECT_TRUE(m_services->start(0));
        device::Settings::shared().setValue("ServicesBase", ns::Value(m_services->baseAddress()));
        sdk::Analytics::startWithAppkey("0123456789abcdef01234567");
        sdk::Analytics::updateOnlineConfig();
        // Without this wait a test body could open the page before the parameters are loaded and
        // see default values.
        spinUntil([] { return sdk::Analytics::getConfigParams("marker").has_value(); }, "the online parameters");
    }

    ~PlayerDetailLocalServicesTest() override
    {
        // endPage must come first, so no screen or request is still alive against services that
        // have stopped.
        endPage();
        m_services->stop();
    }

    // The record of the film that shows the case, as the index gives it.
    static ns::Ref<PlayerObject> film(Case which)
    {
        // Only the index fields that the fixture document has are copied. Any field the document
        // lacks stays unset on the record.
        const auto& document = localservices::PlaySources::shared().film(which);
        auto record = ns::alloc<PlayerObject>();
        for (const auto& field : PlayerObject::indexFields()) {
            if (const auto* value = document.field(field.indexName))
                record->setValue(field.field, value->value);
        }
        return record;
    }

    ns::Ref<PlayerVideoBaseViewController> presentedPlayer()
    {
        // Null when nothing is presented, or when the presented screen is not a player screen.
        return std::dynamic_pointer_cast<PlayerVideoBaseViewController>(screen()->presentedViewController());
    }

private:
    std::unique_ptr<localservices::LocalServices> m_services;
};

// Every case is shown on the same screen in turn. After the loop, the resolver therefore holds the
// segment list of the last case, ResolverSegmentsWithGap, and that list must have two addresses.
TEST_F(PlayerDetailLocalServicesTest, BrokenRepliesOfTheFixtureLeaveTheButtonsDisabled)
{
    struct Expected {
        Case which;
        // The three values follow the order of buttonStates: favoritebutton, playingbutton,
        // downloadbutton.
        std::vector<bool> enabled; // standard, high definition, cache
    };
    const Expected cases[] = {
        { Case::Plays, { true, true, true } },
        { Case::DetailTruncated, { false, false, false } },
        { Case::DetailEmpty, { false, false, false } },
        { Case::DetailHTML, { false, false, false } },
        { Case::DetailWithoutSources, { false, false, false } },
        { Case::ResolverTruncated, { false, false, false } },
        { Case::ResolverEmpty, { false, false, false } },
        { Case::ResolverHTML, { false, false, false } },
        { Case::ResolverWithoutList, { false, false, false } },
        { Case::ResolverWithoutAddress, { false, false, false } },
        { Case::ResolverEmptyAddress, { false, false, false } },
        { Case::ResolverSegmentsWithGap, { true, true, true } },
    };
    for (const Expected& test : cases) {
        const auto record = film(test.which);
        SCOPED_TRACE(record->assetName().value_or("(no name)"));
        show(record);
        EXPECT_EQ(buttonStates(), test.enabled);
        // Broken or not, no page may leave its loading overlay attached once its requests have
        // settled.
        EXPECT_FALSE(overlayShown());
    }
    const auto& segments = screen()->resolver()->playerRealUrls();
    ASSERT_TRUE(segments);
    EXPECT_EQ(segments->size(), 2u);
}

TEST_F(PlayerDetailLocalServicesTest, AThreeSegmentFilmPlaysItsSegmentsInTurn)
{
    show(film(Case::Segments));
    ASSERT_EQ(buttonStates(), (std::vector<bool> { true, true, true }));
    // Tapping the first button starts playback of the whole film. The loop below follows the
    // screens that this one tap opens.
    screen()->favoritebutton()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    for (std::int64_t segment = 0; segment < 3; ++segment) {
        SCOPED_TRACE("segment " + std::to_string(segment + 1));
        ns::Ref<PlayerVideoBaseViewController> player;
        // The next screen opens a second after the last one ended.
        ASSERT_TRUE(spinUntil(
            [&] {
                // The manual clock moves only while nothing is presented, 0.25 seconds per check,
                // so the wait covers the one-second gap in small steps.
                player = presentedPlayer();
                if (!player)
                    advance(0.25);
                return player != nullptr;
            },
            "the segment's screen"));
        EXPECT_EQ(player->playerVideoIndex(), segment);
        // Segment n must play the resolver's address at index n. For example, the second screen
        // (playerVideoIndex 1) plays playerRealUrls()->at(1).
        EXPECT_EQ(player->moviePlayer()->contentURL(),
            screen()->resolver()->playerRealUrls()->at(static_cast<std::size_t>(segment)));
        ASSERT_TRUE(spinUntil(
            [&] {
                // 0.5 seconds of manual time per check, until the movie player reports why it
                // finished.
                if (!player->moviePlayer()->finishReason())
                    advance(0.5);
                return player->moviePlayer()->finishReason().has_value();
            },
            "the segment ends"));
        EXPECT_EQ(player->moviePlayer()->finishReason(), media::MovieFinishReason::PlaybackEnded);
        ASSERT_TRUE(spinUntil(
            [&] {
                // Compares screen pointers, so the wait ends either when the ended screen is
                // dismissed or when a different screen replaces it.
                if (presentedPlayer() == player)
                    advance(0.25);
                return presentedPlayer() != player;
            },
            "the ended screen goes"));
    }
    // After the third segment nothing more opens.
    for (int step = 0; step < 12; ++step)
        advance(0.25);
    EXPECT_FALSE(presentedPlayer());
}

} // namespace
