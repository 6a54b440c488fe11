/*
 * Drives the followed-apps launcher screen. Each time the view appears, the favourites store fills
 * and badges the grid. Replies from the app-deals service come back through the request-delegate
 * callbacks, which route on the request's tag to reading follows, opening a download link or
 * settling an unfollow. Removal takes two steps: willRemoveItem keeps the item in launcherItem and
 * asks through an alert, and only the alert's first button removes it. didRemoveItem then posts
 * the unfollow and keeps the request paired with the item in m_unfollows until unfollowEnded
 * settles it. Each callback reports to m_requests before acting.
 */
#include "appdeals/screens/FavoriteViewController.h"

#include "appdeals/ServerLink.h"
#include "appdeals/screens/AccountBadge.h"
#include "foundation/Format.h"
#include "foundation/Log.h"
#include "foundation/ThreadCheck.h"
#include "framework/LauncherItem.h"
#include "framework/OpenURL.h"
#include "framework/URLRequest.h"
#include "sdk/Analytics.h"
#include "services/AppDealsRequests.h"
#include "storage/AppFavoriteStat.h"
#include "storage/DBAppDownloadStat.h"
#include "storage/DBAppFavoriteStat.h"
#include "storage/SQLiteResultRow.h"
#include "storage/SQLiteResultSet.h"
#include "uikit/Device.h"
#include "uikit/Image.h"

#include <algorithm>

namespace {

std::string vendorIdentifier()
{
    return ui::Device::currentDevice().identifierForVendor();
}

// Gives no value when the key is missing or null, the text itself for a text value, and otherwise
// the value's description.
std::optional<std::string> textIn(const ns::Value& entry, const char* key)
{
    const ns::Value* value = entry.find(key);
    if (!value || value->isNull())
        return std::nullopt;
    return value->isText() ? value->asText() : value->description();
}

} // namespace

// The nib name and bundle are ignored; the frame is set up with title key "MyFavorite" and the
// grid's persistence key, and a failed setup yields null.
ns::Ref<ui::ViewController> FavoriteViewController::initWithNibName(const std::optional<std::string>&, const ns::Ref<ns::Object>&)
{
    if (!initLauncherScreen("MyFavorite", kPersistenceKey))
        return nullptr;
    return self<FavoriteViewController>();
}

ns::Ref<fw::URLRequestDelegate> FavoriteViewController::asDelegate()
{
    return std::static_pointer_cast<fw::URLRequestDelegate>(self<FavoriteViewController>());
}

// Both "limited" and "free" map to the "Free" caption. Any other word, the empty one included,
// gives no badge, and setting no badge is how didSelectItem clears one.
std::optional<std::string> FavoriteViewController::priceBadge(const std::string& priceTrend)
{
    if (priceTrend == "limited" || priceTrend == "free")
        return caption("Free");
    if (priceTrend == "sales")
        return caption("Sales");
    return std::nullopt;
}

void FavoriteViewController::loadView()
{
    ns::checkMainThread();
    LauncherScreenController::loadView();
    // The follows request goes out only after the frame has built the grid; its reply arrives
    // later through requestDidFinishLoad.
    loadFavoriteSelect(vendorIdentifier());
}

void FavoriteViewController::viewWillAppear(bool animated)
{
    if (const auto rows = launcherView ? DBAppFavoriteStat::instance().getStat() : nullptr) {
        for (const auto& row : *rows) {
            const std::string url = kItemURLPrefix + row->textValueAtColumnWithName("applicationid", "").value_or("");
            const auto bytes = row->blobValueAtColumnWithName("launcherimage", std::nullopt);
            // A row without launcher image bytes gives a null picture.
            const auto picture = bytes ? ui::Image::imageWithData(*bytes) : nullptr;
            auto item = launcherView->itemWithURL(url);
            if (!item) {
                item = ns::alloc<fw::LauncherItem>()->initWithTitle(row->textValueAtColumnWithName("name", "").value_or(""),
                    kIconImageURL, url, true);
                launcherView->addItem(item, true);
            }
            // Without a stored picture the item shows the app icon of its address.
            item->setImage(picture);
            item->setBadgeValue(priceBadge(row->textValueAtColumnWithName("pricetrend", "").value_or("")));
        }
        // Saves the grid once, after every row has been applied.
        launcherView->persistLauncherItems();
    }
    LauncherScreenController::viewWillAppear(animated);
}

