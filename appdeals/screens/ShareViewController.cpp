/*
 * Runs the sharing screen's launcher grid. viewWillAppear mirrors each download-statistics row
 * into an item whose URL is kItemPrefix plus the app id. didSelectItem loads the tapped app's
 * details into shareiteminfo and then starts a share, and the mail and message paths build their
 * texts from that dictionary, so a share uses whatever shareiteminfo last held. Removal runs in
 * order: willRemoveItem shows an alert, the alert's clickedButtonAtIndex asks the launcher to
 * remove the item, and didRemoveItem folds the app's price into the totals and deletes its row.
 * didRemoveItem also overwrites shareiteminfo.
 */
#include "appdeals/screens/ShareViewController.h"

#include "appdeals/screens/AccountBadge.h"
#include "appdeals/AppDealsLinks.h"
#include "core/UIDeviceHardware.h"
#include "foundation/Clock.h"
#include "foundation/DateFormatter.h"
#include "foundation/Format.h"
#include "foundation/HTMLEntities.h"
#include "foundation/Text.h"
#include "foundation/ThreadCheck.h"
#include "foundation/URLEscaping.h"
#include "foundation/UserDefaults.h"
#include "framework/LauncherItem.h"
#include "framework/OpenURL.h"
#include "sdk/Analytics.h"
#include "storage/DBAppDownloadStat.h"
#include "storage/SQLiteResultRow.h"
#include "storage/SQLiteResultSet.h"
#include "uikit/Image.h"
#include "uikit/NavigationController.h"

#include <cmath>
#include <utility>

namespace {

// shareiteminfo's keys and the statistics columns they are read from.
constexpr std::pair<const char*, const char*> kTextColumns[] = {
    { "applicationId", "applicationid" },
    { "name", "name" },
    { "iconUrl", "iconurl" },
    { "itunesUrl", "itunesurl" },
    { "downloads", "downloads" },
    { "categoryName", "categoryname" },
    { "currentPrice", "currentprice" },
    { "lastPrice", "lastprice" },
    { "expireDatetime", "expiredatetime" },
    { "fileSize", "filesize" },
    { "priceTrend", "pricetrend" },
    { "language", "language" },
    { "currentVersion", "currentversion" },
    { "description", "description" },
    { "createDate", "createdate" },
};

// The product's name, inserted as is in both share texts; in the mail it is the text of the
// product's store link.
constexpr const char* kProductName = "趣拾集";
// Line end of the text message; every line of messageBody ends with one, the last included.
constexpr const char* kCRLF = "\r\n";

std::string infoText(const ns::Value& info, const char* key)
{
    return info[key].asText();
}

std::string htmlEscaped(const std::string& value)
{
    return ns::stringByEscapingHTMLEntities(value);
}

// The picture of a statistics row: its stored PNG, else the product's icon.
ns::Ref<ui::Image> rowImage(const ns::Ref<SQLiteResultRow>& row)
{
    // A null blob, an empty blob and bytes that do not decode as an image all fall through to the
    // bundled icon.
    if (auto bytes = row->blobValueAtColumnWithName("launcherimage", std::nullopt); bytes && !bytes->empty())
        if (auto image = ui::Image::imageWithData(*bytes))
            return image;
    return ui::Image::imageNamed(ShareViewController::kProductImage);
}

std::string idOfItem(const ns::Ref<fw::LauncherItem>& item)
{
    const auto underscore = item->URL.rfind('_');
    return underscore == std::string::npos ? item->URL : item->URL.substr(underscore + 1);
}

} // namespace

// The nib name and bundle are ignored. The mailer is created only after the base launcher setup
// succeeds, with this screen as both its host and its alert delegate; on failure null is returned
// and no mailer exists.
ns::Ref<ui::ViewController> ShareViewController::initWithNibName(const std::optional<std::string>&, const ns::Ref<ns::Object>&)
{
    if (!initLauncherScreen("MyDownload", kPersistenceKey))
        return nullptr;
    auto me = self<ShareViewController>();
    m_mailer = ns::alloc<AppDealsMailer>()->initWithScreen(me, std::static_pointer_cast<ui::AlertViewDelegate>(me));
    return me;
}

std::vector<fw::LauncherView::Page> ShareViewController::defaultPages() const
{
    // Only the product's item is built here, with the bundled icon; its last argument is false,
    // while app items built in viewWillAppear pass true.
    auto product = ns::alloc<fw::LauncherItem>()->initWithTitle(caption("Plomtrix"), std::string("bundle://") + kProductImage,
        kItemPrefix + std::string(kProductId), false);
    return { { product } };
}

