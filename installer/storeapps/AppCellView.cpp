/*
 * Builds and refreshes one app row of a store list. initWithStyle lays out the logo and labels and
 * listens for app-list updates. loadAppInfo binds an AppUpdateInfo and starts listening for
 * download progress. Both notices lead to chooseState on the main thread, which asks the
 * installation manager again. A tap starts a download only for an app that is not installed or has
 * an update, once a local package is ruled out.
 */
#include "installer/storeapps/AppCellView.h"

#include "core/AsyncImageViewBase.h"
#include "core/DecodeHTMLEntities.h"
#include "downloads/InstallationManager.h"
#include "downloads/screens/DownloadRowViews.h"
#include "foundation/Format.h"
#include "foundation/NotificationCenter.h"
#include "foundation/ObserveNotification.h"
#include "foundation/RunLoop.h"
#include "foundation/ThreadCheck.h"
#include "installer/storeapps/DownloadWebViewOpener.h"
#include "installer/storeapps/StoreDownloadStart.h"
#include "models/AppUpdateInfo.h"
#include "models/Notices.h"
#include "uikit/Image.h"
#include "uikit/ImageView.h"
#include "uikit/Label.h"

namespace {

constexpr const char* kAppRowFont = "Arial";
constexpr const char* kAppRowBoldFont = "Arial-BoldMT";

ui::Color rowGreen()
{
    return ui::Color::fromRGB255(75, 104, 56);
}

// The state of the item: the row's own for an item that cannot be downloaded, else the manager's answer.
unsigned appStateOf(const AppUpdateInfo& item)
{
    if (item.downloadUrl.empty() && item.requiredVersion == AppCellView::kUnavailableRequiredVersion)
        return AppCellView::kStateUnavailable;
    return static_cast<unsigned>(InstallationManager::getInstance().checkAppStateWithBID(item.identifier, item.cmpVersion));
}

} // namespace

AppCellView::~AppCellView()
{
    // Drops every observation registered for this row, both the one from init and the one from
    // loadAppInfo.
    ns::NotificationCenter::defaultCenter().removeObserver(this);
}

ns::Ref<ui::TableViewCell> AppCellView::initWithStyle(ui::TableViewCellStyle style, const std::string& reuseIdentifier)
{
    if (!ui::TableViewCell::initWithStyle(style, reuseIdentifier))
        return nullptr;
    selectionStyle = ui::TableViewCellSelectionStyle::None;
    setBackgroundView(makeDownloadDecoration(bounds(), ui::Image::imageNamed(kBackgroundImage)));
    // The default logo frames the 49-point image view by 2 points on each side.
    addSubview(makeDownloadDecoration(ui::Rect(8, 6, 53, 53), ui::Image::imageNamed(kDefaultLogoImage)));
    m_appLogo = std::static_pointer_cast<CornerRadiusImageView>(
        ns::alloc<CornerRadiusImageView>()->initWithFrame(ui::Rect(10, 8, 49, 49)));
    addSubview(m_appLogo);

    m_labelShareDate = makeDownloadLabel(ui::Rect(79, 6, 160, 20), kAppRowFont, 9, rowGreen());
    m_labelShareDate->setHidden(true);
    addSubview(m_labelShareDate);
    m_nameLbl = makeDownloadLabel(ui::Rect(79, 25, 190, 16), kAppRowBoldFont, 14, ui::Color::blackColor());
    addSubview(m_nameLbl);
    m_descriptionLbl = makeDownloadLabel(ui::Rect(79, 45, 220, 14), kAppRowFont, 9, rowGreen());
    addSubview(m_descriptionLbl);

    ns::observeNotification(self<AppCellView>(), notice::kUpdateAppListFinished, &AppCellView::onUpdateState);
    return self<ui::TableViewCell>();
}