void FavoriteViewController::didReceiveMemoryWarning()
{
    LauncherScreenController::didReceiveMemoryWarning();
    // Drops the item held for a pending removal confirmation, so a later press of the alert's
    // delete button finds no item and removes nothing.
    launcherItem = nullptr;
}

void FavoriteViewController::loadFavoriteSelect(const std::string& udid)
{
    m_requests.sendRequest(AppDealsRequests::followsRead(udid, asDelegate()));
}

void FavoriteViewController::postFavoriteEdit(const std::string& applicationId, const std::string& udid)
{
    // Unlike didRemoveItem, this unfollow is not recorded in m_unfollows, so its answer neither
    // deletes the local row nor restores an item.
    m_requests.sendRequest(AppDealsRequests::unfollowPost(applicationId, udid, asDelegate()));
}

void FavoriteViewController::postDownloadApplicationId(const std::string& applicationId)
{
    m_requests.sendRequest(AppDealsRequests::downloadPost(applicationId, asDelegate()));
}

void FavoriteViewController::statDownloadApplicationId(const std::string& applicationId)
{
    // Order: mark the app downloaded locally, post the download (its reply opens the link),
    // refresh the account badge, then log the "appdownload" event with the favourite's name.
    DBAppDownloadStat::instance().setDownloadStat(applicationId);
    postDownloadApplicationId(applicationId);
    settabitembadgevalue();
    const auto rows = DBAppFavoriteStat::instance().getStatByapplicationId(applicationId);
    // A missing or empty result for the id skips the event.
    if (rows && rows->rowCount() > 0)
        sdk::Analytics::event("appdownload", rows->rowAtIndex(0)->textValueAtColumnWithName("name", "").value_or(""));
}

void FavoriteViewController::settabitembadgevalue()
{
    AccountBadge::refresh();
}

bool FavoriteViewController::willRemoveItem(const ns::Ref<fw::LauncherView>&, const ns::Ref<fw::LauncherItem>& item)
{
    // The item is held and false is returned, so the grid keeps it for now; clickedButtonAtIndex
    // removes it once the user confirms.
    launcherItem = item;
    const std::string& title = item->title();
    m_removeAlert = ns::alloc<ui::AlertView>()->initWithTitle(ns::format("删除“%@”", title),
        ns::format("在这里若删除“%@”，不会影响您继续使用“%@”，其所有数据也不受影响。", title, title),
        std::static_pointer_cast<ui::AlertViewDelegate>(self<FavoriteViewController>()), std::string("删除"), { "取消" });
    m_removeAlert->show();
    return false;
}

void FavoriteViewController::clickedButtonAtIndex(const ns::Ref<ui::AlertView>& alertView, std::int64_t buttonIndex)
{
    ns::checkMainThread();
    // Only the removal alert currently shown is answered; any other alert is ignored.
    if (!alertView || alertView != m_removeAlert)
        return;
    m_removeAlert = nullptr;
    // Index 0 is the button "删除".
    const auto item = std::exchange(launcherItem, nullptr);
    if (buttonIndex == 0 && item && launcherView)
        launcherView->removeItem(item, true);
}

void FavoriteViewController::didRemoveItem(const ns::Ref<fw::LauncherView>&, const ns::Ref<fw::LauncherItem>& item)
{
    const auto request = AppDealsRequests::unfollowPost(idOfItemURL(item->URL), vendorIdentifier(), asDelegate());
    // Recorded before sending, so unfollowEnded finds the pair however soon the request ends.
    m_unfollows.emplace_back(request, item);
    m_requests.sendRequest(request);
}

void FavoriteViewController::didSelectItem(const ns::Ref<fw::LauncherView>&, const ns::Ref<fw::LauncherItem>& item)
{
    // Traced: no badge becomes "Favorite"; "Favorite" becomes none; a price badge such as "Free"
    // or "Sales" (any other text) becomes "Download"; "Download" starts the download and keeps its
    // badge. All comparisons are against localized captions.
    const std::string badge = item->badgeValue().value_or("");
    if (badge.empty())
        item->setBadgeValue(caption("Favorite"));
    else if (badge == caption("Favorite"))
        item->setBadgeValue(std::nullopt);
    else if (badge == caption("Download"))
        statDownloadApplicationId(idOfItemURL(item->URL));
    else
        item->setBadgeValue(caption("Download"));
}