void ShareViewController::loadView()
{
    // The base loadView runs first so that launcherView is in place; only then can the product's
    // item be found and badged.
    LauncherScreenController::loadView();
    if (auto product = launcherView->itemWithURL(kItemPrefix + std::string(kProductId)))
        product->setBadgeValue(caption("Share"));
}

void ShareViewController::viewWillAppear(bool animated)
{
    // Runs before the base viewWillAppear. A new id gets a new item with its picture, while a
    // known id only has its picture and badge refreshed, so repeated appearances add no
    // duplicates. A null result set counts as no rows.
    if (launcherView) {
        auto rows = DBAppDownloadStat::instance().getDownloadStat();
        for (const auto& row : rows ? rows->rows() : SQLiteResultSet::Rows {}) {
            // A row without an id yields the bare prefix as its URL.
            const std::string url = kItemPrefix + row->textValueAtColumnWithName("applicationid", "").value_or("");
            auto image = rowImage(row);
            auto item = launcherView->itemWithURL(url);
            if (!item) {
                item = ns::alloc<fw::LauncherItem>()->initWithTitle(row->textValueAtColumnWithName("name", "").value_or(""),
                    std::string("bundle://") + kProductImage, url, true);
                item->setImage(image);
                launcherView->addItem(item, true);
            } else {
                item->setImage(image);
            }
            item->setBadgeValue(caption("Share"));
        }
        // Saves the grid after the loop so that newly added items are among the persisted ones.
        launcherView->persistLauncherItems();
    }
    LauncherScreenController::viewWillAppear(animated);
}

void ShareViewController::didReceiveMemoryWarning()
{
    LauncherScreenController::didReceiveMemoryWarning();
    // Both are refilled by the next removal or selection; until then a removal confirmation
    // removes nothing, because clickedButtonAtIndex checks launcherItem.
    launcherItem = nullptr;
    shareiteminfo = ns::Value();
}

void ShareViewController::settabitembadgevalue()
{
    AccountBadge::refresh();
}

void ShareViewController::transmitResultiteminfo(const ns::Ref<SQLiteResultRow>& row)
{
    // A null row leaves the previous shareiteminfo untouched.
    if (!row)
        return;
    // A fresh dictionary, so no key from an earlier app survives: each column in kTextColumns
    // gives a text entry (empty when null), and launcherImage is set only when the blob decodes.
    ns::Value info = ns::Dictionary {};
    for (const auto& [key, column] : kTextColumns)
        info.set(key, row->textValueAtColumnWithName(column, "").value_or(""));
    if (auto bytes = row->blobValueAtColumnWithName("launcherimage", std::nullopt); bytes && !bytes->empty())
        if (auto image = ui::Image::imageWithData(*bytes))
            info.set("launcherImage", ns::Value(image));
    shareiteminfo = std::move(info);
}

void ShareViewController::showProductInfo(const ns::Ref<fw::LauncherItem>& item)
{
    // The product has no statistics row, so only its name, expiry, store link and icon are set.
    // With applicationId absent, appStoreLink falls back to itunesUrl.
    ns::Value info = ns::Dictionary {};
    info.set("name", item->title());
    info.set("expireDatetime", kProductExpiry);
    info.set("itunesUrl", AppDealsLinks::productStoreLink());
    if (auto icon = ui::Image::imageNamed(kProductImage))
        info.set("launcherImage", ns::Value(icon));
    shareiteminfo = std::move(info);
}

void ShareViewController::didSelectItem(const ns::Ref<fw::LauncherView>&, const ns::Ref<fw::LauncherItem>& item)
{
    if (!item)
        return;
    // The info is filled before the share starts because both share texts read shareiteminfo. An
    // id with no row leaves shareiteminfo as it was, and the share still goes ahead.
    const std::string id = idOfItem(item);
    if (id == kProductId) {
        showProductInfo(item);
    } else if (auto rows = DBAppDownloadStat::instance().getStatByapplicationId(id); rows && rows->rowCount() > 0) {
        transmitResultiteminfo(rows->rowAtIndex(0));
    }
    // Phones with a microphone get the choice sheet; other devices go straight to mail.
    if (UIDeviceHardware::hasMicrophone())
        shareApp();
    else
        emailShareApp();
}

