// The rows of a catalogue page, built from index replies served on loopback: numbering across pages, the
// second and third lines, the backgrounds, where a row leads, and the reload rule of a filter change.

#include "IndexServiceFixture.h"

#include "catalogue/ImageServiceAddress.h"
#include "catalogue/PlayerObjectDataSource.h"
#include "catalogue/PlayerObjectModel.h"
#include "catalogue/TableStarImageItem.h"
#include "device/Network.h"
#include "framework/URLCache.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace {

using catalogue_tests::fullDocument;
using catalogue_tests::indexField;
using catalogue_tests::indexReply;
using Text = std::optional<std::string>;

class PlayerObjectDataSourceTest : public catalogue_tests::IndexServiceFixture {
protected:
    // A data source of the page whose model has heard `loads` ends of loads, then rebuilt its rows.
    void loadAndBuild(PlayerObjectDataSource& dataSource, catalogue_tests::ModelRecorder& recorder, bool more)
    {
        const int before = recorder.ended();
        dataSource.searchappstoreModel()->load(fw::kURLRequestCachePolicyDefault, more);
        ASSERT_TRUE(spinUntilEnded(recorder, before + 1));
        dataSource.tableViewDidLoadModel(nullptr);
    }

    static ns::Ref<TableStarImageItem> row(PlayerObjectDataSource& dataSource, std::size_t index)
    {
        return index < dataSource.items.size() ? std::dynamic_pointer_cast<TableStarImageItem>(dataSource.items[index]) : nullptr;
    }
};