void FavoriteViewController::requestDidStartLoad(const ns::Ref<fw::URLRequest>& request)
{
    m_requests.requestDidStart(request);
}

void FavoriteViewController::requestDidFinishLoad(const ns::Ref<fw::URLRequest>& request)
{
    ns::checkMainThread();
    m_requests.requestDidEnd(request);
    // Replies with any other tag are only reported to the keeper.
    const std::string tag = AppDealsRequests::tagOf(request);
    if (tag == AppDealsRequests::kFollowsReadTag)
        readFollows(request);
    else if (tag == AppDealsRequests::kDownloadTag)
        openDownloadLink(request);
    else if (tag == AppDealsRequests::kUnfollowTag)
        unfollowEnded(request, true);
}

void FavoriteViewController::didFailLoadWithError(const ns::Ref<fw::URLRequest>& request, const std::string& error)
{
    ns::checkMainThread();
    m_requests.requestDidFail(request, error, "FavoriteViewController");
    // Every failed or cancelled request is passed on; unfollowEnded ignores any that is not a
    // recorded unfollow.
    unfollowEnded(request, false);
}

void FavoriteViewController::requestDidCancelLoad(const ns::Ref<fw::URLRequest>& request)
{
    m_requests.requestDidEnd(request);
    unfollowEnded(request, false);
}

void FavoriteViewController::readFollows(const ns::Ref<fw::URLRequest>& request)
{
    // Entries without an application id are skipped. Each kept entry is written to the store and,
    // when its item is in the grid, re-badged from its price trend. No items are added here; new
    // rows appear on the next viewWillAppear.
    for (const ns::Value& entry : AppDealsRequests::listInReply(request, AppDealsRequests::kApplicationListKey)) {
        auto stat = ns::alloc<AppFavoriteStat>();
        stat->applicationId = textIn(entry, "applicationId");
        stat->name = textIn(entry, "name");
        stat->iconUrl = textIn(entry, "iconUrl");
        stat->itunesUrl = textIn(entry, "itunesUrl");
        stat->currentPrice = textIn(entry, "currentPrice");
        stat->lastPrice = textIn(entry, "lastPrice");
        stat->priceTrend = textIn(entry, "priceTrend");
        if (!stat->applicationId)
            continue;
        DBAppFavoriteStat::instance().setStat(stat);
        if (auto item = launcherView ? launcherView->itemWithURL(kItemURLPrefix + *stat->applicationId) : nullptr)
            item->setBadgeValue(priceBadge(stat->priceTrend.value_or("")));
    }
}

void FavoriteViewController::openDownloadLink(const ns::Ref<fw::URLRequest>& request)
{
    const std::string link = AppDealsRequests::textInReply(request);
    // Only links that ServerLink::isOpenable accepts are opened; any other reply is logged and
    // dropped.
    if (!ServerLink::isOpenable(link)) {
        ns::log("FavoriteViewController: the download reply is no web address; nothing opened");
        return;
    }
    fw::OpenURL(link);
}

void FavoriteViewController::unfollowEnded(const ns::Ref<fw::URLRequest>& request, bool accepted)
{
    // Matches on the weak request pointers. A request that was never recorded, or was already
    // settled, changes nothing.
    const auto pending = std::find_if(m_unfollows.begin(), m_unfollows.end(),
        [&](const auto& unfollow) { return unfollow.first.lock() == request; });
    if (pending == m_unfollows.end())
        return;
    const auto item = pending->second;
    // Erased before acting, so a second callback for the same request finds no entry.
    m_unfollows.erase(pending);
    // Accepted means only that the request finished; the reply's content is not checked before the
    // row is deleted.
    if (accepted) {
        DBAppFavoriteStat::instance().delStatByapplicationId(idOfItemURL(item->URL));
        settabitembadgevalue();
    } else {
        // The item goes back only if the grid has none at that address (viewWillAppear may have
        // re-added it), which avoids a duplicate. The alert has no delegate.
        if (launcherView && !launcherView->itemWithURL(item->URL))
            launcherView->addItem(item, true);
        ns::alloc<ui::AlertView>()->initWithTitle(caption("MyFavorite"), kUnfollowFailedMessage, nullptr, std::string("确定"), {})->show();
    }
    // The grid is saved on both paths, so the removal or the restore persists.
    if (launcherView)
        launcherView->persistLauncherItems();
}
