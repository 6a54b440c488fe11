// The app-search service's list feeds: paging, record keys, images and the broken answers.

#include "ServicesFixture.h"

#include "foundation/JSON.h"
#include "localservices/AppListService.h"

#include <set>
#include <string>

using localservices::AppListService;

namespace {

// Builds prefix + "category-rank-fee-1.html-page". For example, (12, 0, 0, 3) gives the prefix
// followed by "12-0-0-1.html-3".
std::string appPage(long category, int rank, int fee, int page)
{
    return std::string(AppListService::kAppsPrefix) + std::to_string(category) + "-" + std::to_string(rank) + "-"
        + std::to_string(fee) + "-1.html-" + std::to_string(page);
}

std::string pathOf(const std::string& address)
{
    const auto hostEnd = address.find('/', std::string("http://").size());
    return hostEnd == std::string::npos ? std::string() : address.substr(hostEnd);
}

} // namespace

class AppListServiceTest : public ServicesFixture {
protected:
    // Checks the status with EXPECT, so a wrong status still lets the body be parsed and the test
    // go on.
    ns::Value fetchList(const std::string& target)
    {
        const Reply reply = get(target);
        EXPECT_EQ(reply.status, 200) << target;
        return ns::JSON::parse(reply.body);
    }
};

TEST_F(AppListServiceTest, PagesHoldThirtyThenAShortPageThenNone)
{
    std::set<std::int64_t> ids;
    // Thirty, thirty, then a short page of seven; pages past the end are empty arrays, not errors.
    const std::size_t expected[] = { 30, 30, 7, 0, 0 };
    for (int page = 0; page < 5; ++page) {
        const ns::Value list = fetchList(appPage(12, 0, 0, page));
        ASSERT_TRUE(list.isArray()) << page;
        EXPECT_EQ(list.count(), expected[page]) << page;
        for (const ns::Value& app : list.asArray())
            ids.insert(app["ID"].integerValue());
    }
    // The five pages hold 67 records. The set matches kAppsPerCategory only if that many distinct
    // IDs came back.
    EXPECT_EQ(ids.size(), std::size_t(AppListService::kAppsPerCategory)) << "no app appears on two pages";

    // The serialised JSON is compared, so both addresses must give the same records in the same
    // order.
    EXPECT_EQ(ns::JSON::write(fetchList("/hub460/iphoneservicev2/12-0-0-1.html")),
        ns::JSON::write(fetchList(appPage(12, 0, 0, 0))))
        << "an address without a page number is page 0";
    const ns::Value games = fetchList("/hub460/iphoneservicegame/12-0-0-1.html-0");
    EXPECT_EQ(games.count(), 30u);
    // The first game's ID must not be among the 67 app IDs gathered above.
    EXPECT_EQ(ids.count(games[0]["ID"].integerValue()), 0u) << "games are other apps";
}

TEST_F(AppListServiceTest, RecordsCarryTheFeedKeysAndVaryByRankAndFee)
{
    const ns::Value hottest = fetchList(appPage(3, 0, 0, 0));
    for (const ns::Value& app : hottest.asArray()) {
        for (const char* key : { "ID", "Ti", "Pr", "Op", "Cr", "Si", "Bi", "Ud", "Cn", "Sz", "Cv", "Dc", "Dl" })
            EXPECT_TRUE(app.contains(key)) << key;
        EXPECT_EQ(app["Pr"].doubleValue(), 0) << "the free list is free";
    }
    // The title of record 3 holds an entity escaped twice, as "&amp;lt;".
    EXPECT_NE(hottest[3]["Ti"].stringValue().find("&amp;lt;"), std::string::npos) << "some titles carry escaped entities";
    EXPECT_EQ(hottest[1]["Op"].doubleValue(), 6) << "some records are deals";
    EXPECT_TRUE(hottest[0]["Dl"].stringValue().empty()) << "some records name no store address";

    const ns::Value newest = fetchList(appPage(3, 1, 0, 0));
    // Ties rank 1 to rank 0: if the hottest list starts at ID n, the newest must start at n +
    // kAppsPerCategory − 1.
    EXPECT_EQ(newest[0]["ID"].integerValue(), hottest[0]["ID"].integerValue() + AppListService::kAppsPerCategory - 1);
    EXPECT_GT(fetchList(appPage(3, 0, 1, 0))[0]["Pr"].doubleValue(), 0) << "the paid list is priced";
}

TEST_F(AppListServiceTest, IconsAndTopicImagesAreServedAsPng)
{
    const ns::Value app = fetchList(appPage(3, 0, 0, 0))[0];
    // pathOf drops the host of the image address, so the icon is fetched from the local services.
    const Reply icon = get(pathOf(app["Bi"].stringValue()));
    EXPECT_EQ(icon.status, 200);
    EXPECT_EQ(icon.header("Content-Type").value_or(""), "image/png");
    // Bytes 1 to 3 of a PNG's signature spell "PNG".
    EXPECT_EQ(icon.body.substr(1, 3), "PNG");
    // A served icon declares a length equal to the bytes actually sent.
    EXPECT_EQ(icon.header("Content-Length").value_or(""), std::to_string(icon.body.size()));

    const ns::Value topics = fetchList(AppListService::kTopicsPath);
    ASSERT_EQ(topics.count(), std::size_t(AppListService::kTopicCount));
    for (const char* key : { "ID", "Device", "Name", "Type", "TypeName", "TagOrAppID", "Sequnece", "ImageLink", "Content", "AppNumber", "Index" })
        EXPECT_TRUE(topics[0].contains(key)) << key;
    EXPECT_EQ(get(pathOf(topics[0]["ImageLink"].stringValue())).status, 200);
}

