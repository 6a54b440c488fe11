// How long a stored index reply answers the models: by the network the phone is on, whatever cache policy
// the caller asked for.

#include "IndexServiceFixture.h"

#include "catalogue/PlayerObjectModel.h"
#include "catalogue/PlayerSearchObjectModel.h"
#include "catalogue/PlayerSetObjectModel.h"
#include "device/Network.h"

#include <gtest/gtest.h>

namespace {

using catalogue_tests::indexReply;
using catalogue_tests::IndexServiceFixture;

class IndexCacheExpiry : public IndexServiceFixture {};

TEST_F(IndexCacheExpiry, AStoredReplyAnswersWithinTheAgeOfTheNetwork)
{
    struct Case {
        device::NetworkKind network;
        double stillFresh; // seconds after storing at which the stored reply still answers
        double expired; // seconds after storing at which the network is asked again; 0 for never
    };
    const double hour = 60 * 60;
    const Case cases[] = {
        { device::NetworkKind::WiFi, 6 * hour - 1, 6 * hour + 1 },
        { device::NetworkKind::Cellular, 24 * hour - 1, 24 * hour + 1 },
        { device::NetworkKind::None, 400 * 24 * hour, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(device::Network::textForKind(c.network)));
        // Each case asks for a page of its own, so earlier cases leave nothing it could be answered from.
        auto model = ns::alloc<PlayerObjectModel>()->initWithSearchQuery("film");
        model->setCategory("&q=category:" + std::string(device::Network::textForKind(c.network)));
        auto recorder = recorderFor(model);
        device::Network::setKind(device::NetworkKind::WiFi);
        const std::size_t hits = selectHits();
        model->load(fw::kURLRequestCachePolicyDefault, false);
        ASSERT_TRUE(spinUntilEnded(*recorder, 1));
        ASSERT_EQ(selectHits(), hits + 1);
        const double storedAt = clock().currentTime();

        device::Network::setKind(c.network);
        advance(c.stillFresh);
        // A pull-to-refresh asks for the network only, and is answered from the cache all the same.
        model->load(fw::kURLRequestCachePolicyNetwork, false);
        EXPECT_EQ(recorder->finished, 2); // inside the load: no start, no transfer
        EXPECT_EQ(recorder->started, 1);
        EXPECT_EQ(selectHits(), hits + 1);
        EXPECT_EQ(model->appProducts().size(), 40u);

        if (c.expired > 0) {
            advance(c.expired - (clock().currentTime() - storedAt));
            model->load(fw::kURLRequestCachePolicyDefault, false);
            ASSERT_TRUE(spinUntilEnded(*recorder, 3));
            EXPECT_EQ(recorder->started, 2);
            EXPECT_EQ(selectHits(), hits + 2);
        }
    }
}

TEST_F(IndexCacheExpiry, OfflineEveryModelUsesItsOldReply)
{
    auto [catalogue, set, search, recorders] = loadEveryModelInTurn();
    ASSERT_EQ(selectHits(), 3u);

    device::Network::setKind(device::NetworkKind::None);
    advance(90 * 24 * 60 * 60);
    answerWith(indexReply(1, 900));
    catalogue->load(fw::kURLRequestCachePolicyNetwork, false);
    set->load(fw::kURLRequestCachePolicyNetwork, false);
    search->searchQuery("剧集");
    for (const auto& recorder : recorders)
        EXPECT_EQ(recorder->finished, 2);
    EXPECT_EQ(selectHits(), 3u);
    EXPECT_EQ(catalogue->appProducts().size(), 40u);
    EXPECT_EQ(set->newsArticles().size(), 40u);
    EXPECT_EQ(search->appSearchProducts().size(), 40u);
    // Back on Wi-Fi, the 90-day-old replies are too old.
    device::Network::setKind(device::NetworkKind::WiFi);
    catalogue->load(fw::kURLRequestCachePolicyDefault, false);
    ASSERT_TRUE(spinUntilEnded(*recorders[0], 3));
    EXPECT_EQ(selectHits(), 4u);
    EXPECT_EQ(catalogue->appProducts().size(), 1u);
}

} // namespace
