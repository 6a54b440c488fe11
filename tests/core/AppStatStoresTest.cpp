// The two app statistics stores: the looked-at / downloaded flag and its counts, updates that keep a row's
// place, every store's fields in their own columns, and the three stores sharing one file.

#include "foundation/PathText.h"
#include "foundation/Sandbox.h"
#include "foundation/SharedInstance.h"
#include "storage/AppDownloadStat.h"
#include "storage/AppFavoriteStat.h"
#include "storage/DBAppDownloadStat.h"
#include "storage/DBAppFavoriteStat.h"
#include "storage/DBPlayerObjectHistoryStat.h"
#include "storage/PlayerObjectHistoryStat.h"
#include "storage/SQLiteQuery.h"
#include "storage/SQLiteResultRow.h"
#include "storage/SQLiteResultSet.h"
#include "storage/SQLiteWrapper.h"
#include "support/TempContainer.h"
#include "uikit/Image.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

// Builds a download-store record with fixed price and trend texts and a description made from the
// name, so "one" gives "about one". Every other field, the image included, stays unset, which is
// why its columns read back as null in the tests.
ns::Ref<AppDownloadStat> downloadRecord(const std::string& id, const std::string& name)
{
    auto stat = ns::alloc<AppDownloadStat>();
    stat->applicationId = id;
    stat->name = name;
    stat->lastPrice = "6.00";
    stat->priceTrend = "limited";
    stat->descriptionText = "about " + name;
    return stat;
}

// Unlike downloadRecord this sets currentPrice rather than lastPrice;
// FavouriteSetStatRefreshesTextsAndKeepsImageAndPlace changes currentPrice to see that an update
// rewrites it.
ns::Ref<AppFavoriteStat> favoriteRecord(const std::string& id, const std::string& name)
{
    auto stat = ns::alloc<AppFavoriteStat>();
    stat->applicationId = id;
    stat->name = name;
    stat->currentPrice = "0.00";
    stat->priceTrend = "free";
    return stat;
}

// The smallest header an image is made from.
ns::Ref<ui::Image> pngImage()
{
    return ui::Image::imageWithData({ 0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R', 0, 0, 0,
        4, 0, 0, 0, 4, 8, 6, 0, 0, 0 });
}

// A text field of a record and the column that stores it.
template <class Record>
struct TextColumn {
    // A pointer to an optional-text member of Record. One list of these pairs can then both fill a
    // record's fields and name the column each field is read back from.
    std::optional<std::string> Record::*field;
    const char* column;
};

// The record with the key "k" and every listed field set to its column's name followed by the tag, so that
// a field bound to another column's placeholder shows.
template <class Record>
ns::Ref<Record> taggedRecord(std::optional<std::string> Record::*key, const std::vector<TextColumn<Record>>& columns,
    const std::string& tag)
{
    auto record = ns::alloc<Record>();
    // The key is always "k", so the store's by-key lookup (getStatByapplicationId("k") or
    // getStatByKey("k")) finds this row.
    record.get()->*key = "k";
    // With the tag "-written", the name field becomes "name-written". If that field were bound to
    // the iconurl placeholder, the iconurl column would hold "name-written" and the check against
    // "iconurl-written" would fail.
    for (const auto& c : columns)
        record.get()->*c.field = c.column + tag;
    return record;
}

// Checks only the first row of the set. Each listed column must hold its own name followed by the
// tag, and the "" default turns a null value into a plain mismatch.
template <class Record>
void expectTaggedRow(const ns::Ref<SQLiteResultSet>& rows, const std::vector<TextColumn<Record>>& columns,
    const std::string& tag)
{
    // These ASSERTs return only from this helper, not from the calling test, so the caller goes on
    // after a failed lookup.
    ASSERT_NE(rows, nullptr);
    const auto row = rows->rowAtIndex(0);
    ASSERT_NE(row, nullptr);
    for (const auto& c : columns)
        EXPECT_EQ(row->textValueAtColumnWithName(c.column, ""), c.column + tag) << c.column;
}

// The member m_container is built before the constructor body runs and destroyed after the
// destructor body. Each reset therefore happens while this test's temporary container exists, so
// the stores open and close their file inside it.
class AppStatStoresTest : public ::testing::Test {
protected:
    AppStatStoresTest() { ns::resetSharedInstancesForTesting(); }
    ~AppStatStoresTest() override { ns::resetSharedInstancesForTesting(); }
    static DBAppDownloadStat& downloads() { return DBAppDownloadStat::instance(); }
    static DBAppFavoriteStat& favourites() { return DBAppFavoriteStat::instance(); }

