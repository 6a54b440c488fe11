// Replies read into records by each model's reply reading and parse operation.

#include "IndexServiceFixture.h"

#include "catalogue/PlayerObjectModel.h"
#include "catalogue/PlayerSearchObjectModel.h"
#include "catalogue/PlayerSetObjectModel.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

using catalogue_tests::fullDocument;
using catalogue_tests::indexField;
using catalogue_tests::indexReply;
using catalogue_tests::IndexServiceFixture;
using Text = PlayerObject::Text;

class IndexReplyReading : public IndexServiceFixture {
protected:
    // Loads the first page of each model from the current reply and answers the records, each list
    // in the order of the models: catalogue, search, episode set.
    std::vector<std::vector<ns::Ref<PlayerObject>>> loadEveryModel()
    {
        auto catalogue = ns::alloc<PlayerObjectModel>()->initWithSearchQuery("film");
        auto search = ns::alloc<PlayerSearchObjectModel>()->init();
        auto set = ns::alloc<PlayerSetObjectModel>()->initWithCategoryQuery("9000");
        auto recorders = std::vector { recorderFor(catalogue), recorderFor(search), recorderFor(set) };
        // One after the other (see the offline test of the cache expiry).
        catalogue->load(fw::kURLRequestCachePolicyDefault, false);
        EXPECT_TRUE(spinUntilEnded(*recorders[0], 1));
        search->searchQuery("剧集");
        EXPECT_TRUE(spinUntilEnded(*recorders[1], 1));
        set->load(fw::kURLRequestCachePolicyDefault, false);
        EXPECT_TRUE(spinUntilEnded(*recorders[2], 1));
        for (const auto& recorder : recorders)
            EXPECT_EQ(recorder->finished, 1);
        return {
            { catalogue->appProducts().begin(), catalogue->appProducts().end() },
            { search->appSearchProducts().begin(), search->appSearchProducts().end() },
            { set->newsArticles().begin(), set->newsArticles().end() },
        };
    }
};

TEST_F(IndexReplyReading, EachModelMakesRecordsOfItsClassWithEveryField)
{
    answerWith(indexReply({ fullDocument(1), fullDocument(2, "9001") }));
    const char* const classes[] = { "PlayerObject", "PlayerSearchObject", "PlayerSetObject" };
    const auto lists = loadEveryModel();
    for (std::size_t m = 0; m < lists.size(); ++m) {
        SCOPED_TRACE(classes[m]);
        ASSERT_EQ(lists[m].size(), 2u);
        const PlayerObject& record = *lists[m][1];
        EXPECT_EQ(record.className(), classes[m]);
        EXPECT_EQ(record.assetName(), Text("剧集2"));
        EXPECT_EQ(record.assetId(), Text("9001"));
        EXPECT_EQ(record.assetIdx(), Text("2"));
        EXPECT_EQ(record.assetIdt(), Text("50002"));
        EXPECT_EQ(record.assetKey(), Text("doc-2"));
        EXPECT_EQ(record.assetActor(), Text("演员甲/演员乙"));
        EXPECT_EQ(record.assetDirector(), Text("导演丙"));
        EXPECT_EQ(record.assetRegion(), Text("大陆"));
        EXPECT_EQ(record.assetPinyin(), Text("juji2"));
        EXPECT_EQ(record.iconUrl(), Text("/icon/2.png"));
        EXPECT_EQ(record.photoUrl(), Text("/photo/2.png"));
        EXPECT_EQ(record.lastDatetime(), Text("2013-05-01 12:00:00"));
        EXPECT_EQ(record.descriptionText(), Text("简介2"));
        EXPECT_EQ(record.assetType(), Text("11"));
        EXPECT_EQ(record.clickTotal(), Text("77"));
        EXPECT_EQ(record.categoryName(), Text("剧情,爱情"));
        EXPECT_EQ(record.assetVote(), Text("8.1"));
        EXPECT_EQ(record.assetHD(), Text("1"));
        EXPECT_EQ(record.assetYear(), Text("2010"));
    }
}

TEST_F(IndexReplyReading, NameYearAndLoneFieldRulesOfEachModel)
{
    // A head document with an empty name, a year of 0 and a rating that is the only field of its type;
    // then one with no name, no year and a year that is not a number.
    answerWith(indexReply({
        indexField("str", "assetName", "") + indexField("str", "key", "a") + indexField("int", "idx", "0")
            + indexField("int", "year", "0") + indexField("double", "vote", "7.5"),
        indexField("str", "key", "b") + indexField("str", "origin", "香港"),
        indexField("str", "key", "c") + indexField("int", "year", "未知"),
    }));
    struct Expected {
        Text firstName;
    };
    const Expected expected[] = { { std::nullopt }, { std::nullopt }, { Text("") } };
    const auto lists = loadEveryModel();
    for (std::size_t m = 0; m < lists.size(); ++m) {
        SCOPED_TRACE(m);
        ASSERT_EQ(lists[m].size(), 3u);
        EXPECT_EQ(lists[m][0]->assetName(), expected[m].firstName);
        EXPECT_EQ(lists[m][0]->assetYear(), Text("2012"));
        EXPECT_EQ(lists[m][0]->assetVote(), Text("7.5"));
        EXPECT_EQ(lists[m][1]->assetName(), std::nullopt); // no name element: absent in every model
        EXPECT_EQ(lists[m][1]->assetYear(), std::nullopt);
        EXPECT_EQ(lists[m][1]->assetKey(), Text("b"));
        EXPECT_EQ(lists[m][2]->assetYear(), Text("2012"));
    }
}

} // namespace
