// The app-deals launcher screens as a person uses them, the app run through its console against the local
// services: the "My" grid with its eight entries and their count badges; the followed apps with the price
// badges of the service's reply, the tap cycle of a badge, a download and a confirmed unfollow that reach the
// service (and a cancelled one that does not); the genre launcher with the offers of each genre, which hands a
// genre to the film catalogue and closes; and the user statistics' three lines. Every run writes the pictures
// of the screens it went through.

#include "stage/AppStatRows.h"
#include "AppRunFixture.h"

#include "catalogue/PlayerObjectViewController.h"
#include "foundation/Bundle.h"
#include "foundation/Format.h"
#include "foundation/JSON.h"
#include "foundation/SharedInstance.h"
#include "localservices/AppDealsService.h"
#include "storage/DBAppDownloadStat.h"
#include "storage/DBAppFavoriteStat.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

using localservices::AppDealsService;

std::string caption(const char* key)
{
    return ns::Bundle::mainBundle().localizedStringForKey(key);
}

// How a launcher item with a badge reads on the screen.
std::string badged(const std::string& title, const std::string& badge)
{
    return title + " (" + badge + ")";
}

// The text of a value of a reply that comes as a number or as a decimal text.
std::string textOf(const ns::Value& value)
{
    return value.isText() ? value.asText() : value.description();
}

class AppDealsEndToEndTest : public shell_tests::AppRunFixture {
protected:
    void SetUp() override { ASSERT_FALSE(servicesAddress().empty()) << "the services did not start"; }

    // A followed app as the favourites table holds it before the service's reply refreshes it.
    static void follow(const std::string& id, const std::string& name, const std::string& priceTrend)
    {
        testing_support::addFollowedApp(id, name, priceTrend);
    }
    // An app the user downloaded, or only looked at, with its last price.
    static void recordApp(const std::string& id, const std::string& lastPrice, bool downloaded)
    {
        testing_support::addAppStat(id, id, lastPrice, downloaded);
    }

    // The service's JSON answer to a GET of the path.
    ns::Value serviceReply(const std::string& path)
    {
        httplib::Client client(servicesAddress());
        const auto reply = client.Get(path);
        EXPECT_TRUE(reply && reply->status == 200) << path;
        return reply ? ns::JSON::parse(reply->body) : ns::Value();
    }
    // The posts the service recorded to the path, in arrival order.
    std::vector<ns::Value> postsTo(const char* path)
    {
        std::vector<ns::Value> posts;
        const ns::Value all = serviceReply(AppDealsService::kPostsPath);
        if (all.isArray()) {
            for (const ns::Value& post : all.asArray())
                if (textOf(post["path"]) == path)
                    posts.push_back(post);
        }
        return posts;
    }
    // The offers of every genre in the list of limited-time offers, by genre id: their count and their value.
    std::map<std::string, std::pair<std::string, std::string>> limitedOffers()
    {
        std::map<std::string, std::pair<std::string, std::string>> offers;
        const ns::Value reply = serviceReply(std::string(AppDealsService::kCategoriesPrefix) + "limited");
        if (reply["category"].isArray()) {
            for (const ns::Value& entry : reply["category"].asArray())
                offers[textOf(entry["categoryId"])] = { textOf(entry["count"]), textOf(entry["lessenPrice"]) };
        }
        return offers;
    }
};

TEST_F(AppDealsEndToEndTest, TheAccountGridShowsItsEightEntriesWithTheirCounts)
{
    follow("284882215", "掌上词典", "limited");
    follow("389801252", "旅行日记", "free");
    recordApp("284882215", "12.00", true);
    ns::resetSharedInstancesForTesting();

    ASSERT_EQ(runWithShots({ "route tt://accountView", "expect " + caption("MyWispen"), "screen" }), 0) << shown();
    const std::string grid = printedBy(shown(), "screen");
    for (const char* key : { "MyFavorite", "MyUser", "MyCollect", "MyDownload", "MySetting", "MyComment", "MyHelp", "MyWispen" }) {
        EXPECT_NE(grid.find(caption(key)), std::string::npos) << key << grid;
        EXPECT_EQ(grid.find(key), std::string::npos) << "the key shows instead of its caption" << grid;
    }
    EXPECT_NE(grid.find(badged(caption("MyFavorite"), "2")), std::string::npos) << grid;
    EXPECT_NE(grid.find(badged(caption("MyDownload"), "1")), std::string::npos) << grid;
    EXPECT_EQ(grid.find(caption("MyCollect") + " ("), std::string::npos) << "nothing played, no badge" << grid;
    EXPECT_NE(grid.find(caption("EditEx")), std::string::npos) << grid;
}