    // Dates the rows of a table, so that their order does not hang on insertions within one second.
    static void setCreateDate(const std::string& table, const std::string& id, const std::string& date)
    {
        // A second wrapper on the stores' document file. It writes createdate with plain SQL,
        // outside the stores' own methods.
        auto other = ns::alloc<SQLiteWrapper>()->initWithDocumentFilename("zelvano.sqlite");
        ASSERT_NE(other, nullptr);
        // The table name is joined into the SQL text because placeholders bind only values. The
        // date and the id are bound in the order of their question marks: date first, then id.
        ASSERT_TRUE(other->updateWithQuery(
            SQLiteQuery::queryWithQueryString("update " + table + " set createdate=? where applicationid=?;")
                ->addTextParamWithValue(date)
                ->addTextParamWithValue(id)));
    }
    // Gives the applicationid of each row in the order the store returned them. A null set records
    // a failure and yields an empty list, and "(absent)" marks a row whose id is null.
    static std::vector<std::string> ids(const ns::Ref<SQLiteResultSet>& rows)
    {
        std::vector<std::string> values;
        EXPECT_NE(rows, nullptr);
        if (rows) {
            for (const auto& row : *rows)
                values.push_back(row->textValueAtColumnWithName("applicationid", "").value_or("(absent)"));
        }
        return values;
    }

    testing_support::TempContainer m_container;
};

TEST_F(AppStatStoresTest, TheFlagTellsLookedAtFromDownloaded)
{
    downloads().addBrowseStat(downloadRecord("1", "one"));
    downloads().addBrowseStat(downloadRecord("2", "two"));
    EXPECT_EQ(downloads().getBrowseCount(), 2);
    EXPECT_EQ(downloads().getDownloadCount(), 0);
    EXPECT_EQ(downloads().getDownloadCountByapplicationId("1"), 0);

    // Downloading an app already looked at replaces its row: flag 1, and it becomes the newest.
    setCreateDate("appdownloadstat", "1", "2001-01-01 00:00:01");
    // Row 1 is dated before row 2, so at this point row 2 is the newer one.
    setCreateDate("appdownloadstat", "2", "2001-01-01 00:00:02");
    // After the download, getStat lists 1 before 2 although 1 was dated earlier. The replacing row
    // is new, and getStat lists the newest first, as the next test confirms with 2 ahead of 1.
    downloads().addDownloadStat(downloadRecord("1", "one"));
    // The count stays 2: the download replaces the looked-at row of app 1 instead of adding a
    // second one.
    EXPECT_EQ(downloads().getCount(), 2);
    EXPECT_EQ(downloads().getBrowseCount(), 1);
    EXPECT_EQ(downloads().getDownloadCount(), 1);
    EXPECT_EQ(downloads().getDownloadCountByapplicationId("1"), 1);
    EXPECT_EQ(ids(downloads().getStat()), (std::vector<std::string> { "1", "2" }));
    EXPECT_EQ(ids(downloads().getDownloadStat()), std::vector<std::string> { "1" });
    EXPECT_EQ(ids(downloads().getBrowseStat()), std::vector<std::string> { "2" });
}

TEST_F(AppStatStoresTest, SetDownloadStatTurnsTheFlagAndKeepsThePlace)
{
    downloads().addBrowseStat(downloadRecord("1", "one"));
    downloads().addBrowseStat(downloadRecord("2", "two"));
    setCreateDate("appdownloadstat", "1", "2001-01-01 00:00:01");
    setCreateDate("appdownloadstat", "2", "2001-01-01 00:00:02");
    // Unlike addDownloadStat, this only turns the flag in place. Row 1 keeps its earlier date, so
    // the newer row 2 is still listed first.
    downloads().setDownloadStat("1");
    EXPECT_EQ(ids(downloads().getStat()), (std::vector<std::string> { "2", "1" }));
    EXPECT_EQ(downloads().getDownloadCountByapplicationId("1"), 1);
    // An id with no row changes nothing and adds no row.
    downloads().setDownloadStat("missing");
    EXPECT_EQ(downloads().getCount(), 2);
}