TEST_F(AppListServiceTest, AppsAndTopicsReadLikeAStores)
{
    std::set<std::string> names;
    for (const char* list : { "/hub460/iphoneservicev2/3-0-0-1.html-0", "/hub460/iphoneservicegame/3-0-0-1.html-0" }) {
        const ns::Value apps = fetchList(list);
        for (const ns::Value& app : apps.asArray()) {
            EXPECT_TRUE(holdsChinese(app["Ti"].stringValue())) << app["Ti"].stringValue();
            EXPECT_TRUE(holdsChinese(app["Cn"].stringValue())) << app["Cn"].stringValue();
            names.insert(app["Ti"].stringValue());
        }
    }
    // Both first pages together hold 2 × kPageSize titles. The set reaches that size only if no
    // title repeats across the two feeds.
    EXPECT_EQ(names.size(), 2u * AppListService::kPageSize) << "no two apps share a name";
    const ns::Value topics = fetchList(AppListService::kTopicsPath);
    for (const ns::Value& topic : topics.asArray()) {
        for (const char* key : { "Name", "TypeName", "Content" })
            EXPECT_TRUE(holdsChinese(topic[key].stringValue())) << key << ": " << topic[key].stringValue();
    }
}

TEST_F(AppListServiceTest, BrokenIconsAreChunkedWithoutLengthOrMissing)
{
    // This category's icon is sent chunked with no Content-Length, yet its body is still a whole
    // PNG.
    const ns::Value chunkedApp = fetchList(appPage(AppListService::kChunkedIconCategory, 0, 0, 0))[0];
    const Reply chunked = get(pathOf(chunkedApp["Bi"].stringValue()));
    EXPECT_EQ(chunked.status, 200);
    EXPECT_FALSE(chunked.header("Content-Length").has_value());
    EXPECT_EQ(chunked.header("Transfer-Encoding").value_or(""), "chunked");
    EXPECT_EQ(chunked.body.substr(1, 3), "PNG");

    const ns::Value missingApp = fetchList(appPage(AppListService::kMissingIconCategory, 0, 0, 0))[0];
    // This category's records name icons that answer 404.
    EXPECT_EQ(get(pathOf(missingApp["Bi"].stringValue())).status, 404);
}

TEST_F(AppListServiceTest, BrokenCategoriesAnswerAsDeclared)
{
    const Reply html = get(appPage(AppListService::kHtmlPageCategory, 0, 0, 0));
    EXPECT_EQ(html.status, 200);
    // rfind at position 0 returns 0 only when the body starts with "<html>".
    EXPECT_EQ(html.body.rfind("<html>", 0), 0u);

    const Reply empty = get(appPage(AppListService::kEmptyBodyCategory, 0, 0, 0));
    EXPECT_EQ(empty.status, 200);
    EXPECT_TRUE(empty.body.empty());

    const Reply truncated = get(appPage(AppListService::kTruncatedCategory, 0, 0, 0));
    EXPECT_EQ(truncated.status, 200);
    EXPECT_EQ(truncated.body.front(), '[');
    // The truncated body starts like an array but does not parse as one.
    EXPECT_FALSE(ns::JSON::parse(truncated.body).isArray());

    const std::string flakyFirst = appPage(AppListService::kFlakyPageCategory, 0, 0, 0);
    const std::string flakySecond = appPage(AppListService::kFlakyPageCategory, 0, 0, 1);
    EXPECT_EQ(get(flakyFirst).status, 200) << "the first page never fails";
    // The second page fails the first time it is asked for. fetchList then asks again and must get
    // all 30 records.
    EXPECT_EQ(get(flakySecond).status, 503);
    EXPECT_EQ(fetchList(flakySecond).count(), 30u) << "asked again, the page is served";
}

TEST_F(AppListServiceTest, OtherAddressesAreNotFound)
{
    // Each is refused: a last number of 2, a rank of 2, a category that is no number, a missing
    // page number, a bare prefix, an icon name that is no number, another image directory, and the
    // icon directory itself.
    for (const char* target : { "/hub460/iphoneservicev2/12-0-0-2.html-0", "/hub460/iphoneservicev2/12-2-0-1.html-0",
             "/hub460/iphoneservicev2/x-0-0-1.html-0", "/hub460/iphoneservicev2/12-0-0-1.html-", "/hub460/iphoneservicev2/",
             "/spiderImageServer/appdeals/icons/x.png", "/spiderImageServer/appdeals/other/1.png", "/spiderImageServer/appdeals/icons" })
        EXPECT_EQ(get(target).status, 404) << target;
}
