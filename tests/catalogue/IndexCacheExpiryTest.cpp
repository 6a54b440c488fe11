// How long a stored index reply answers the models: by the network the phone is on. A pull-to-refresh on
// Wi-Fi is the one load the cache does not answer.

#include "IndexServiceFixture.h"

#include "catalogue/PlayerObjectModel.h"
#include "catalogue/PlayerSearchObjectModel.h"
#include "catalogue/PlayerSetObjectModel.h"
#include "device/Network.h"
#include "framework/URLCache.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using catalogue_tests::indexReply;
using catalogue_tests::IndexServiceFixture;

template <class Records>
std::vector<std::string> cacheExpiryKeysOf(const Records& records)
{
    std::vector<std::string> keys;
    for (const auto& record : records)
        keys.push_back(record->assetKey().value_or("(absent)"));
    return keys;
}

std::vector<std::string> cacheExpiryKeysFrom(int first, int count)
{
    std::vector<std::string> keys;
    for (int n = first; n < first + count; ++n)
        keys.push_back("doc-" + std::to_string(n));
    return keys;
}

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
        model->load(fw::kURLRequestCachePolicyDefault, false);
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

// A pull-to-refresh asks for the network only: on Wi-Fi the stored first page is erased and the server
// answers, also after further pages were loaded; on a cellular network, or with none, the stored page answers.
TEST_F(IndexCacheExpiry, APullToRefreshGoesToTheServerOnWiFiOnly)
{
    struct Subject {
        const char* name;
        std::function<ns::Ref<PagedIndexRequestModel>()> make;
        std::function<std::vector<std::string>(const ns::Ref<PagedIndexRequestModel>&)> keys;
    };
    const Subject subjects[] = {
        { "catalogue", [] { return ns::alloc<PlayerObjectModel>()->initWithSearchQuery("film"); },
            [](const ns::Ref<PagedIndexRequestModel>& model) {
                return cacheExpiryKeysOf(std::static_pointer_cast<PlayerObjectModel>(model)->appProducts());
            } },
        { "episode set", [] { return ns::alloc<PlayerSetObjectModel>()->initWithCategoryQuery("9000"); },
            [](const ns::Ref<PagedIndexRequestModel>& model) {
                return cacheExpiryKeysOf(std::static_pointer_cast<PlayerSetObjectModel>(model)->newsArticles());
            } },
    };
    struct Case {
        device::NetworkKind network;
        int morePages; // pages loaded after the first before the refresh
        bool fromServer;
    };
    const Case cases[] = {
        { device::NetworkKind::WiFi, 0, true },
        { device::NetworkKind::WiFi, 2, true },
        { device::NetworkKind::Cellular, 0, false },
        { device::NetworkKind::Cellular, 2, false },
        { device::NetworkKind::None, 1, false },
    };
    for (const Subject& subject : subjects) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(subject.name) + ", " + std::string(device::Network::textForKind(c.network)) + ", "
                + std::to_string(c.morePages) + " more pages");
            fw::URLCache::sharedCache().removeAll(true);
            device::Network::setKind(device::NetworkKind::WiFi);
            answerWith(indexReply(40, 0));
            auto model = subject.make();
            auto recorder = recorderFor(model);
            int loads = 0;
            for (int page = 0; page <= c.morePages; ++page) {
                model->load(fw::kURLRequestCachePolicyDefault, page > 0);
                ASSERT_TRUE(spinUntilEnded(*recorder, ++loads));
            }
            const std::size_t hits = selectHits();
            advance(60);

            device::Network::setKind(c.network);
            answerWith(indexReply(40, 500));
            model->load(fw::kURLRequestCachePolicyNetwork, false);
            ASSERT_TRUE(spinUntilEnded(*recorder, ++loads));
            EXPECT_EQ(recorder->failed, 0);
            EXPECT_EQ(selectHits(), hits + (c.fromServer ? 1 : 0));
            EXPECT_EQ(subject.keys(model), cacheExpiryKeysFrom(c.fromServer ? 500 : 0, 40));
            EXPECT_EQ(model->page(), 1u);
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