TEST_F(AppStatStoresTest, DownloadRowsCarryTheirColumnsAndTheImageOrNull)
{
    auto withImage = downloadRecord("1", "one");
    withImage->launcherImage = pngImage();
    downloads().addDownloadStat(withImage);
    downloads().addDownloadStat(downloadRecord("2", "two"));

    const auto row = downloads().getStatByapplicationId("1")->rowAtIndex(0);
    ASSERT_NE(row, nullptr);
    // A download row has 16 columns, and the by-id select returns all of them.
    EXPECT_EQ(row->columnCount(), 16u);
    EXPECT_EQ(row->textValueAtColumnWithName("name", ""), "one");
    EXPECT_EQ(row->textValueAtColumnWithName("lastprice", ""), "6.00");
    EXPECT_EQ(row->textValueAtColumnWithName("description", ""), "about one");
    // currentversion was never set, so its column is null and the given default comes back.
    EXPECT_EQ(row->textValueAtColumnWithName("currentversion", "unset"), "unset");
    EXPECT_EQ(row->blobValueAtColumnWithName("launcherimage", std::nullopt), pngImage()->sourceData());
    // The default is a one-byte buffer that no stored image equals. Getting it back shows that row
    // 2's launcherimage column is null.
    const ns::Data none = { 0 };
    const auto second = downloads().getStatByapplicationId("2")->rowAtIndex(0);
    EXPECT_EQ(second->blobValueAtColumnWithName("launcherimage", none), none);
}

TEST_F(AppStatStoresTest, DeletingAnAppRemovesOnlyItsRow)
{
    downloads().addBrowseStat(downloadRecord("1", "one"));
    downloads().addDownloadStat(downloadRecord("2", "two"));
    // Only app 1's row goes, although app 2 is in the same table with the other flag.
    downloads().delStatByapplicationId("1");
    EXPECT_EQ(ids(downloads().getStat()), std::vector<std::string> { "2" });
    // delStat empties the whole table, whatever the flags.
    downloads().delStat();
    EXPECT_EQ(downloads().getCount(), 0);
}

TEST_F(AppStatStoresTest, FavouriteSetStatRefreshesTextsAndKeepsImageAndPlace)
{
    auto first = favoriteRecord("1", "one");
    first->launcherImage = pngImage();
    favourites().addStat(first);
    favourites().addStat(favoriteRecord("2", "two"));
    // This time row 1 is the newer one, so a kept place means 1 stays ahead of 2.
    setCreateDate("appfavoritestat", "1", "2001-01-01 00:00:02");
    setCreateDate("appfavoritestat", "2", "2001-01-01 00:00:01");

    auto refreshed = favoriteRecord("1", "one, renamed");
    refreshed->currentPrice = "1.00";
    // The refreshed record has no image. Its row still keeps the stored image and createdate,
    // while name and currentprice are rewritten.
    favourites().setStat(refreshed);
    EXPECT_EQ(ids(favourites().getStat()), (std::vector<std::string> { "1", "2" }));
    const auto row = favourites().getStatByapplicationId("1")->rowAtIndex(0);
    ASSERT_NE(row, nullptr);
    // A favourite row has 9 columns.
    EXPECT_EQ(row->columnCount(), 9u);
    EXPECT_EQ(row->textValueAtColumnWithName("name", ""), "one, renamed");
    EXPECT_EQ(row->textValueAtColumnWithName("currentprice", ""), "1.00");
    EXPECT_EQ(row->textValueAtColumnWithName("createdate", ""), "2001-01-01 00:00:02");
    EXPECT_EQ(row->blobValueAtColumnWithName("launcherimage", std::nullopt), pngImage()->sourceData());

    // setStat for an id with no row adds nothing, so the count stays 2 and "missing" has no row.
    favourites().setStat(favoriteRecord("missing", "none"));
    EXPECT_EQ(favourites().getCount(), 2);
    EXPECT_EQ(favourites().getCountByapplicationId("1"), 1);
    EXPECT_EQ(favourites().getCountByapplicationId("missing"), 0);

    // Following an app again makes it the newest.
    favourites().addStat(favoriteRecord("2", "two"));
    // Adding app 2 again gives its row a creation date after the fixed ones, so 2 is now listed
    // first.
    EXPECT_EQ(ids(favourites().getStat()), (std::vector<std::string> { "2", "1" }));
    favourites().delStatByapplicationId("2");
    EXPECT_EQ(ids(favourites().getStat()), std::vector<std::string> { "1" });
}

