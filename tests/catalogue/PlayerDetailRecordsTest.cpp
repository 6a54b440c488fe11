// What the detail screen writes and sends: the id and record of an offline-cached video, the play-history
// row, the browse record, and the addresses of its requests with their values escaped.

#include "catalogue/CachedVideoRecord.h"
#include "catalogue/PlayerDetailAddresses.h"
#include "catalogue/PlayerDetailRecords.h"
#include "catalogue/PlayerObject.h"
#include "device/Settings.h"
#include "foundation/Log.h"
#include "models/AppUpdateInfo.h"
#include "storage/AppDownloadStat.h"
#include "storage/PlayerObjectHistoryStat.h"
#include "support/MainLoopFixture.h"
#include "uikit/Image.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

namespace {

// Sets a fixed ServicesBase and image service path. The tests here only build records and
// addresses, so their expected strings are made from these two values.
class PlayerDetailRecordsTest : public testing_support::MainLoopFixture {
protected:
    PlayerDetailRecordsTest()
    {
        device::Settings::shared().setValue("ServicesBase", ns::Value("http://127.0.0.1:8460"));
        device::Settings::shared().setValue("ImageServiceAddress", ns::Value("/spiderImageServer"));
    }

    // A record whose every field holds its own name.
    static ns::Ref<PlayerObject> namedRecord()
    {
        auto record = ns::alloc<PlayerObject>();
        for (const auto& field : PlayerObject::indexFields())
            record->setValue(field.field, std::string(field.indexName));
        return record;
    }
};

// appId puts the asset id in the high 32 bits and the episode index in the low 32 bits. Example:
// "12"/"3" gives 12 × 4294967296 + 3 = 51539607555. Text with no leading digits reads as 0 ("abc"
// → 0), only the leading digits count ("12abc" → 12), and an empty index reads as 0. A half above
// 4294967295, a negative value or an overflowing number refuses with nullopt.
TEST_F(PlayerDetailRecordsTest, CachedVideoIdsKeepAssetAndEpisodeApart)
{
    struct Case {
        const char* assetId;
        const char* assetIdx;
        std::optional<std::uint64_t> id;
    };
    const Case cases[] = {
        { "12", "3", (12ull << 32) | 3 },
        { "12", "0", 12ull << 32 },
        { "10", "12", (10ull << 32) | 12 },
        { "11", "2", (11ull << 32) | 2 },
        { "0", "0", 0 },
        { "abc", "2", 2 },
        { "7", "", 7ull << 32 },
        { "12abc", "1", (12ull << 32) | 1 },
        { "4294967295", "4294967295", 0xFFFFFFFFFFFFFFFFull },
        { "4294967296", "1", std::nullopt },
        { "1", "4294967296", std::nullopt },
        { "-1", "1", std::nullopt },
        { "5", "-2", std::nullopt },
        { "99999999999999999999", "0", std::nullopt },
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(std::string(test.assetId) + " / " + test.assetIdx);
        // The refusal text is filled only on a refusal, so it is empty exactly when an id comes
        // back.
        std::string refusal;
        EXPECT_EQ(CachedVideoRecord::appId(test.assetId, test.assetIdx, &refusal), test.id);
        EXPECT_EQ(refusal.empty(), test.id.has_value()) << refusal;
    }
    // The episodes that once shared an id no longer do.
    EXPECT_NE(CachedVideoRecord::appId("10", "12"), CachedVideoRecord::appId("11", "2"));
    EXPECT_NE(CachedVideoRecord::appId("5", "12"), CachedVideoRecord::appId("6", "2"));
}

TEST_F(PlayerDetailRecordsTest, CachedVideoRecordCarriesTheVideo)
{
    auto record = ns::alloc<PlayerObject>();
    record->setAssetId(std::string("12"));
    record->setAssetIdx(std::string("3"));
    record->setAssetName(std::string("海港情书"));
    record->setCategoryName(std::string("都市"));
    record->setAssetType(std::string("11"));
    record->setIconUrl(std::string("/icons/12-3.png"));
    // The address is stored unchanged as both downloadUrl and downloadUrlReal; its "&" stays
    // unescaped.
    const auto item = CachedVideoRecord::make(*record, "http://127.0.0.1:8460/videos/film.mp4?a=1&b=2");
    ASSERT_TRUE(item);
    EXPECT_EQ(item->appId, (12ull << 32) | 3);
    EXPECT_EQ(item->appName, "海港情书");
    EXPECT_EQ(item->category, "都市");
    // categoryID is the number read from the asset type text "11", not from the category name.
    EXPECT_EQ(item->categoryID, 11);
    EXPECT_EQ(item->appSize(), "0");
    EXPECT_EQ(item->version, "1.0");
    EXPECT_EQ(item->cmpVersion, "1.0");
    EXPECT_EQ(item->downloadUrl, "http://127.0.0.1:8460/videos/film.mp4?a=1&b=2");
    EXPECT_EQ(item->downloadUrlReal, item->downloadUrl);
    EXPECT_TRUE(item->isCDN);
    // The icon address is ServicesBase, then ImageServiceAddress, then the record's icon path.
    EXPECT_EQ(item->iconUrl, "http://127.0.0.1:8460/spiderImageServer/icons/12-3.png");
    // Every other field checked from here on is a constant: state 0, version "1.0", empty sha and
    // identifier, sizes zero.
    EXPECT_EQ(item->state(), 0);
    EXPECT_EQ(item->ipaSha, "");
    EXPECT_EQ(item->identifier, "");
    EXPECT_EQ(item->totalSize, 0u);
    EXPECT_EQ(item->downloadSize(), 0u);
}

TEST_F(PlayerDetailRecordsTest, AVideoWithoutAnIdIsRefusedWithALogLine)
{
    auto record = ns::alloc<PlayerObject>();
    // 8589934592 is 2^33, above the 32-bit half, so appId refuses and make returns nothing.
    record->setAssetId(std::string("8589934592"));
    record->setAssetIdx(std::string("1"));
    record->setAssetName(std::string("超长编号"));
    ns::LogCapture log;
    EXPECT_FALSE(CachedVideoRecord::make(*record, "http://127.0.0.1/v.mp4"));
    // The log line must carry the video's name, so the refusal can be traced to the record it came
    // from.
    EXPECT_TRUE(log.contains("超长编号")) << (log.lines().empty() ? "" : log.lines().front());
}

// Every mapped row field must equal the record's value and be set. The row must hold the very icon
// object that was passed in, not just an equal image.
TEST_F(PlayerDetailRecordsTest, HistoryRowCopiesEveryFieldAndTheIcon)
{
    const auto record = namedRecord();
    const auto icon = ui::Image::imageWithColor(ui::Color::whiteColor(), ui::Size { 57, 57 });
    const auto row = PlayerDetailRecords::historyRow(*record, icon);
    using Field = PlayerObject::Field;
    // Pairs of member pointers and fields. A text field added to the history row needs its pair
    // here, or this test will not check it.
    const std::pair<PlayerObjectHistoryStat::Text PlayerObjectHistoryStat::*, Field> fields[] = {
        { &PlayerObjectHistoryStat::assetName, Field::AssetName }, { &PlayerObjectHistoryStat::assetId, Field::AssetId },
        { &PlayerObjectHistoryStat::assetIdx, Field::AssetIdx }, { &PlayerObjectHistoryStat::assetIdt, Field::AssetIdt },
        { &PlayerObjectHistoryStat::assetKey, Field::AssetKey }, { &PlayerObjectHistoryStat::assetActor, Field::AssetActor },
        { &PlayerObjectHistoryStat::assetDirector, Field::AssetDirector }, { &PlayerObjectHistoryStat::assetRegion, Field::AssetRegion },
        { &PlayerObjectHistoryStat::assetPinyin, Field::AssetPinyin }, { &PlayerObjectHistoryStat::iconUrl, Field::IconUrl },
        { &PlayerObjectHistoryStat::photoUrl, Field::PhotoUrl }, { &PlayerObjectHistoryStat::lastDatetime, Field::LastDatetime },
        { &PlayerObjectHistoryStat::descriptionText, Field::Description }, { &PlayerObjectHistoryStat::assetType, Field::AssetType },
        { &PlayerObjectHistoryStat::clickTotal, Field::ClickTotal }, { &PlayerObjectHistoryStat::categoryName, Field::CategoryName },
        { &PlayerObjectHistoryStat::assetVote, Field::AssetVote }, { &PlayerObjectHistoryStat::assetHD, Field::AssetHD },
        { &PlayerObjectHistoryStat::assetYear, Field::AssetYear },
    };
    for (const auto& [member, field] : fields) {
        SCOPED_TRACE(record->value(field).value_or(""));
        EXPECT_EQ((*row).*member, record->value(field));
        EXPECT_TRUE(((*row).*member).has_value());
    }
    EXPECT_EQ(row->iconImage, icon);
}

// browseRecord refuses a null value, a dictionary without applicationId, and an empty
// applicationId. Once the id is present it copies the name and the description text.
TEST_F(PlayerDetailRecordsTest, BrowseRecordNeedsAnApplicationId)
{
    const auto icon = ui::Image::imageWithColor(ui::Color::whiteColor(), ui::Size { 57, 57 });
    EXPECT_FALSE(PlayerDetailRecords::browseRecord(ns::Value(), icon));
    ns::Dictionary detail;
    detail["name"] = ns::Value("应用");
    EXPECT_FALSE(PlayerDetailRecords::browseRecord(ns::Value(detail), icon));
    detail["applicationId"] = ns::Value("");
    EXPECT_FALSE(PlayerDetailRecords::browseRecord(ns::Value(detail), icon));

    detail["applicationId"] = ns::Value("4711");
    detail["description"] = ns::Value("简介");
    detail["fileSize"] = ns::Value(12);
    const auto stat = PlayerDetailRecords::browseRecord(ns::Value(detail), icon);
    ASSERT_TRUE(stat);
    EXPECT_EQ(stat->applicationId, std::optional<std::string>("4711"));
    EXPECT_EQ(stat->name, std::optional<std::string>("应用"));
    EXPECT_EQ(stat->descriptionText, std::optional<std::string>("简介"));
    // A numeric fileSize is not taken into the record, and no store address is made up either.
    EXPECT_EQ(stat->fileSize, std::nullopt);
    EXPECT_EQ(stat->itunesUrl, std::nullopt);
    EXPECT_EQ(stat->launcherImage, icon);
}

// Each value is percent-escaped on its own, so "&" and "=" inside a value become %26 and %3D and
// cannot start a new parameter. The detail address always ends with an empty iid.
TEST_F(PlayerDetailRecordsTest, RequestAddressesEscapeTheirValues)
{
    auto record = ns::alloc<PlayerObject>();
    record->setAssetType(std::string("10"));
    record->setAssetId(std::string("1003941&hd=9"));
    EXPECT_EQ(playerDetailAddress(*record),
        "http://127.0.0.1:8460/webservice/iplaydetail_new.jsp?type=10&id=1003941%26hd%3D9&iid=");
    // Standard definition sends hd=2 and high definition sends hd=1. The whole page address goes
    // in as a single escaped sourceUrl value.
    EXPECT_EQ(playerResolverAddress("http://127.0.0.1:8460/sites/sohu/play?vid=7&ep=1", kPlayerStandardDefinition),
        "http://127.0.0.1:8460/ivideocatServlet?sourceUrl=http%3A%2F%2F127.0.0.1%3A8460%2Fsites%2Fsohu%2Fplay%3Fvid%3D7%26ep%3D1&hd=2");
    // Non-ASCII text is escaped as its UTF-8 bytes, and the space becomes %20.
    EXPECT_EQ(playerResolverAddress("播放 页", kPlayerHighDefinition),
        "http://127.0.0.1:8460/ivideocatServlet?sourceUrl=%E6%92%AD%E6%94%BE%20%E9%A1%B5&hd=1");

    // An absolute DetailServiceAddress replaces the base completely. A ResolverServiceAddress
    // given as a path is appended to ServicesBase.
    device::Settings::shared().setValue("DetailServiceAddress", ns::Value("http://127.0.0.1:9000/detail"));
    device::Settings::shared().setValue("ResolverServiceAddress", ns::Value("/resolver"));
    EXPECT_EQ(playerDetailAddress(*record), "http://127.0.0.1:9000/detail/webservice/iplaydetail_new.jsp?type=10&id=1003941%26hd%3D9&iid=");
    EXPECT_EQ(playerResolverAddress("p", kPlayerStandardDefinition), "http://127.0.0.1:8460/resolver/ivideocatServlet?sourceUrl=p&hd=2");
}

} // namespace
