// The readings of the store's replies: the id lookup, and the update reply's first-version and
// all-versions readings with the record maker they share.

#include "StoreTestSupport.h"

#include "device/Settings.h"
#include "models/AppUpdateInfo.h"
#include "store/AppUpdateInfoParser.h"
#include "store/Identifier2ItunesIDParser.h"
#include "store/UpVerInfoParser.h"
#include "support/MainLoopFixture.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace store_reading_test {

using namespace store_tests;
using Lines = std::vector<std::string>;

class StoreReplyReading : public testing_support::MainLoopFixture {
protected:
    // Idiom 1 stands for a tablet and 0 for a phone.
    static void useTablet(bool tablet) { device::Settings::shared().setValue("DeviceIdiom", tablet ? 1 : 0); }
};

TEST_F(StoreReplyReading, BothReadingsOfTheUpdateReply)
{
    struct Case {
        const char* name;
        ns::Data body;
        Lines firstVersion;
        Lines allVersions;
    };
    auto reply = [](ns::Array apps) { return packed(wrappedList(std::move(apps))); };
    // An ipa variant whose Url is a number rather than a text.
    ns::Value numberUrl = ipaVariant("");
    numberUrl.set("Url", 42);
    ns::Value listOfOther;
    listOfOther.set("other", 1);

    // The first-version reading takes only each app's first version and its first usable variant,
    // ipa before fast. The all-versions reading gives every variant of every version, ipa variants
    // before fast ones. A non-map element ends only the list it sits in: a variant ends its
    // variant list, a version ends that app's versions, and an app ends the whole reading. A
    // numeric Url is skipped by the first-version reading but kept with an empty address by the
    // other.
    const Case cases[] = {
        { "two versions, each with both variants",
            reply({ storeApp(7,
                { storeVersion("2.0", { ipaVariant("u20") }, { fastVariant("f20") }),
                    storeVersion("1.0", { ipaVariant("u10") }, { fastVariant("f10") }) }) }),
            { "7 2.0 ipa u20" }, { "7 2.0 ipa u20", "7 2.0 fast f20", "7 1.0 ipa u10", "7 1.0 fast f10" } },
        { "an IpaUrl whose Url is a number",
            reply({ storeApp(8, { storeVersion("1.1", { numberUrl }, { fastVariant("f11") }) }) }),
            { "8 1.1 fast f11" }, { "8 1.1 ipa ", "8 1.1 fast f11" } },
        { "FastUrl only",
            reply({ storeApp(3, { storeVersion("3.0", {}, { fastVariant("f30"), fastVariant("f30b") }) }) }),
            { "3 3.0 fast f30" }, { "3 3.0 fast f30", "3 3.0 fast f30b" } },
        { "an empty AllVersion",
            reply({ storeApp(9, {}), storeApp(10, { storeVersion("1", { ipaVariant("u") }, {}) }) }), { "10 1 ipa u" },
            { "10 1 ipa u" } },
        { "no usable variant in the first version",
            reply({ storeApp(
                11, { storeVersion("2", { "not a map" }, {}), storeVersion("1", { ipaVariant("u1") }, {}) }) }),
            {}, { "11 1 ipa u1" } },
        { "a variant list ends at an element that is not a map",
            reply(
                { storeApp(12, { storeVersion("1", { ipaVariant("a"), 5, ipaVariant("b") }, { fastVariant("f") }) }) }),
            { "12 1 ipa a" }, { "12 1 ipa a", "12 1 fast f" } },
        { "a version that is not a map ends that app's versions",
            reply({ storeApp(13,
                        { storeVersion("3", { ipaVariant("u3") }, {}), "junk",
                            storeVersion("1", { ipaVariant("u1") }, {}) }),
                storeApp(14, { storeVersion("1", { ipaVariant("v1") }, {}) }) }),
            { "13 3 ipa u3", "14 1 ipa v1" }, { "13 3 ipa u3", "14 1 ipa v1" } },
        { "an app element that is not a map ends the reading",
            reply({ storeApp(1, { storeVersion("1", { ipaVariant("a") }, {}) }), "junk",
                storeApp(2, { storeVersion("1", { ipaVariant("b") }, {}) }) }),
            { "1 1 ipa a" }, { "1 1 ipa a" } },
        { "an AppId that is not a positive number gives no record",
            reply({ storeApp(-4, { storeVersion("1", { ipaVariant("neg") }, {}) }),
                storeApp(0, { storeVersion("1", { ipaVariant("zero") }, {}) }),
                storeApp(ns::Value(), { storeVersion("1", { ipaVariant("absent") }, {}) }),
                storeApp("12", { storeVersion("1", { ipaVariant("text") }, {}) }),
                storeApp(5, { storeVersion("1", { ipaVariant("ok") }, {}) }) }),
            { "5 1 ipa ok" }, { "5 1 ipa ok" } },
        { "a map without _items", packed(listOfOther), {}, {} },
        { "a list at the top",
            packed(ns::Value(ns::Array { storeApp(1, { storeVersion("1", { ipaVariant("a") }, {}) }) })), {}, {} },
        { "not MessagePack", bytesOf("<html>error</html>"), {}, {} },
        { "no body", {}, {}, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both readings take the same body, so each case pins down where they part.
        EXPECT_EQ(summaries(AppUpdateInfoParser::getAppUpdateInfo(c.body)), c.firstVersion);
        EXPECT_EQ(summaries(UpVerInfoParser::getUpVerInfo(c.body)), c.allVersions);
    }
}

TEST_F(StoreReplyReading, ARecordCarriesTheAppTheVersionAndItsVariant)
{
    // The size 5000000000 does not fit in 32 bits and must come through unchanged.
    ns::Value ipa = ipaVariant("http://127.0.0.1/p.ipa", "0123456789abcdef0123456789abcdef01234567", 5000000000);
    ipa.set("MinOs", "6.0");
    ns::Value fast = fastVariant("http://127.0.0.1/disk.html", "笔记.ipa", 7000);
    // The size text "0" is the reason appSize() gives the unknown text below.
    ns::Value app = storeApp(4242, { storeVersion("2.1", { ipa }, { fast }, "0") });
    const ns::Data body = packed(wrappedList({ app }));

    const auto records = UpVerInfoParser::getUpVerInfo(body);
    ASSERT_EQ(records.size(), 2u);
    for (const auto& record : records) {
        EXPECT_EQ(record->appId, 4242u);
        EXPECT_EQ(record->appName, "App4242");
        EXPECT_EQ(record->identifier, "com.test.app4242");
        EXPECT_EQ(record->refrenceLink, "http://127.0.0.1/rlink/4242");
        EXPECT_EQ(record->httpAgent, "Agent/4242");
        EXPECT_EQ(record->version, "2.1");
        EXPECT_EQ(record->cmpVersion, "2.1");
        EXPECT_EQ(record->updateInfo, "notes of 2.1");
        EXPECT_EQ(record->iconUrl, "http://127.0.0.1/icon/2.1.png");
        EXPECT_EQ(record->appSize(), "大小未知");
        EXPECT_EQ(record->updateDate, "2013-09-01");
        // State, download size and old version stay at their starting values: reading a reply only
        // describes the update.
        EXPECT_EQ(record->state(), 0);
        EXPECT_EQ(record->downloadSize(), 0u);
        EXPECT_TRUE(record->oldVersion.empty());
    }
    const AppUpdateInfo& fromIpa = *records[0];
    // An ipa variant gives a CDN record with a digest and minimum OS; a fast variant gives a
    // download name but neither.
    EXPECT_TRUE(fromIpa.isCDN);
    EXPECT_EQ(fromIpa.downloadUrl, "http://127.0.0.1/p.ipa");
    EXPECT_EQ(fromIpa.ipaSha, "0123456789abcdef0123456789abcdef01234567");
    EXPECT_EQ(fromIpa.totalSize, 5000000000u);
    EXPECT_EQ(fromIpa.requiredVersion, "6.0");
    EXPECT_TRUE(fromIpa.downloadName.empty());

    const AppUpdateInfo& fromFast = *records[1];
    EXPECT_FALSE(fromFast.isCDN);
    EXPECT_EQ(fromFast.downloadUrl, "http://127.0.0.1/disk.html");
    EXPECT_EQ(fromFast.downloadName, "笔记.ipa");
    EXPECT_EQ(fromFast.totalSize, 7000u);
    EXPECT_TRUE(fromFast.ipaSha.empty()) << "a web-disk record carries no digest";
    EXPECT_TRUE(fromFast.requiredVersion.empty());

    // The first-version reading makes the same record from the same element.
    const auto first = AppUpdateInfoParser::getAppUpdateInfo(body);
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(summary(*first[0]), summary(fromIpa));
    EXPECT_EQ(first[0]->ipaSha, fromIpa.ipaSha);
    EXPECT_EQ(first[0]->requiredVersion, "6.0");
}

TEST_F(StoreReplyReading, OnlyTheSizeTextZeroMeansUnknown)
{
    // Only the exact text "0" becomes the unknown text; "00" and the empty text are kept as given.
    for (const char* size : { "0", "12.5M", "00", "" }) {
        SCOPED_TRACE(size);
        const ns::Data body
            = packed(wrappedList({ storeApp(1, { storeVersion("1", { ipaVariant("u") }, {}, size) }) }));
        const auto records = AppUpdateInfoParser::getAppUpdateInfo(body);
        ASSERT_EQ(records.size(), 1u);
        EXPECT_EQ(records[0]->appSize(), std::string(size) == "0" ? std::string(AppUpdateInfo::kAppSizeUnknown) : size);
    }
}

TEST_F(StoreReplyReading, ANegativeTotalSizeSaysNothing)
{
    for (const std::int64_t total : { std::int64_t(-1), std::int64_t(0), std::int64_t(4096) }) {
        SCOPED_TRACE(total);
        const ns::Data body
            = packed(wrappedList({ storeApp(1, { storeVersion("1", {}, { fastVariant("http://127.0.0.1/d.html", "d.ipa", total) }) }) }));
        const auto records = UpVerInfoParser::getUpVerInfo(body);
        ASSERT_EQ(records.size(), 1u);
        // A negative total becomes 0, and any other total is kept.
        EXPECT_EQ(records[0]->totalSize, static_cast<std::uint64_t>(std::max<std::int64_t>(total, 0)));
    }
}

TEST_F(StoreReplyReading, RankTypeFollowsTheDeviceAndTheAppsDevice)
{
    struct Case {
        bool tablet;
        std::optional<ns::Value> device;
        int rankType;
    };
    // A phone always gets rank type 1. A tablet gets 1 only when Device is the number 2; Device 1,
    // a missing Device or the text "2" give 0.
    const Case cases[] = {
        { false, std::nullopt, 1 },
        { false, ns::Value(1), 1 },
        { false, ns::Value(2), 1 },
        { true, ns::Value(2), 1 },
        { true, ns::Value(1), 0 },
        { true, std::nullopt, 0 },
        { true, ns::Value("2"), 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(
            std::string(c.tablet ? "tablet" : "phone") + ", Device " + (c.device ? c.device->description() : "absent"));
        useTablet(c.tablet);
        ns::Value app = storeApp(1, { storeVersion("1", { ipaVariant("u") }, { fastVariant("f") }) });
        if (c.device)
            app.set("Device", *c.device);
        const ns::Data body = packed(wrappedList({ app }));
        // Both readings must agree on the rank type for every record they make.
        for (const auto& records :
            { AppUpdateInfoParser::getAppUpdateInfo(body), UpVerInfoParser::getUpVerInfo(body) }) {
            ASSERT_FALSE(records.empty());
            for (const auto& record : records)
                EXPECT_EQ(record->rankType, c.rankType);
        }
    }
}

TEST_F(StoreReplyReading, TheIdLookupKeepsPositiveIdsByBundleIdentifier)
{
    // A null argument leaves its field out, which gives the missing-field cases.
    auto item = [](ns::Value bundleName, ns::Value appID) {
        ns::Value element;
        if (!bundleName.isNull())
            element.set("BundleName", std::move(bundleName));
        if (!appID.isNull())
            element.set("AppID", std::move(appID));
        return element;
    };
    struct Case {
        const char* name;
        ns::Data body;
        ns::Dictionary expected;
    };
    ns::Value notAList;
    notAList.set("_items", "text");
    // A later element with the same bundle name replaces the earlier one. Elements that are not
    // maps, or that lack a text BundleName or an AppID, are skipped. Ids that are zero, negative,
    // textual or fractional are skipped, while 2147483648 is kept, so unlike TopicId this id has
    // no 32-bit limit. Any problem at the top gives an empty dictionary.
    const Case cases[] = {
        { "two apps", packed(wrappedList({ item("com.a", 11), item("com.b", 22) })),
            { { "com.a", 11 }, { "com.b", 22 } } },
        { "a later element replaces an earlier one", packed(wrappedList({ item("com.a", 11), item("com.a", 33) })),
            { { "com.a", 33 } } },
        { "elements of the wrong kind are skipped",
            packed(wrappedList(
                { "text", 5, item("com.a", 11), item(ns::Value(), 44), item(7, 55), item("com.b", ns::Value()) })),
            { { "com.a", 11 } } },
        { "ids that are not positive integers are skipped",
            packed(wrappedList({ item("com.zero", 0), item("com.neg", -3), item("com.text", "12"),
                item("com.real", 1.5), item("com.ok", 2147483648ll) })),
            { { "com.ok", 2147483648ll } } },
        { "no _items", packed(ns::Value(ns::Dictionary {})), {} },
        { "_items that is not a list", packed(notAList), {} },
        { "not MessagePack", bytesOf("\xc1garbage"), {} },
        { "no body", {}, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both sides are wrapped as values so that the dictionaries are compared as values.
        EXPECT_EQ(ns::Value(Identifier2ItunesIDParser::getItunesIDs(c.body)), ns::Value(c.expected));
    }
}

} // namespace store_reading_test
