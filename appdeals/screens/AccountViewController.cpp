/*
 * Builds the account launcher from one table of entries, each tying a caption, a picture, an item
 * URL and an action. A selection finds the tapped item's URL in that table and calls its action,
 * falling back to the user screen. The three counts come from the storage singletons and are read
 * again each time the screen appears and each time the tab badge is set. Each action opens a route
 * or a link through the navigator, then logs its own analytics event.
 */
#include "appdeals/screens/AccountViewController.h"

#include "appdeals/AppDealsLinks.h"
#include "device/Settings.h"
#include "foundation/Format.h"
#include "framework/LauncherItem.h"
#include "framework/OpenURL.h"
#include "sdk/Analytics.h"
#include "storage/DBAppDownloadStat.h"
#include "storage/DBAppFavoriteStat.h"
#include "storage/DBPlayerObjectHistoryStat.h"
#include "uikit/Image.h"
#include "uikit/TabBarItem.h"

namespace {

constexpr const char* kTabImage = "tabbar_account.png";
constexpr const char* kReviewPageFormat
    = "itms-apps://%@/WebObjects/MZStore.woa/wa/viewContentsUserReviews?type=Purple+Software&id=%@";
constexpr const char* kMakerPagePath = "/iphone/apps";

struct Entry {
    const char* captionKey;
    const char* imageURL;
    const char* itemURL;
    void (AccountViewController::*action)();
};

// The order here is the order of the launcher's single page; selection runs the first entry whose
// itemURL matches, and the download entry uses the share item and route.
const Entry kEntries[] = {
    { "MyFavorite", "bundle://account_favorite.png", AccountViewController::kFavoriteItem, &AccountViewController::showFavorite },
    { "MyUser", "bundle://account_user.png", AccountViewController::kUserItem, &AccountViewController::showUser },
    { "MyCollect", "bundle://account_collect.png", AccountViewController::kCollectItem, &AccountViewController::showCollect },
    { "MyDownload", "bundle://account_download.png", AccountViewController::kShareItem, &AccountViewController::showShare },
    { "MySetting", "bundle://account_setting.png", AccountViewController::kSettingItem, &AccountViewController::showSetting },
    { "MyComment", "bundle://account_comment.png", AccountViewController::kCommentItem, &AccountViewController::showComment },
    { "MyHelp", "bundle://account_help.png", AccountViewController::kHelpItem, &AccountViewController::showHelp },
    { "MyWispen", "bundle://account_wispen.png", AccountViewController::kWispenItem, &AccountViewController::showWispen },
};

void openAndLog(const std::string& address, const char* event)
{
    fw::OpenURL(address);
    sdk::Analytics::event(event);
}

} // namespace

// Returns null when the launcher setup fails; otherwise it installs the tab item with the screen's
// title and sets its badge at once, so the count shows before the screen is first opened.
ns::Ref<ui::ViewController> AccountViewController::initWithNibName(const std::optional<std::string>&, const ns::Ref<ns::Object>&)
{
    if (!initLauncherScreen("My", kPersistenceKey))
        return nullptr;
    setTabBarItem(ns::alloc<ui::TabBarItem>()->initWithTitle(title(), ui::Image::imageNamed(kTabImage), 0));
    settabitemBadgeValue();
    return self<AccountViewController>();
}

// Every entry goes on one page, in the table's order.
std::vector<fw::LauncherView::Page> AccountViewController::defaultPages() const
{
    fw::LauncherView::Page page;
    for (const Entry& entry : kEntries)
        page.push_back(ns::alloc<fw::LauncherItem>()->initWithTitle(caption(entry.captionKey), entry.imageURL, entry.itemURL, false));
    return { page };
}

void AccountViewController::settabitemBadgeValue()
{
    // Example: 2 followed apps, 3 played videos and 0 downloads give the badge "5"; a sum of 0
    // clears the badge instead of showing "0".
    const std::int64_t sum = DBAppFavoriteStat::instance().getCount() + DBPlayerObjectHistoryStat::instance().getCount()
        + DBAppDownloadStat::instance().getDownloadCount();
    tabBarItem()->badgeValue = sum > 0 ? std::optional<std::string>(ns::format("%ld", sum)) : std::nullopt;
}

void AccountViewController::viewWillAppear(bool animated)
{
    // Skipped until the launcher view exists; each counted item is looked up by its item URL, and
    // an item missing from the launcher is skipped.
    if (launcherView) {
        const std::pair<const char*, std::int64_t> counts[] = {
            { kFavoriteItem, DBAppFavoriteStat::instance().getCount() },
            { kCollectItem, DBPlayerObjectHistoryStat::instance().getCount() },
            { kShareItem, DBAppDownloadStat::instance().getDownloadCount() },
        };
        for (const auto& [url, count] : counts)
            if (auto item = launcherView->itemWithURL(url))
                item->setBadgeNumber(count);
    }
    LauncherScreenController::viewWillAppear(animated);
}

void AccountViewController::didSelectItem(const ns::Ref<fw::LauncherView>&, const ns::Ref<fw::LauncherItem>& item)
{
    // A null item, or one whose URL matches no entry, falls through to the user screen.
    for (const Entry& entry : kEntries) {
        if (item && item->URL == entry.itemURL) {
            (this->*entry.action)();
            return;
        }
    }
    showUser();
}

// The store host fills the first %@ slot and the product's store id the second, both from the
// shared settings.
std::string AccountViewController::reviewPageAddress()
{
    auto& settings = device::Settings::shared();
    return ns::format(kReviewPageFormat, settings.text(AppDealsLinks::kStoreHostKey), settings.text(AppDealsLinks::kProductStoreIdKey));
}

// The maker's address comes from the settings' service addresses, with the apps path appended.
std::string AccountViewController::makerPageAddress()
{
    return device::Settings::shared().serviceAddress("MakerWebAddress") + kMakerPagePath;
}

// Each action pairs a route or link with its own event name, opening first and logging second.
void AccountViewController::showFavorite() { openAndLog("tt://favoriteView", "myfavorite"); }
void AccountViewController::showUser() { openAndLog("tt://userView", "myuser"); }
// No screen takes this route: the navigator shows it in the catch-all web page.
void AccountViewController::showCollect() { openAndLog("tt://collectView", "mycollect"); }
void AccountViewController::showShare() { openAndLog("tt://shareView", "mydownload"); }
void AccountViewController::showSetting() { openAndLog("tt://mySettingView", "mysetting"); }
void AccountViewController::showComment() { openAndLog(reviewPageAddress(), "mycomment"); }
void AccountViewController::showHelp() { openAndLog("tt://helpphotoView", "myhelp"); }
void AccountViewController::showWispen() { openAndLog(makerPageAddress(), "mywispen"); }