TEST_F(AppDealsEndToEndTest, FollowedAppsCycleTheirBadgesDownloadAndUnfollowThroughTheService)
{
    const auto& dictionary = AppDealsService::kFollowedApps[0];
    const auto& diary = AppDealsService::kFollowedApps[1];
    const auto& camera = AppDealsService::kFollowedApps[2];
    follow(dictionary.applicationId, dictionary.name, "limited");
    follow(diary.applicationId, diary.name, "free");
    // Without a price trend here: the badge comes from the service's reply.
    follow(camera.applicationId, camera.name, "");
    // An app the service does not know: it never gets a price badge.
    const std::string notes = "记事本";
    follow("100200300", notes, "");
    // The user looked at the dictionary before: a download marks that row as downloaded.
    recordApp(dictionary.applicationId, dictionary.lastPrice, false);
    ns::resetSharedInstancesForTesting();

    const std::string storeLink = ns::format(AppDealsService::kStoreLinkFormat, dictionary.applicationId);
    const std::vector<std::string> script = {
        "route tt://accountView", "tap " + caption("MyFavorite"),
        "expect \"" + badged(camera.name, caption("Sales")) + "\" 20", "screen",
        // Unfollowing asks first: "取消" keeps the app, "删除" takes it out and tells the service.
        "tap " + caption("EditEx"), std::string("tap ✕ ") + diary.name, "expect 删除“" + std::string(diary.name) + "”",
        "tap 取消", std::string("tap ✕ ") + camera.name, "expect 不会影响您继续使用“" + std::string(camera.name) + "”",
        "tap 删除", "tap " + caption("DoneEx"),
        // No badge, "关注", none again.
        "tap " + notes, "expect \"" + badged(notes, caption("Favorite")) + "\"", "tap \"" + notes + "\"",
        // A price badge, "下载", then the download: the service's store link opens in the phone's store.
        std::string("tap ") + dictionary.name, "expect \"" + badged(dictionary.name, caption("Download")) + "\"",
        std::string("tap \"") + dictionary.name + "\"", "expect \"(phone) opens " + storeLink + "\" 20",
    };
    ASSERT_EQ(runWithShots(script), 0) << shown();

    const std::string first = printedBy(shown(), "screen");
    EXPECT_NE(first.find(badged(dictionary.name, caption("Free"))), std::string::npos) << first;
    EXPECT_NE(first.find(badged(diary.name, caption("Free"))), std::string::npos) << first;
    EXPECT_NE(first.find(notes), std::string::npos) << first;
    EXPECT_EQ(first.find(notes + " ("), std::string::npos) << "no price, no badge" << first;
    const std::string afterCancel = printedBy(shown(), "tap 取消");
    EXPECT_NE(afterCancel.find(diary.name), std::string::npos) << "the cancelled app stays" << afterCancel;
    const std::string afterRemoval = printedFrom(shown(), "tap " + caption("DoneEx"));
    EXPECT_EQ(afterRemoval.find(camera.name), std::string::npos) << afterRemoval;
    EXPECT_NE(afterRemoval.find(diary.name), std::string::npos) << afterRemoval;
    const std::string untapped = printedBy(shown(), "tap \"" + notes + "\"");
    EXPECT_EQ(untapped.find(badged(notes, caption("Favorite"))), std::string::npos) << "the second tap takes the badge away" << untapped;

    const auto unfollows = postsTo(AppDealsService::kFollowsPath);
    ASSERT_EQ(unfollows.size(), 1u) << "only the confirmed unfollow is posted";
    EXPECT_EQ(textOf(unfollows[0]["contentType"]), "application/x-www-form-urlencoded;charset=utf-8");
    EXPECT_EQ(textOf(unfollows[0]["body"]).rfind(std::string("application_id=") + camera.applicationId + "&udid=", 0), 0u)
        << textOf(unfollows[0]["body"]);
    EXPECT_NE(textOf(unfollows[0]["body"]).find("&edit=delete"), std::string::npos);
    const auto downloads = postsTo(AppDealsService::kDownloadsPath);
    ASSERT_EQ(downloads.size(), 1u);
    EXPECT_EQ(textOf(downloads[0]["body"]), std::string("application_id=") + dictionary.applicationId);

    // The app's own tables: the unfollowed app's row is gone, the download is recorded.
    ns::resetSharedInstancesForTesting();
    EXPECT_EQ(DBAppFavoriteStat::instance().getCountByapplicationId(camera.applicationId), 0);
    EXPECT_EQ(DBAppFavoriteStat::instance().getCountByapplicationId(diary.applicationId), 1);
    EXPECT_EQ(DBAppDownloadStat::instance().getDownloadCount(), 1);
}