std::string AppCellView::descriptionText(const AppUpdateInfo& item)
{
    const std::string size = item.appSize();
    // A size of "0" is shown as kSizeUnknown, and the count is passed as long to match the format.
    return ns::format(kLineFormat, item.version, size == "0" ? std::string(kSizeUnknown) : size,
        static_cast<long>(item.downloadCount));
}

void AppCellView::loadAppInfo(const ns::Ref<AppUpdateInfo>& item)
{
    ns::checkMainThread();
    if (!item)
        return;
    m_appObject = item;
    m_appState = appStateOf(*item);
    // The row's rank in its list becomes the record's.
    item->setRank(m_index);
    item->rankType = 1;
    // The name is prefixed with the row's index and has its HTML entities decoded.
    m_nameLbl->setText(ns::format(kNameFormat, m_index, DecodeHTMLEntities(item->appName)));
    m_descriptionLbl->setText(descriptionText(*item));
    // The flag keeps a reused row, loaded many times, from observing download progress more than
    // once.
    if (!m_observesDownloads) {
        m_observesDownloads = true;
        ns::observeNotification(self<AppCellView>(), notice::kDownloadingInfoUpdate, &AppCellView::onChangeState);
    }
}

void AppCellView::chooseStateOnMain()
{
    // The weak capture skips the refresh if the row is freed before the main run loop gets to it.
    ns::RunLoop::main()->post([weak = ns::Weak<AppCellView>(self<AppCellView>())] {
        if (const auto row = weak.lock())
            row->chooseState();
    });
}

void AppCellView::onChangeState(const ns::Notification& notification)
{
    const auto changed = ns::noticeObject(notice::kDownloadingInfoUpdate, notification);
    if (!changed)
        return;
    // The row's item is the main thread's: the comparison waits for it there.
    ns::RunLoop::main()->post([weak = ns::Weak<AppCellView>(self<AppCellView>()), identifier = changed->identifier] {
        // The identifier is copied into the task and checked against the row's item at run time,
        // so a row reused for another app in the meantime ignores the notice.
        const auto row = weak.lock();
        if (row && row->m_appObject && row->m_appObject->identifier == identifier)
            row->chooseState();
    });
}

void AppCellView::onUpdateState(const ns::Notification&)
{
    chooseStateOnMain();
}

void AppCellView::chooseState()
{
    ns::checkMainThread();
    if (!m_appObject)
        return;
    m_appState = appStateOf(*m_appObject);
    if (static_cast<std::int64_t>(m_appState) != m_currentState)
        m_currentState = m_appState;
}

void AppCellView::cleanCellData()
{
    // Clears the icon, any icon load in progress and all texts, so a reused row does not carry the
    // previous app's content.
    m_appLogo->stopLoading();
    m_appLogo->setImage(nullptr);
    m_nameLbl->setText("");
    m_descriptionLbl->setText("");
    m_labelShareDate->setText("");
}

void AppCellView::onTapStateBtn()
{
    ns::checkMainThread();
    const auto item = m_appObject;
    if (!item || (m_appState != InstallationManager::AppStateNotInstalled && m_appState != InstallationManager::AppStateUpdateAvailable))
        return;
    // Any outcome other than NotLocal ends the tap, and so does an item with no download URL.
    if (reinstallIfLocalPackage(item) != LocalPackageOutcome::NotLocal || item->downloadUrl.empty())
        return;
    // CDN items start through the kStartDownload notice; other items go to the delegate's web
    // view, and nothing happens if there is no delegate.
    if (item->isCDN) {
        ns::postNotice(notice::kStartDownload, item);
    } else if (const auto opener = delegate()) {
        opener->onShowDownloadWebView(item);
    }
    // The state is read again from a task posted to the main run loop, after the download request
    // has gone out.
    chooseStateOnMain();
}

void AppCellView::startIconDownload()
{
    // Loads only when the row has an item and no image yet, so repeated calls do not fetch the
    // icon again.
    if (m_appObject && !m_appLogo->image())
        m_appLogo->loadImageFromURL(ns::Value(m_appObject->iconUrl));
}
