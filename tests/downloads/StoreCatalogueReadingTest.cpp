// The store catalogue's readings of app items: the ranked list's framing, the choice of a package variant,
// the short-key, recommendation, search and advert lists, the detail, and the tracking codes.

#include "StoreTestSupport.h"

#include "device/Settings.h"
#include "models/AdRecommand.h"
#include "models/AppDetailInfo.h"
#include "models/AppUpdateInfo.h"
#include "models/TracCategory.h"
#include "store/AdRecommandParser.h"
#include "store/AppDetailParser.h"
#include "store/AppRecommandParser.h"
#include "store/AppSearchListParser.h"
#include "store/AppTopListParser.h"
#include "store/StoreRequestBody.h"
#include "store/TopListRequestHandler.h"
#include "store/TopicRequestHandler.h"
#include "support/MainLoopFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace store_catalogue_reading_test {

using namespace store_tests;

// Every field but the size is derived from url, so a record shows which variant was chosen:
// "v-"+url as its version, "sha-"+url as its hash; MOS is left out when null.
ns::Value variant(const std::string& url, const char* mos = nullptr, const char* type = "1")
{
    ns::Value value;
    value.set("Ver", "v-" + url);
    value.set("Sha", "sha-" + url);
    value.set("Sz", "1.2M");
    // 123456789012 exceeds 32 bits, so the total size has to be read as a 64-bit count.
    value.set("TotalByte", "123456789012");
    value.set("Dl", url);
    value.set("Type", type);
    if (mos)
        value.set("MOS", mos);
    return value;
}

// The id key differs by list: "ID" for top, search and advert items, "AppId" for recommendations.
ns::Value item(const char* idKey, std::int64_t id, ns::Array variants)
{
    ns::Value value;
    value.set(idKey, id);
    value.set("Urls", wrappedList(std::move(variants)));
    return value;
}

std::vector<std::string> downloadUrls(const ns::Value& records)
{
    std::vector<std::string> urls;
    // Each record is read as an AppUpdateInfo, so the helper applies to the app-record lists only.
    for (const ns::Value& record : records.asArray())
        urls.push_back(record.asObject<AppUpdateInfo>()->downloadUrl);
    return urls;
}

class StoreCatalogueReading : public testing_support::MainLoopFixture {
protected:
    // Each MOS is compared with 6.1: 7.0, 6.2 and 6.1.1 are too new, while 6.1 and 5.1.1 fit.
    StoreCatalogueReading() { device::Settings::shared().setValue("SystemVersion", "6.1"); }
};