void ShareViewController::shareApp()
{
    auto sheet = ns::alloc<ui::ActionSheet>()->initWithTitle("我要分享",
        std::static_pointer_cast<ui::ActionSheetDelegate>(self<ShareViewController>()), "取消", "通过邮件分享", { "通过短信分享" });
    sheet->actionSheetStyle = ui::ActionSheetStyle::BlackTranslucent;
    // Over the tab bar's screen when there is one, so that the sheet covers the whole phone.
    auto navigation = navigationController();
    auto parent = navigation ? navigation->parentViewController() : nullptr;
    // Fallback order: the navigation controller's parent, then the navigation controller, then
    // this screen itself.
    auto host = parent ? parent : navigation ? std::static_pointer_cast<ui::ViewController>(navigation) : self<ui::ViewController>();
    sheet->showInView(host->view());
}

void ShareViewController::clickedButtonAtIndex(const ns::Ref<ui::ActionSheet>&, std::int64_t buttonIndex)
{
    ns::checkMainThread();
    // Any other index, such as the cancel button, does nothing.
    if (buttonIndex == 0)
        emailShareApp();
    else if (buttonIndex == 1)
        messageShareApp();
}

std::string ShareViewController::today()
{
    // Formatted afresh on each share, so the text carries the day the share happened.
    return ns::DateFormatter("yyyy-MM-dd").stringFromDate(ns::Clock::date());
}

std::string ShareViewController::appStoreLink(const ns::Value& info)
{
    const std::string id = infoText(info, "applicationId");
    // An empty applicationId, as in the product's info, selects itunesUrl. Otherwise the link is
    // rebuilt from the id and any stored itunesUrl is ignored.
    return id.empty() ? infoText(info, "itunesUrl") : AppDealsLinks::storeLink(id);
}

std::string ShareViewController::mailBody(const ns::Value& info, const std::string& day)
{
    // Every value from info, the day and both links inside the href quotes pass through
    // htmlEscaped; kProductName and the fixed text go in unescaped.
    return "<p>我刚下了一款免费的IPhone应用－－－" + htmlEscaped(infoText(info, "name")) + ",还不错,推荐你也下载一个试试.</p>"
        + "<p>免费截止日期" + htmlEscaped(infoText(info, "expireDatetime")) + ".</p>"
        + "<p>这是我在iPhone客户端<a href=\"" + htmlEscaped(AppDealsLinks::productStoreLink()) + "\">" + kProductName
        + "</a>上找到并发送给你的,不是垃圾信息.</p>"
        + "<p>苹果AppStore的<a href=\"" + htmlEscaped(appStoreLink(info)) + "\">官方下载地址在这儿</a>,放心,绝对安全吧.常联系!</p>"
        + "<p>日期 " + htmlEscaped(day) + "</p>";
}

std::string ShareViewController::messageBody(const ns::Value& info, const std::string& day)
{
    // Plain text, so nothing is escaped; the product's store link sits on a line of its own.
    return "我刚下了一款免费的IPhone应用－－－" + infoText(info, "name") + ",还不错,推荐你也下载一个试试.免费截止日期"
        + infoText(info, "expireDatetime") + "." + kCRLF
        + "这是我在iPhone客户端" + kProductName + kCRLF
        + AppDealsLinks::productStoreLink() + kCRLF
        + "上找到并发送给你的,不是垃圾信息." + kCRLF
        + "苹果AppStore的官方下载地址在这儿" + appStoreLink(info) + "," + kCRLF
        + "放心,绝对安全吧.常联系!" + kCRLF
        + "日期 " + day + kCRLF;
}

void ShareViewController::emailShareApp()
{
    // The analytics event is sent before the mail is built, whatever the mail's outcome.
    sdk::Analytics::event("appshare", caption("邮件"));
    AppDealsMailer::Mail mail {
        .recipient = std::nullopt,
        .subject = caption("你也来玩玩这个"),
        .body = mailBody(shareiteminfo, today()),
        .isHTML = true,
        .transition = ui::ModalTransitionStyle::FlipHorizontal,
        .attachment = std::nullopt,
    };
    // The icon is attached as a PNG named "icon" only when the info holds an image and it encodes;
    // otherwise the mail has no attachment.
    if (auto image = shareiteminfo["launcherImage"].asObject<ui::Image>())
        if (auto png = ui::ImagePNGRepresentation(image))
            mail.attachment = ui::MailComposeViewController::Attachment { *png, "image/png", "icon" };
    m_mailer->sendMail(mail);
}

void ShareViewController::messageShareApp()
{
    sdk::Analytics::event("appshare", caption("短信"));
    const std::string subject = caption("你也来玩玩这个");
    // On a device that cannot send text, the messages app is opened with no recipient and the
    // composed body is not used.
    if (ui::MessageComposeViewController::canSendText())
        displayMessageComposerSheet(std::nullopt, subject, messageBody(shareiteminfo, today()));
    else
        launchMessageAppOnDevice(std::nullopt);
}