TEST_F(PlayerObjectDataSourceTest, RowsAreNumberedAcrossPagesAndLeadToTheirScreen)
{
    struct Case {
        const char* page;
        std::string url; // of every row of the fixture's series 9000
    };
    const Case cases[] = {
        { "film", "tt://playerDetailView" },
        { "television", "tt://playerSetObjectView/9000" },
        { "cartoon", "tt://playerSetObjectView/9000" },
        { "arts", "tt://playerSetObjectView/9000" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        fw::URLCache::sharedCache().removeAll(true);
        auto dataSource = ns::alloc<PlayerObjectDataSource>()->initWithSearchQuery(c.page);
        auto recorder = recorderFor(dataSource->searchappstoreModel());
        answerWith(indexReply(40, 0));
        loadAndBuild(*dataSource, *recorder, false);
        answerWith(indexReply(40, 40));
        loadAndBuild(*dataSource, *recorder, true);

        ASSERT_EQ(dataSource->items.size(), 80u);
        const auto& records = dataSource->searchappstoreModel()->appProducts();
        for (std::size_t index : { 0u, 1u, 39u, 40u, 41u, 79u }) {
            auto item = row(*dataSource, index);
            ASSERT_TRUE(item) << index;
            EXPECT_EQ(item->text, std::to_string(index + 1) + ". 剧集" + std::to_string(index));
            EXPECT_EQ(item->usedarkbackground, index % 2 == 0) << index;
            EXPECT_EQ(item->URL, c.url) << index;
            EXPECT_EQ(item->imageURL, imageServiceAddress() + "/icon/" + std::to_string(index) + ".png");
            EXPECT_EQ(item->subrating, Text("8.1"));
            EXPECT_EQ(item->userInfo, records[index]);
        }
    }
}

// A further page keeps the rows above it (the same objects) and says how many it kept, so the table only
// takes the new ones; a first page again, or rows changed by someone else, build afresh and say nothing.
TEST_F(PlayerObjectDataSourceTest, AFurtherPageKeepsTheRowsAboveItAndSaysSo)
{
    auto dataSource = ns::alloc<PlayerObjectDataSource>()->initWithSearchQuery("film");
    auto recorder = recorderFor(dataSource->searchappstoreModel());
    answerWith(indexReply(40, 0));
    loadAndBuild(*dataSource, *recorder, false);
    EXPECT_EQ(dataSource->rowsKeptByLastLoad(), std::optional<std::int64_t>(0));
    const auto firstPage = dataSource->items;

    answerWith(indexReply(40, 40));
    loadAndBuild(*dataSource, *recorder, true);
    ASSERT_EQ(dataSource->items.size(), 80u);
    EXPECT_TRUE(std::equal(firstPage.begin(), firstPage.end(), dataSource->items.begin()));
    EXPECT_EQ(dataSource->rowsKeptByLastLoad(), std::optional<std::int64_t>(40));

    // A row replaced from outside is not the data source's own any more: it and the rows after it are built
    // again, and the load did more than add rows.
    const auto keptRow = dataSource->items[49];
    const auto replaced = ns::alloc<TableStarImageItem>();
    dataSource->items[50] = replaced;
    answerWith(indexReply(40, 80));
    loadAndBuild(*dataSource, *recorder, true);
    ASSERT_EQ(dataSource->items.size(), 120u);
    EXPECT_EQ(dataSource->rowsKeptByLastLoad(), std::nullopt);
    EXPECT_EQ(dataSource->items[49], keptRow);
    EXPECT_NE(dataSource->items[50], replaced);
    EXPECT_EQ(row(*dataSource, 50)->text, "51. 剧集50");
    EXPECT_EQ(row(*dataSource, 50)->userInfo, dataSource->searchappstoreModel()->appProducts()[50]);

    answerWith(indexReply(40, 0));
    loadAndBuild(*dataSource, *recorder, false);
    ASSERT_EQ(dataSource->items.size(), 40u);
    EXPECT_NE(dataSource->items[0], firstPage[0]) << "a first page again brings new records";
    EXPECT_EQ(dataSource->rowsKeptByLastLoad(), std::nullopt);
}

// The second line lists the first three actors after "主演:" and the third the first three genres; on the
// variety page the genres take the second line and the third is empty.
TEST_F(PlayerObjectDataSourceTest, TheLinesShowThreeActorsOrGenres)
{
    struct Case {
        const char* page;
        Text actors;
        Text genres;
        std::string second;
        std::string third;
    };
    const Case cases[] = {
        { "film", "甲/乙/丙/丁/戊", "动作,喜剧,爱情,科幻", "主演: 甲 乙 丙", " 动作 喜剧 爱情" },
        { "television", "甲", "都市", "主演: 甲", " 都市" },
        { "cartoon", std::nullopt, std::nullopt, "主演:", "" },
        // An element without text leaves the field absent.
        { "film", "", "", "主演:", "" },
        { "arts", "甲/乙/丙/丁/戊", "真人秀,访谈,音乐,选秀", " 真人秀 访谈 音乐", "" },
        { "arts", "甲/乙", std::nullopt, "", "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.page) + " " + c.actors.value_or("(none)") + " " + c.genres.value_or("(none)"));
        fw::URLCache::sharedCache().removeAll(true);
        std::string document = indexField("str", "assetName", "片名") + indexField("long", "id", "77")
            + indexField("str", "key", "k");
        if (c.actors)
            document += indexField("str", "personnel1", *c.actors);
        if (c.genres)
            document += indexField("str", "category", *c.genres);
        answerWith(indexReply({ document }));
        auto dataSource = ns::alloc<PlayerObjectDataSource>()->initWithSearchQuery(c.page);
        auto recorder = recorderFor(dataSource->searchappstoreModel());
        loadAndBuild(*dataSource, *recorder, false);
        auto item = row(*dataSource, 0);
        ASSERT_TRUE(item);
        EXPECT_EQ(item->text, "1. 片名");
        EXPECT_EQ(item->subdescription, Text(c.second));
        EXPECT_EQ(item->subcategory, Text(c.third));
    }
}

// Records a reply may hold that a row must survive: no name, no id, no icon, a type of no page.
TEST_F(PlayerObjectDataSourceTest, RecordsWithoutNameIdOrIconStillMakeRows)
{
    answerWith(indexReply({ indexField("str", "key", "a") + indexField("int", "assetType", "99"),
        indexField("str", "assetName", "有名") + indexField("str", "key", "b") }));
    auto dataSource = ns::alloc<PlayerObjectDataSource>()->initWithSearchQuery("television");
    auto recorder = recorderFor(dataSource->searchappstoreModel());
    loadAndBuild(*dataSource, *recorder, false);
    ASSERT_EQ(dataSource->items.size(), 2u);
    EXPECT_EQ(row(*dataSource, 0)->text, "1. ");
    EXPECT_EQ(row(*dataSource, 0)->URL, std::nullopt); // no series to open
    EXPECT_EQ(row(*dataSource, 0)->imageURL, std::nullopt);
    EXPECT_EQ(row(*dataSource, 0)->subrating, std::nullopt);
    EXPECT_EQ(row(*dataSource, 1)->text, "2. 有名");
}

// A filter change (or the refresh button, which sets the same filter again) on Wi-Fi erases the first page
// the model last loaded, also after further pages, so the server answers the reload; on a cellular network
// the stored page may answer it.
TEST_F(PlayerObjectDataSourceTest, ASetFilterReloadsFromTheServerOnWiFiOnly)
{
    struct Case {
        device::NetworkKind network;
        int morePages;
        std::string newFilter;
        bool fromServer;
    };
    const Case cases[] = {
        { device::NetworkKind::WiFi, 0, "&q=*:*", true },
        { device::NetworkKind::WiFi, 2, "&q=*:*", true },
        { device::NetworkKind::WiFi, 1, "&q=category:动作", true },
        { device::NetworkKind::Cellular, 0, "&q=*:*", false },
        { device::NetworkKind::Cellular, 2, "&q=*:*", false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(device::Network::textForKind(c.network)) + ", " + std::to_string(c.morePages)
            + " more pages, " + c.newFilter);
        fw::URLCache::sharedCache().removeAll(true);
        device::Network::setKind(device::NetworkKind::WiFi);
        auto dataSource = ns::alloc<PlayerObjectDataSource>()->initWithSearchQuery("film");
        auto recorder = recorderFor(dataSource->searchappstoreModel());
        dataSource->setCategory("&q=*:*");
        answerWith(indexReply(40, 0));
        loadAndBuild(*dataSource, *recorder, false);
        const std::string firstPage = lastSelectAddress();
        for (int page = 0; page < c.morePages; ++page)
            loadAndBuild(*dataSource, *recorder, true);

        device::Network::setKind(c.network);
        dataSource->setCategory(c.newFilter);
        EXPECT_EQ(fw::URLCache::sharedCache().hasDataForKey(fw::URLCache::keyForURL(firstPage)), !c.fromServer);
        const std::size_t hits = selectHits();
        answerWith(indexReply(40, 300));
        loadAndBuild(*dataSource, *recorder, false);
        EXPECT_EQ(selectHits(), hits + (c.fromServer ? 1 : 0));
        EXPECT_EQ(row(*dataSource, 0)->text, c.fromServer ? "1. 剧集300" : "1. 剧集0");
        EXPECT_EQ(dataSource->items.size(), 40u);
    }
}

// A filter chosen while the page is still loading: the load of the old filter is cancelled, so the reload
// that follows goes out and the rows belong to the new filter.
TEST_F(PlayerObjectDataSourceTest, ASetFilterCancelsTheLoadOfTheOldOne)
{
    auto dataSource = ns::alloc<PlayerObjectDataSource>()->initWithSearchQuery("film");
    auto model = dataSource->searchappstoreModel();
    auto recorder = recorderFor(model);
    holdRepliesThenAnswer(indexReply(40, 0));
    model->load(fw::kURLRequestCachePolicyDefault, false);
    ASSERT_TRUE(spinUntil([&] { return selectHits() == 1; }, "the first page reaching the server"));

    dataSource->setCategory("&q=category:动作");
    EXPECT_EQ(recorder->cancelled, 1);
    answerWith(indexReply(40, 500));
    model->load(fw::kURLRequestCachePolicyNetwork, false);
    ASSERT_TRUE(spinUntilEnded(*recorder, 2));
    EXPECT_EQ(selectHits(), 2u);
    EXPECT_NE(selectTargets().back().find("&q=category:%E5%8A%A8%E4%BD%9C"), std::string::npos);
    dataSource->tableViewDidLoadModel(nullptr);
    EXPECT_EQ(row(*dataSource, 0)->text, "1. 剧集500");
    releaseHeldReplies();
}

} // namespace
