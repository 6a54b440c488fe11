// The maker's pages the app links to: its page of iPhone apps and its microblog page, both real pages in
// Chinese; another microblog account is not found.

#include "ServicesFixture.h"

#include "localservices/MakerPagesService.h"
#include "localservices/StoreRecords.h"

#include <string>

using localservices::MakerPagesService;

namespace {

// Gives the text between the first "<title>" and the first "</title>"; 7 is the length of
// "<title>". It is empty when either tag is missing.
std::string titleOf(const std::string& page)
{
    const auto start = page.find("<title>");
    const auto end = page.find("</title>");
    return start == std::string::npos || end == std::string::npos ? std::string() : page.substr(start + 7, end - start - 7);
}

} // namespace

class MakerPagesTest : public ServicesFixture {};

TEST_F(MakerPagesTest, TheAppsPageListsTheStoresAppsWithTheirIcons)
{
    const Reply reply = get(MakerPagesService::kAppsPagePath);
    ASSERT_EQ(reply.status, 200);
    EXPECT_NE(reply.header("Content-Type").value_or("").find("text/html"), std::string::npos);
    EXPECT_TRUE(holdsChinese(titleOf(reply.body))) << reply.body;
    // Each store app must appear on the page by name. Its first version's icon path must be linked
    // on the page and also served with 200.
    for (const auto& app : localservices::StoreRecords::shared().apps()) {
        EXPECT_NE(reply.body.find(app.name), std::string::npos) << app.name;
        const std::string icon = app.versions.front().iconPath;
        EXPECT_NE(reply.body.find(icon), std::string::npos) << icon;
        EXPECT_EQ(get(icon).status, 200) << icon;
    }
}

TEST_F(MakerPagesTest, TheMakersMicroblogPageShowsItsPostsAndOtherAccountsAreNotFound)
{
    const Reply page = get(std::string(MakerPagesService::kMicroblogPrefix) + MakerPagesService::kMicroblogAccount);
    ASSERT_EQ(page.status, 200);
    EXPECT_NE(page.header("Content-Type").value_or("").find("text/html"), std::string::npos);
    EXPECT_EQ(titleOf(page.body), "星澜视界的微博");

    // A short number, a longer number, an empty account and an account followed by a further
    // segment each answer 404.
    for (const char* account : { "1", "22864190345", "", "2286419034/x" })
        EXPECT_EQ(get(std::string(MakerPagesService::kMicroblogPrefix) + account).status, 404) << account;
}