void ShareViewController::displayMessageComposerSheet(const std::optional<std::string>& recipient, const std::string& subject,
    const std::string& body)
{
    auto composer = std::static_pointer_cast<ui::MessageComposeViewController>(
        ns::alloc<ui::MessageComposeViewController>()->initWithNibName(std::nullopt, nullptr));
    // This screen is the delegate so that didFinishWithResult receives the outcome.
    composer->setMessageComposeDelegate(std::static_pointer_cast<ui::MessageComposeViewControllerDelegate>(self<ShareViewController>()));
    composer->modalTransitionStyle = ui::ModalTransitionStyle::CoverVertical;
    // No recipient gives an empty list rather than a list holding an empty string.
    composer->recipients = recipient ? std::vector<std::string> { *recipient } : std::vector<std::string> {};
    composer->body = body;
    AppDealsMailer::presentComposer(*this, composer, subject);
}

void ShareViewController::launchMessageAppOnDevice(const std::optional<std::string>& recipient)
{
    // With no recipient the URL is just "sms:".
    fw::OpenURL("sms:" + ns::stringByAddingPercentEscapesForComponent(recipient.value_or("")));
}

void ShareViewController::didFinishWithResult(const ns::Ref<ui::MessageComposeViewController>& controller,
    ui::MessageComposeResult result)
{
    const auto me = std::static_pointer_cast<ui::AlertViewDelegate>(self<ShareViewController>());
    // Only sent and failed outcomes show an alert; cancelling shows none. These alerts have this
    // screen as their delegate, and clickedButtonAtIndex ignores them because they are not
    // m_removalAlert.
    if (result == ui::MessageComposeResult::Sent)
        AppDealsMailer::showResultAlert(caption("短信已发送!"), me);
    else if (result == ui::MessageComposeResult::Failed)
        AppDealsMailer::showResultAlert(caption("短信发送失败!"), me);
    // The composer is dismissed for every result.
    if (controller)
        controller->dismissModalViewControllerAnimated(true);
}

bool ShareViewController::willRemoveItem(const ns::Ref<fw::LauncherView>&, const ns::Ref<fw::LauncherItem>& item)
{
    // Kept for the alert handler, which performs the actual removal.
    launcherItem = item;
    const std::string& title = item->title();
    m_removalAlert = ns::alloc<ui::AlertView>()->initWithTitle(ns::format("删除“%@”", title),
        ns::format("在这里若删除“%@”，不会影响您继续使用“%@”，其所有数据也不受影响。", title, title),
        std::static_pointer_cast<ui::AlertViewDelegate>(self<ShareViewController>()), "删除", { "取消" });
    m_removalAlert->show();
    // Returning false leaves the item in place; the item is removed only from the alert's first
    // button.
    return false;
}

void ShareViewController::clickedButtonAtIndex(const ns::Ref<ui::AlertView>& alertView, std::int64_t buttonIndex)
{
    ns::checkMainThread();
    // The result alerts share this delegate, so only the removal alert is acted on.
    if (!alertView || alertView != m_removalAlert)
        return;
    // Cleared before acting, so a later call for the same alert is ignored.
    m_removalAlert = nullptr;
    if (buttonIndex == 0 && launcherItem && launcherView)
        launcherView->removeItem(launcherItem, true);
}

void ShareViewController::didRemoveItem(const ns::Ref<fw::LauncherView>& launcher, const ns::Ref<fw::LauncherItem>& item)
{
    const std::string id = idOfItem(item);
    // The product item keeps no statistics.
    if (id != kProductId) {
        auto& statistics = DBAppDownloadStat::instance();
        if (auto rows = statistics.getStatByapplicationId(id); rows && rows->rowCount() > 0) {
            transmitResultiteminfo(rows->rowAtIndex(0));
            // For example, removing an app whose lastPrice is "6.00" when the totals are 12 and 2
            // gives 18 and 3; a price that is not finite counts as 0.
            double price = ns::doubleValue(infoText(shareiteminfo, "lastPrice"));
            if (!std::isfinite(price))
                price = 0;
            auto& defaults = ns::UserDefaults::standardUserDefaults();
            defaults.setDouble(defaults.doubleForKey(kDeletedValueKey) + price, kDeletedValueKey);
            defaults.setInteger(defaults.integerForKey(kDeletedCountKey) + 1, kDeletedCountKey);
        }
        // Runs whether or not a row was found.
        statistics.delStatByapplicationId(id);
    }
    // Runs after the totals change, for the product item as well.
    settabitembadgevalue();
    if (launcher)
        launcher->persistLauncherItems();
}