TEST_F(AppStatStoresTest, EveryTextFieldLandsInItsOwnColumnOnWriteAndUpdate)
{
    using D = AppDownloadStat;
    // Lists every text field of the download store with its column. Each field gets a distinct
    // value, so any field written through the wrong placeholder shows up as a mismatch.
    const std::vector<TextColumn<D>> downloadColumns = { { &D::name, "name" }, { &D::iconUrl, "iconurl" },
        { &D::itunesUrl, "itunesurl" }, { &D::downloads, "downloads" }, { &D::categoryName, "categoryname" },
        { &D::currentPrice, "currentprice" }, { &D::lastPrice, "lastprice" }, { &D::expireDatetime, "expiredatetime" },
        { &D::fileSize, "filesize" }, { &D::priceTrend, "pricetrend" }, { &D::language, "language" },
        { &D::currentVersion, "currentversion" }, { &D::descriptionText, "description" } };
    // Only the write is checked for this store: its update, setDownloadStat, takes just an id and
    // writes no texts.
    downloads().addBrowseStat(taggedRecord(&D::applicationId, downloadColumns, "-written"));
    expectTaggedRow(downloads().getStatByapplicationId("k"), downloadColumns, "-written");

    using F = AppFavoriteStat;
    const std::vector<TextColumn<F>> favouriteColumns = { { &F::name, "name" }, { &F::iconUrl, "iconurl" },
        { &F::itunesUrl, "itunesurl" }, { &F::currentPrice, "currentprice" }, { &F::lastPrice, "lastprice" },
        { &F::priceTrend, "pricetrend" } };
    favourites().addStat(taggedRecord(&F::applicationId, favouriteColumns, "-written"));
    expectTaggedRow(favourites().getStatByapplicationId("k"), favouriteColumns, "-written");
    // The update uses another tag, so a column that the update leaves out still holds its
    // "-written" text and fails.
    favourites().setStat(taggedRecord(&F::applicationId, favouriteColumns, "-updated"));
    expectTaggedRow(favourites().getStatByapplicationId("k"), favouriteColumns, "-updated");

    using H = PlayerObjectHistoryStat;
    const std::vector<TextColumn<H>> historyColumns = { { &H::assetName, "assetname" }, { &H::assetId, "assetid" },
        { &H::assetIdx, "assetidx" }, { &H::assetIdt, "assetidt" }, { &H::assetActor, "assetactor" },
        { &H::assetDirector, "assetdirector" }, { &H::assetRegion, "assetregion" }, { &H::assetPinyin, "assetpinyin" },
        { &H::iconUrl, "iconurl" }, { &H::photoUrl, "photourl" }, { &H::lastDatetime, "lastdatetime" },
        { &H::descriptionText, "description" }, { &H::assetType, "assettype" }, { &H::clickTotal, "clicktotal" },
        { &H::categoryName, "categoryname" }, { &H::assetVote, "assetvote" }, { &H::assetHD, "assethd" },
        { &H::assetYear, "assetyear" } };
    // The history store is keyed by assetKey and looked up with getStatByKey.
    DBPlayerObjectHistoryStat& history = DBPlayerObjectHistoryStat::instance();
    history.addStat(taggedRecord(&H::assetKey, historyColumns, "-written"));
    expectTaggedRow(history.getStatByKey("k"), historyColumns, "-written");
    history.setStat(taggedRecord(&H::assetKey, historyColumns, "-updated"));
    expectTaggedRow(history.getStatByKey("k"), historyColumns, "-updated");
    // The update rewrote the keyed row in place; it did not add a second row.
    EXPECT_EQ(history.getCount(), 1);
}

TEST_F(AppStatStoresTest, TheThreeStoresShareOneFileWithATableEach)
{
    downloads().addBrowseStat(downloadRecord("1", "one"));
    favourites().addStat(favoriteRecord("1", "one"));
    auto played = ns::alloc<PlayerObjectHistoryStat>();
    played->assetKey = "k";
    DBPlayerObjectHistoryStat::instance().addStat(played);

    // Clearing the favourites leaves the rows of the other two stores, so each store keeps its own
    // table.
    favourites().delStat();
    EXPECT_EQ(favourites().getCount(), 0);
    EXPECT_EQ(downloads().getCount(), 1);
    EXPECT_EQ(DBPlayerObjectHistoryStat::instance().getCount(), 1);

    // A new start finds the rows again in the same file.
    ns::resetSharedInstancesForTesting();
    EXPECT_EQ(downloads().getBrowseCount(), 1);
    EXPECT_EQ(DBPlayerObjectHistoryStat::instance().getCount(), 1);
    // All three tables are found through the download store's wrapper, so they live in the one
    // file it opened.
    for (const char* table : { "appdownloadstat", "appfavoritestat", "playerobjecthistorystat" })
        EXPECT_TRUE(downloads().sqlitewrapper()->tableExists(table)) << table;
}

} // namespace