TEST_F(StoreCatalogueReading, TheVariantChoiceOfTheListsThatNeedOne)
{
    struct Case {
        const char* name;
        ns::Array variants;
        std::vector<std::string> chosen;
    };
    // The walk takes the first fitting variant and a missing MOS always fits, but a non-map entry
    // ends it with nothing, even when a fitting variant follows.
    const Case cases[] = {
        { "too new, then one without MOS", { variant("new", "7.0"), variant("any") }, { "any" } },
        { "an older MOS fits", { variant("old", "5.1.1") }, { "old" } },
        { "the same version fits", { variant("same", "6.1") }, { "same" } },
        { "a first variant that is not a map ends the walk", { ns::Value("x"), variant("later") }, {} },
        { "too new, then not a map", { variant("new", "10"), ns::Value(7) }, {} },
        { "every variant too new", { variant("a", "6.2"), variant("b", "6.1.1") }, {} },
        { "no variants", {}, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The same variants go to all four list readers; top, recommendation and advert lists drop
        // an item that has no choice.
        const ns::Data topList = packed(wrappedList({ item("ID", 1, c.variants) }));
        EXPECT_EQ(downloadUrls(AppTopListParser::getTopAppObjArray(topList, 1, 2, 3)), c.chosen);
        const ns::Data recommended = packed(wrappedList({ item("AppId", 1, c.variants) }));
        EXPECT_EQ(downloadUrls(AppRecommandParser::getAppRecommandArray(recommended, 1, 2, 3)), c.chosen);
        ns::Value advert = item("ID", 1, c.variants);
        // An advert is treated as an app advert only when its Type is "0".
        advert.set("Type", "0");
        const ns::Value adverts = AdRecommandParser::getAdRecommandObjArray(packed(wrappedList({ advert })), 1, 2, 3);
        EXPECT_EQ(downloadUrls(adverts), c.chosen);
        // A search item stays in the list whatever the choice.
        const ns::Value found = AppSearchListParser::getSearchAppObjArray(topList, 1, 2, 3);
        ASSERT_EQ(found.count(), 1u);
        // A search item is kept even without a choice, with an empty download address.
        EXPECT_EQ(found[0].asObject<AppUpdateInfo>()->downloadUrl, c.chosen.empty() ? "" : c.chosen[0]);
    }
}

TEST_F(StoreCatalogueReading, AShortKeyItemAndItsChosenVariant)
{
    // The first variant's MOS 9 is too new, so the second is chosen, supplying cmpVersion, hash,
    // required version 5.0, size and total.
    ns::Value app = item("ID", 581001, { variant("new", "9"), variant("http://h/p.ipa", "5.0", "1") });
    app.set("Ti", "随手笔记");
    app.set("Cv", "2.1");
    app.set("BID", "com.zelvano.sample.notes");
    app.set("Si", "http://h/i.png");
    app.set("ShDate", "2013-09-03");
    app.set("Cr", 4.5);
    app.set("DlCount", "1200");
    app.set("RLink", "http://h/r");
    ns::Value fast = item("ID", 2, { variant("http://h/page.html", nullptr, "0") });
    fast.set("Cr", "4.5"); // a text where a number belongs is not read
    fast.set("DlCount", 7); // a number where a decimal text belongs likewise
    // The three numbers become categoryID, subCategory and rankType in that order, as the check
    // below shows.
    const ns::Value records = AppTopListParser::getTopAppObjArray(packed(wrappedList({ app, fast })), 9, 3, 1);
    ASSERT_EQ(records.count(), 2u);
    const auto first = records[0].asObject<AppUpdateInfo>();
    EXPECT_EQ(first->appId, 581001u);
    EXPECT_EQ(first->appName, "随手笔记");
    EXPECT_EQ(first->version, "2.1");
    EXPECT_EQ(first->cmpVersion, "v-http://h/p.ipa");
    EXPECT_EQ(first->ipaSha, "sha-http://h/p.ipa");
    EXPECT_EQ(first->requiredVersion, "5.0");
    EXPECT_EQ(first->appSize(), "1.2M");
    EXPECT_EQ(first->totalSize, 123456789012u);
    // The chosen variant's Type "1" reads as isCDN; the second item's only variant, with Type "0",
    // does not.
    EXPECT_TRUE(first->isCDN);
    EXPECT_DOUBLE_EQ(first->currentVersionRateStar, 4.5);
    EXPECT_EQ(first->downloadCount, 1200u);
    EXPECT_EQ(first->shareDate, "2013-09-03");
    EXPECT_EQ(first->refrenceLink, "http://h/r");
    EXPECT_EQ((std::vector<std::int64_t> { first->categoryID, first->subCategory, first->rankType }),
        (std::vector<std::int64_t> { 9, 3, 1 }));
    const auto second = records[1].asObject<AppUpdateInfo>();
    EXPECT_FALSE(second->isCDN);
    // A rating given as text and a count given as a number both fall back to 0.
    EXPECT_EQ(second->currentVersionRateStar, 0);
    EXPECT_EQ(second->downloadCount, 0u);
}

TEST_F(StoreCatalogueReading, TheShapesOfAListObject)
{
    ns::Value withoutItems;
    withoutItems.set("other", 1);
    const ns::Value fitting = item("ID", 1, { variant("u") });
    struct Case {
        const char* name;
        ns::Data bytes;
        // Short-key, recommendation and search readings; the advert reading answers the first two the other
        // way round.
        ns::Value shortKey;
        ns::Value advert;
    };
    const ns::Value noList;
    // Unreadable bytes, empty bytes and an array root give an empty array from the app readers and
    // a null value from the advert reader; a map without a usable _items gives the reverse.
    const Case cases[] = {
        { "not MessagePack", bytesOf("<html>"), ns::Array {}, noList },
        { "empty", ns::Data {}, ns::Array {}, noList },
        { "an array at the root", packed(ns::Value(ns::Array { fitting })), ns::Array {}, noList },
        { "a map without _items", packed(withoutItems), noList, ns::Array {} },
        { "_items that is not an array", packed(ns::Dictionary { { "_items", "x" } }), noList, ns::Array {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(AppTopListParser::getTopAppObjArray(c.bytes, 0, 0, 0), c.shortKey);
        EXPECT_EQ(AppRecommandParser::getAppRecommandArray(c.bytes, 0, 0, 0), c.shortKey);
        EXPECT_EQ(AppSearchListParser::getSearchAppObjArray(c.bytes, 0, 0, 0), c.shortKey);
        EXPECT_EQ(AdRecommandParser::getAdRecommandObjArray(c.bytes, 0, 0, 0), c.advert);
    }
    // An item that is not a map ends the list with the records made so far.
    const ns::Data broken = packed(wrappedList({ fitting, ns::Value("stop"), fitting }));
    // The second item is not a map, so the third, though fitting, is never read.
    EXPECT_EQ(AppTopListParser::getTopAppObjArray(broken, 0, 0, 0).count(), 1u);
    EXPECT_EQ(AppSearchListParser::getSearchAppObjArray(broken, 0, 0, 0).count(), 1u);
}

TEST_F(StoreCatalogueReading, TheTopListFraming)
{
    const ns::Data list = packed(wrappedList({ item("ID", 5, { variant("u") }) }));
    // Prepends the given head bytes to the packed list, so each case varies only the framing.
    auto framed = [&](std::vector<std::uint8_t> head) {
        head.insert(head.end(), list.begin(), list.end());
        return ns::Data(std::move(head));
    };
    struct Case {
        const char* name;
        ns::Data body;
        bool readable;
    };
    // A readable body is two count bytes followed by a map holding _items; anything shorter or
    // shaped otherwise is marked unreadable and yields an empty dictionary.
    const Case cases[] = {
        { "no body", {}, false },
        { "two bytes", { 3, 9 }, false },
        { "a count byte that does not decode", framed({ 3, 0xc1 }), false },
        { "a count byte that begins a longer object", framed({ 0xcd, 9 }), false },
        { "a list object that is not a map", { 3, 9, 0x90 }, false },
        { "a map without _items", { 3, 9, 0x80 }, false },
        { "two count bytes and a list", framed({ 3, 9 }), true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto reading = TopListRequestHandler::readTopList(c.body, { 1, 2, 3 });
        EXPECT_EQ(reading.unreadable, !c.readable);
        if (!c.readable) {
            EXPECT_EQ(reading.result, ns::Value(ns::Dictionary {}));
            continue;
        }
        EXPECT_EQ(reading.result["PageIndex"], ns::Value(3));
        // The page count 9 comes from the second head byte.
        EXPECT_EQ(reading.result["PageCount"], ns::Value(9));
        EXPECT_EQ(downloadUrls(reading.result["resultArray"]), (std::vector<std::string> { "u" }));
    }
}

TEST_F(StoreCatalogueReading, SearchItemsKeepTheirPlaceWithoutAFittingVariant)
{
    // No variant fits, so the required version becomes 9999 with no address, and cmpVersion falls
    // back to the item's Nv.
    ns::Value tooNew = item("ID", 1, { variant("new", "9.0") });
    tooNew.set("Nv", "3.0");
    ns::Value adNo = item("ID", 2, { variant("u2", nullptr) });
    adNo.set("IsAd", "0");
    // With an empty Urls list, this item too gets 9999, whereas one with no Urls key at all keeps
    // an empty requirement.
    ns::Value adYes = item("ID", 3, {});
    adYes.set("IsAd", " +0yes");
    ns::Value noUrls;
    noUrls.set("ID", 4);
    // With no text in IsAd, both isAd and the search-advert category stay unset, unlike the items
    // with a text IsAd.
    noUrls.set("IsAd", 1); // not a text: neither read nor a search advert
    const ns::Value records
        = AppSearchListParser::getSearchAppObjArray(packed(wrappedList({ tooNew, adNo, adYes, noUrls })), 5004, 0, 2);
    ASSERT_EQ(records.count(), 4u);
    struct Expect {
        std::string requiredVersion;
        std::string downloadUrl;
        std::string cmpVersion;
        bool isAd;
        std::int64_t categoryID;
    };
    const Expect expected[] = {
        { "9999", "", "3.0", false, TracCategorySearch },
        { "", "u2", "v-u2", false, TracCategorySearchAd },
        { "9999", "", "", true, TracCategorySearchAd },
        { "", "", "", false, TracCategorySearch },
    };
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const auto record = records[i].asObject<AppUpdateInfo>();
        EXPECT_EQ(record->requiredVersion, expected[i].requiredVersion);
        EXPECT_EQ(record->downloadUrl, expected[i].downloadUrl);
        EXPECT_EQ(record->cmpVersion, expected[i].cmpVersion);
        EXPECT_EQ(record->isAd, expected[i].isAd);
        EXPECT_EQ(record->categoryID, expected[i].categoryID);
        EXPECT_EQ(record->rankType, 2);
    }
}

TEST_F(StoreCatalogueReading, AdvertKindsByTheirType)
{
    auto advert = [](const ns::Value& type, ns::Array variants = { variant("u") }) {
        ns::Value value = item("ID", 77, std::move(variants));
        value.set("Type", type);
        value.set("Ti", "title");
        value.set("AppCount", 12);
        value.set("TopicPhone", "http://h/topic-phone");
        return value;
    };
    struct Case {
        const char* name;
        ns::Value item;
        bool gives;
        std::uint32_t adType;
        std::int64_t categoryID;
    };
    // App adverts need a fitting variant and get TracCategoryAdList; topic and web-page adverts
    // need none and keep category 0; an unknown kind or a numeric Type is dropped.
    const Case cases[] = {
        { "an app advert", advert("0"), true, 0, TracCategoryAdList },
        { "an app advert without a fitting variant", advert("0", { variant("u", "99") }), false, 0, 0 },
        { "a topic advert", advert("1"), true, 1, 0 },
        { "a web-page advert", advert("2"), true, 2, 0 },
        { "an unknown kind", advert("3"), false, 0, 0 },
        { "a Type that is a number", advert(ns::Value(1)), false, 0, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ns::Value records = AdRecommandParser::getAdRecommandObjArray(packed(wrappedList({ c.item })), 5001, 0, 4);
        ASSERT_EQ(records.count(), c.gives ? 1u : 0u);
        if (!c.gives)
            continue;
        const auto record = records[0].asObject<AdRecommand>();
        ASSERT_TRUE(record);
        EXPECT_EQ(record->adType, c.adType);
        EXPECT_EQ(record->categoryID, c.categoryID);
        EXPECT_EQ(record->appId, 77u);
        EXPECT_EQ(record->appName, "title");
        // Non-app adverts carry a count and a topic page but no download address; app adverts keep
        // the chosen variant's address and the rankType passed in.
        if (c.adType != 0) {
            EXPECT_EQ(record->appCount, 12u);
            EXPECT_EQ(record->topicUrlPhone, "http://h/topic-phone");
            EXPECT_EQ(record->downloadUrl, "");
        } else {
            EXPECT_EQ(record->downloadUrl, "u");
            EXPECT_EQ(record->rankType, 4);
        }
    }
}

TEST_F(StoreCatalogueReading, TheDetailReading)
{
    auto detailWith = [](const char* downUrl, const char* downUrlF) {
        ns::Value detail;
        detail.set("AppId", 42);
        detail.set("Title", "App");
        if (downUrl)
            detail.set("DownUrl", downUrl);
        if (downUrlF)
            detail.set("DownUrlF", downUrlF);
        return packed(detail);
    };
    struct Case {
        const char* name;
        ns::Data body;
        std::string downloadUrl;
        bool isCDN;
    };
    // A non-empty DownUrlF wins and is not from the store's server; DownUrl alone sets isCDN; with
    // neither, the address is empty and isCDN false.
    const Case cases[] = {
        { "both addresses: the web disk wins", detailWith("http://cdn/a.ipa", "http://disk/a.html"), "http://disk/a.html", false },
        { "the store's server only", detailWith("http://cdn/a.ipa", nullptr), "http://cdn/a.ipa", true },
        { "an empty web-disk address is passed over", detailWith("http://cdn/a.ipa", ""), "http://cdn/a.ipa", true },
        { "neither", detailWith(nullptr, nullptr), "", false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto detail = AppDetailParser::getAppDetailInfo(c.body, 1);
        EXPECT_EQ(detail->appId, 42u);
        EXPECT_EQ(detail->downloadUrl, c.downloadUrl);
        EXPECT_EQ(detail->isCDN, c.isCDN);
        EXPECT_EQ(detail->rankType, 1);
        // The second argument becomes rankType while categoryID stays 0.
        EXPECT_EQ(detail->categoryID, 0);
    }

    // HTML, empty bytes and an array root each give an empty record rather than null.
    for (const ns::Data& unreadable : { bytesOf("<html>busy</html>"), ns::Data {}, packed(ns::Value(ns::Array {})) }) {
        const auto empty = AppDetailParser::getAppDetailInfo(unreadable, 5);
        ASSERT_TRUE(empty) << "a record is always given";
        EXPECT_EQ(empty->appId, 0u);
        EXPECT_EQ(empty->state(), 0);
        EXPECT_EQ(empty->appName, "");
    }

    ns::Value full;
    ns::Value shot;
    shot.set("ImageUrl", "http://h/s1.png");
    // Screenshot entries that are not maps, or maps without ImageUrl, are skipped; likewise the
    // non-map also-bought entry.
    full.set("IphoneScreenshot", wrappedList({ shot, ns::Value("not a map"), ns::Value(ns::Dictionary {}) }));
    full.set("IpadScreenshot", wrappedList({}));
    ns::Value other;
    other.set("ID", 9);
    other.set("Title", "Other");
    full.set("AlsoBoughts", wrappedList({ other, ns::Value(3) }));
    ns::Value adApp;
    adApp.set("ID", 10);
    adApp.set("AdPic", "http://h/ad.png");
    adApp.set("Type", "1");
    full.set("AdApp", adApp);
    // 5000000000 exceeds 32 bits and must come out whole.
    full.set("TotalByte", "5000000000");
    full.set("AuthorId", 58100);
    const auto detail = AppDetailParser::getAppDetailInfo(packed(full), 0);
    EXPECT_EQ(detail->iPhoneScreenshotArray, (std::vector<std::string> { "http://h/s1.png" }));
    EXPECT_TRUE(detail->iPadScreenshotArray.empty());
    ASSERT_EQ(detail->sameApps.size(), 1u);
    EXPECT_EQ(detail->sameApps[0]->appId, 9u);
    EXPECT_EQ(detail->sameApps[0]->categoryID, TracCategoryAlsoBought);
    ASSERT_TRUE(detail->screenshotAdAppInfo);
    EXPECT_EQ(detail->screenshotAdAppInfo->appId, 10u);
    EXPECT_EQ(detail->screenshotAdAppInfo->largeAdPic, "http://h/ad.png");
    EXPECT_EQ(detail->screenshotAdAppInfo->categoryID, TracCategoryScreenshotAd);
    EXPECT_TRUE(detail->screenshotAdAppInfo->isCDN);
    EXPECT_EQ(detail->totalSize, 5000000000u);
    EXPECT_EQ(detail->authorId, 58100u);
}

// Counts and sizes come as decimal texts read signed; a negative one says nothing and reads as 0, never as an
// enormous unsigned count (a total of 2^64 - 1 bytes would make every share of it 0).
TEST_F(StoreCatalogueReading, NegativeCountsAndSizesReadAsZero)
{
    struct Case {
        const char* text;
        std::uint64_t value;
    };
    // Both the negative cases and "0" read as 0, while "42" passes through unchanged.
    for (const Case c : { Case { "-1", 0 }, Case { " -12abc", 0 }, Case { "-5000000000", 0 }, Case { "0", 0 }, Case { "42", 42 } }) {
        SCOPED_TRACE(c.text);
        ns::Value listed = item("ID", 1, { variant("http://h/a.ipa") });
        listed.set("DlCount", c.text);
        ns::Value chosen = variant("http://h/a.ipa");
        chosen.set("TotalByte", c.text);
        // The count sits on the item, the total size on its only variant, which is the one chosen.
        listed.set("Urls", wrappedList({ chosen }));
        std::vector<ns::Ref<AppUpdateInfo>> records;
        for (const ns::Value& list : { AppTopListParser::getTopAppObjArray(packed(wrappedList({ listed })), 1, 2, 3),
                 AppSearchListParser::getSearchAppObjArray(packed(wrappedList({ listed })), 1, 2, 3) }) {
            ASSERT_EQ(list.count(), 1u);
            records.push_back(list[0].asObject<AppUpdateInfo>());
        }
        ns::Value recommended = listed;
        // Recommendations need the id under AppId, so the same item is given that key too.
        recommended.set("AppId", 1);
        const ns::Value recommendations = AppRecommandParser::getAppRecommandArray(packed(wrappedList({ recommended })), 1, 2, 3);
        ASSERT_EQ(recommendations.count(), 1u);
        records.push_back(recommendations[0].asObject<AppUpdateInfo>());
        for (const auto& record : records) {
            EXPECT_EQ(record->downloadCount, c.value);
            EXPECT_EQ(record->totalSize, c.value);
        }
        ns::Value detailed;
        detailed.set("AppId", 1);
        detailed.set("TotalByte", c.text);
        // The detail reads DownloadCount and a top-level TotalByte instead of the list items'
        // DlCount and variant size.
        detailed.set("DownloadCount", c.text);
        const auto detail = AppDetailParser::getAppDetailInfo(packed(detailed), 0);
        ASSERT_TRUE(detail);
        EXPECT_EQ(detail->totalSize, c.value);
        EXPECT_EQ(detail->downloadCount, c.value);
    }
}

TEST_F(StoreCatalogueReading, ARecommendationItem)
{
    ns::Value recommended = item("AppId", 3, { variant("u") });
    // A negative PinAt becomes rank 0; RateStar is read from text here, unlike Cr in the top list,
    // which must be a number.
    recommended.set("PinAt", -4);
    recommended.set("IsPin", 1);
    recommended.set("RateStar", "3.5");
    recommended.set("Recommand", "好用");
    const ns::Value records = AppRecommandParser::getAppRecommandArray(packed(wrappedList({ recommended })), 5002, 0, 1);
    ASSERT_EQ(records.count(), 1u);
    const auto record = records[0].asObject<AppUpdateInfo>();
    EXPECT_EQ(record->rank(), 0) << "a negative position is kept as 0";
    EXPECT_TRUE(record->isPin);
    EXPECT_DOUBLE_EQ(record->currentVersionRateStar, 3.5);
    EXPECT_EQ(record->recommand, "好用");
    EXPECT_EQ(record->categoryID, TracCategoryRecommendList);
}

TEST_F(StoreCatalogueReading, TheTopicCodeAndTheSameAuthorBody)
{
    // The code is 5008 followed by the id's decimal digits: 7 gives 50087, 12 gives 500812, 100000
    // gives 5008100000, which needs more than 32 bits.
    EXPECT_EQ(TopicRequestHandler::topicCode(7), 50087);
    EXPECT_EQ(TopicRequestHandler::topicCode(12), 500812);
    EXPECT_EQ(TopicRequestHandler::topicCode(100000), 5008100000);
    EXPECT_NE(TopicRequestHandler::topicCode(100000), TopicRequestHandler::topicCode(100001))
        << "large topic ids keep codes of their own";

    // The expected bytes put the id lowest byte first, followed by -2 as eight two's-complement
    // bytes.
    const ns::Data body = sameAuthorRequestBody(0x0102030405060708, -2);
    EXPECT_EQ(body, (ns::Data { 8, 7, 6, 5, 4, 3, 2, 1, 0xfe, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff }));
}

TEST_F(StoreCatalogueReading, EveryListParserComparesVersionsAsTheSystemDoes)
{
    // All four readers must agree: missing components count as zero ("6.1" equals "6.1.0"),
    // components compare as numbers ("6.10" is newer than "6.9"), and "5" is older than "6.0".
    for (auto compare : { &AppTopListParser::compareVersions, &AppRecommandParser::compareVersions,
             &AppSearchListParser::compareVersions, &AdRecommandParser::compareVersions }) {
        EXPECT_EQ(compare("6.1", "6.1.0"), 0);
        EXPECT_EQ(compare("6.10", "6.9"), 1);
        EXPECT_EQ(compare("5", "6.0"), -1);
    }
}

} // namespace store_catalogue_reading_test