TEST_F(AppDealsEndToEndTest, TheGenreLauncherShowsTheOffersAndHandsAGenreToTheCatalogue)
{
    const auto offers = limitedOffers();
    ASSERT_EQ(offers.size(), 21u);
    // The tool genre has offers, the social genre none (the service's limited list).
    const std::string tool = caption("Tool");
    const std::string social = caption("Social");
    ASSERT_NE(offers.at("6002").first, "0");
    ASSERT_EQ(offers.at("6005").first, "0");
    const std::string toolBadge = badged(tool, offers.at("6002").first);
    const std::string subtitled = PlayerObjectViewController::nameForPlayerObjectPage(1) + "-" + tool + caption("CategoryUnit");

    ASSERT_EQ(runWithShots({ "route tt://categoryView/1", "expect \"" + toolBadge + "\" 20", "screen", "scroll right",
                  "expect \"page 2/3\"", "scroll right", "expect \"page 3/3\"", "scroll left", "scroll left",
                  "tap " + social, "tap " + tool, "expect " + subtitled, "screen" }),
        0)
        << shown();
    const std::string first = printedBy(shown(), "screen");
    EXPECT_NE(first.find(badged(caption("All"), offers.at("10000").first)), std::string::npos) << first;
    EXPECT_EQ(first.find(social + " ("), std::string::npos) << "no offers, no badge" << first;
    EXPECT_NE(first.find("page 1/3"), std::string::npos) << first;
    // The second page with the offers of its genres.
    const std::string second = printedBy(shown(), "scroll right");
    EXPECT_NE(second.find(badged(caption("Education"), offers.at("6017").first)), std::string::npos) << second;
    // A genre without offers keeps the launcher; one with offers closes it on the catalogue it filtered.
    EXPECT_EQ(printedBy(shown(), "tap " + social).find("!"), std::string::npos) << shown();
    const std::string catalogue = printedFrom(shown(), "tap " + tool);
    EXPECT_EQ(catalogue.find(toolBadge), std::string::npos) << "the launcher closed" << catalogue;
}

TEST_F(AppDealsEndToEndTest, TheUserStatisticsShowTheUsersAppsAndTodaysOffers)
{
    recordApp("1", "12.00", true);
    recordApp("2", "3.50", true);
    recordApp("3", "6.00", false);
    ns::resetSharedInstancesForTesting();
    const auto all = limitedOffers().at("10000");

    const std::string offersLine = "当前限免 " + all.first + " 款应用总计 ¥" + all.second;
    ASSERT_EQ(runWithShots({ "route tt://accountView", "tap " + caption("MyUser"), "expect \"" + offersLine + "\" 20", "screen" }), 0)
        << shown();
    const std::string card = printedBy(shown(), "screen");
    EXPECT_NE(card.find("帐户信息"), std::string::npos) << card;
    // Two apps downloaded, one only looked at, each line with the sum of their last prices.
    EXPECT_NE(card.find("你下载了 2 款应用节省了 ¥15.50"), std::string::npos) << card;
    EXPECT_NE(card.find("你浏览了 1 款应用总计 ¥6.00"), std::string::npos) << card;
    EXPECT_NE(card.find(offersLine), std::string::npos) << "today's offers, from the service" << card;
}

} // namespace
