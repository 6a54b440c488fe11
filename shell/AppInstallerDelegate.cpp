/*
 * Sets up the installer shell and keeps it in step with the download engine, the installation
 * manager, the self-update check and the forum user lookup. Launch prepares the database and the
 * downloads, shows the window with its tab controller, then registers notification observers and
 * key-value observers on UpdateSelf and ForumRequestHandler and starts both checks. Each key-value
 * observer removes itself at its first answer, and the destructor removes any that are left.
 * Notices that can arrive on other threads are forwarded to the main thread as weak tasks, so a
 * gone delegate drops them.
 */
#include "shell/AppInstallerDelegate.h"

#include "core/ConfigRestoreHelper.h"
#include "core/DeviceMoniter.h"
#include "core/UIDeviceSystemVersion.h"
#include "device/Settings.h"
#include "downloads/DownloadManager.h"
#include "downloads/ImportIPAManager.h"
#include "downloads/InstallationManager.h"
#include "downloads/UpdateSelf.h"
#include "foundation/Format.h"
#include "foundation/NoticeName.h"
#include "foundation/NotificationCenter.h"
#include "foundation/ObserveNotification.h"
#include "foundation/RunLoop.h"
#include "foundation/Text.h"
#include "foundation/Thread.h"
#include "models/AppUpdateInfo.h"
#include "models/Notices.h"
#include "sdk/StatusBarOverlay.h"
#include "services/ForumRequestHandler.h"
#include "shell/AppServices.h"
#include "shell/InstallerTabs.h"
#include "uikit/Animation.h"
#include "uikit/Application.h"
#include "uikit/Device.h"
#include "uikit/Image.h"
#include "uikit/ImageView.h"
#include "uikit/Screen.h"
#include "uikit/TabBar.h"
#include "uikit/TabBarItem.h"
#include "uikit/Window.h"

#include <algorithm>

namespace {

// Before this system version the tab bar takes no background image; a picture behind its items stands in.
constexpr float kTabBarImageVersion = 5.0f;

} // namespace

AppInstallerDelegate::AppInstallerDelegate()
    : m_services(ns::alloc<AppServices>())
{
}

AppInstallerDelegate::~AppInstallerDelegate()
{
    // Removes every notification observation of this object; key-value observations still attached
    // are removed one by one below.
    ns::NotificationCenter::defaultCenter().removeObserver(this);
    if (m_updateSelf)
        m_updateSelf->removeObserver(this, UpdateSelf::kToUpdateKey);
    if (m_handler) {
        m_handler->removeObserver(this, ForumRequestHandler::kUserIDResultKey);
        // The handler's back link to this delegate is cleared together with the observation.
        m_handler->setOriginalDelegate(nullptr);
    }
}

ns::Ref<AppInstallerDelegate> AppInstallerDelegate::sharedAppDelegate()
{
    // Null when the application's delegate is of another class.
    return std::dynamic_pointer_cast<AppInstallerDelegate>(ui::Application::sharedApplication().delegate());
}

bool AppInstallerDelegate::isPhone() const
{
    // Any idiom other than a pad counts as a phone.
    return ui::Device::currentDevice().userInterfaceIdiom() != ui::UserInterfaceIdiom::Pad;
}

bool AppInstallerDelegate::didFinishLaunchingWithOptions(ui::Application& application, const ns::Dictionary&)
{
    m_alreadyBecomeActive = false;
    // Both are reset at each launch, so the network alert bookkeeping starts fresh.
    m_networkAlert = NetworkAlertState();

    m_services->createAppFilePathHelper();
    const std::string databasePath = m_services->databasePath();
    m_services->installSeedDatabase(databasePath);
    m_services->openDatabase(databasePath);
    m_services->scheduleCacheClearing(kCacheClearingDelaySeconds);
    m_services->loadDownloads();
    m_services->registerDownloadEngine();
    // The shared helper is created here, before askForumUserID reads the stored user id.
    ConfigRestoreHelper::sharedInstance();

    showWindow(application);
    ns::observeNotification(self<AppInstallerDelegate>(), notice::kDecideLockScreen, [](AppInstallerDelegate& delegate, const ns::Notification&) {
        // The engine decides on its scheduler thread; the idle timer belongs to the main thread.
        ns::performOnMainThread(ns::weakTask(delegate.self<AppInstallerDelegate>(), [](AppInstallerDelegate& me) { me.decideWhetherLockScreen(); }),
            ns::Wait::No);
    });
    // The installed applications are scanned from the start, so that the update badge has its count.
    InstallationManager::getInstance();
    observeItemNotices();
    startSelfUpdateCheck();
    askForumUserID();
    return true;
}

void AppInstallerDelegate::observeItemNotices()
{
    const auto me = self<AppInstallerDelegate>();
    // The single-item notice and the update-all notice share one handler, which tells them apart
    // by the notice's object.
    ns::observeNotification(me, notice::kStartDownload, &AppInstallerDelegate::showStartNotifiMessage);
    ns::observeNotification(me, notice::kUpdateAllStartDownload, &AppInstallerDelegate::showStartNotifiMessage);
    ns::observeNotification(me, notice::kAppReInstalledStart, &AppInstallerDelegate::showReStartNotifiMessage);
}

void AppInstallerDelegate::showWindow(ui::Application& application)
{
    m_window = std::static_pointer_cast<ui::Window>(ns::alloc<ui::Window>()->initWithFrame(ui::Screen::mainScreen().bounds()));
    m_window->setBackgroundColor(ui::Color::clearColor());
    // The status bar is shown with a fade.
    application.setStatusBarHidden(false, ui::StatusBarAnimation::Fade);

    // The tab set depends on the idiom; the decoration and the badge observers below are for
    // phones only.
    m_tabController = makeInstallerTabs(ui::Device::currentDevice().userInterfaceIdiom(), self<AppInstallerDelegate>());
    if (isPhone()) {
        decorateTabBar();
        ns::observeNotification(self<AppInstallerDelegate>(), notice::kUpdateAppListFinished,
            [](AppInstallerDelegate& delegate, const ns::Notification&) { delegate.showAppUpdateInfo(); });
        ns::observeNotification(self<AppInstallerDelegate>(), notice::kAppUpdateCountChange, [](AppInstallerDelegate& delegate, const ns::Notification&) {
            // The update list changes on the installation manager's thread too; the badge is the main thread's.
            ns::performOnMainThread(ns::weakTask(delegate.self<AppInstallerDelegate>(), [](AppInstallerDelegate& me) { me.showAppUpdateInfo(); }),
                ns::Wait::No);
        });
    }
    m_window->setRootViewController(m_tabController);
    // The pattern replaces the clear colour set above, once the root controller is in place.
    m_window->setBackgroundColor(ui::Color::withPatternImage(ui::Image::imageNamed(kWindowPattern)));
    m_window->makeKeyAndVisible();
}

void AppInstallerDelegate::decorateTabBar()
{
    const auto tabBar = m_tabController->tabBar();
    m_lightImagView = std::static_pointer_cast<ui::ImageView>(
        ns::alloc<ui::ImageView>()->initWithImage(ui::Image::imageNamed(kHighlightImage)));
    // The highlight starts at the origin; moveHighlightTo places it under the selected tab at the
    // end of decorateTabBar.
    m_lightImagView->setFrame(ui::Rect(0, 0, kHighlightWidth, kHighlightHeight));
    // On an older system, for example 4.3, a picture view goes in at index 0, behind the items,
    // with a fixed width of 320.
    if (UIDeviceSystemVersion::systemVersion() < kTabBarImageVersion) {
        auto background = std::static_pointer_cast<ui::ImageView>(
            ns::alloc<ui::ImageView>()->initWithImage(ui::Image::imageNamed(kTabBarImage)));
        background->setFrame(ui::Rect(0, 0, 320, kHighlightHeight));
        background->setBackgroundColor(ui::Color::whiteColor());
        tabBar->insertSubviewAtIndex(background, 0);
        tabBar->opaque = true;
        tabBar->setBackgroundColor(ui::Color::clearColor());
    } else {
        // On 5.0 and later, the image is set directly as the tab bar's background.
        tabBar->backgroundImage = ui::Image::imageNamed(kTabBarImage);
    }
    tabBar->addSubview(m_lightImagView);
    // The highlight stands under the tab shown first.
    moveHighlightTo(m_tabController->selectedIndex(), false);
}

void AppInstallerDelegate::moveHighlightTo(std::size_t index, bool animated)
{
    // Indexes at or past kTabCount leave the highlight where it is. So does a pad layout, where
    // the view was never made.
    if (!m_lightImagView || index >= kTabCount)
        return;
    // x is the width times the index: index 2 puts the highlight at 2 × kHighlightWidth.
    const ui::Rect frame(kHighlightWidth * static_cast<double>(index), 0, kHighlightWidth, kHighlightHeight);
    if (!animated) {
        m_lightImagView->setFrame(frame);
        return;
    }
    // The animation block captures its own reference to the view and the target frame.
    ui::Animation::animateWithDuration(kHighlightSeconds, [view = m_lightImagView, frame] { view->setFrame(frame); });
}

void AppInstallerDelegate::startSelfUpdateCheck()
{
    m_updateSelf = ns::alloc<UpdateSelf>()->init();
    // Observation starts before the check, so an answer set during startCheck still reaches
    // observeValueForKeyPath.
    m_updateSelf->addObserver(self<AppInstallerDelegate>(), UpdateSelf::kToUpdateKey, ns::KeyValueObservingOptions::New, kObservationContext);
    m_updateSelf->startCheck();
}

void AppInstallerDelegate::askForumUserID()
{
    // A stored id above 0 skips the lookup; 0 or a negative value asks again.
    if (ConfigRestoreHelper::sharedInstance().userID() > 0)
        return;
    m_handler = ns::alloc<ForumRequestHandler>()->init();
    m_handler->addObserver(self<AppInstallerDelegate>(), ForumRequestHandler::kUserIDResultKey, ns::KeyValueObservingOptions::New,
        kObservationContext);
    m_handler->setOriginalDelegate(self<AppInstallerDelegate>());
    m_handler->getUserID(ui::Device::currentDevice().identifierForVendor());
}

void AppInstallerDelegate::didBecomeActive(ui::Application&)
{
    m_alreadyBecomeActive = true;
    // The screen lock is decided again on every activation.
    decideWhetherLockScreen();
    // One registration for the life of the delegate: each report is handled once, however often the
    // application comes back.
    if (!m_observesNetwork) {
        m_observesNetwork = true;
        ns::observeNotification(self<AppInstallerDelegate>(), notice::kNetworkStateNotify,
            [](AppInstallerDelegate& delegate, const ns::Notification&) { delegate.onNetworkStateNotify(); });
    }
    // The import is checked kImportDelaySeconds after each activation; the weak task skips it if
    // the delegate is gone.
    ns::RunLoop::main()->postAfter(kImportDelaySeconds, ns::weakTask(self<AppInstallerDelegate>(), [](AppInstallerDelegate& me) { me.importIPA(); }));
}

void AppInstallerDelegate::willEnterForeground(ui::Application&)
{
    ns::postNotice(notice::kStartScannAppVersion);
}

void AppInstallerDelegate::applicationWillLeave(ui::Application& application)
{
    ConfigRestoreHelper& helper = ConfigRestoreHelper::sharedInstance();
    // The icon badge shows the update count only when showUpdateCount is on: 3 updates show 3, and
    // with the switch off the badge is 0.
    application.applicationIconBadgeNumber = helper.showUpdateCount() ? InstallationManager::getInstance().updateAppsCount() : 0;
    // The idle timer is enabled again on leaving; decideWhetherLockScreen may disable it again on
    // return.
    application.idleTimerDisabled = false;
    helper.save();
}

void AppInstallerDelegate::decideWhetherLockScreen()
{
    DownloadManager& engine = DownloadManager::getInstance();
    // The screen stays on while any download is in progress or any item is installing.
    ui::Application::sharedApplication().idleTimerDisabled
        = engine.isDownloadingAppExistDownloadingStatue() || !engine.installingItems().empty();
}

void AppInstallerDelegate::showAppUpdateInfo()
{
    // Nothing happens without a tab controller or a tab at kInstallerManagerTab.
    if (!m_tabController || m_tabController->viewControllers().size() <= kInstallerManagerTab)
        return;
    const std::int64_t count = InstallationManager::getInstance().updateAppsCount();
    auto item = m_tabController->viewControllers()[kInstallerManagerTab]->tabBarItem();
    // 12 updates show "12"; a count of 0 or below clears the badge.
    if (count >= 1)
        item->badgeValue = ns::format("%ld", count);
    else
        item->badgeValue.reset();
    m_tabController->tabBar()->setNeedsDisplay();
}

void AppInstallerDelegate::importIPA()
{
    ImportIPAManager& importer = ImportIPAManager::getInstance();
    if (!importer.checkImprtIPA())
        return;
    // The manager tab comes forward only for packages handed over, not for ones still waiting for their id.
    importer.importIPA(ns::weakTask(self<AppInstallerDelegate>(), [](AppInstallerDelegate& me) {
        // The tab switch and the highlight happen only on phones with a shell; a pad leaves the
        // selection as it is.
        if (me.isPhone() && me.m_tabController) {
            me.m_tabController->setSelectedIndex(kInstallerManagerTab);
            me.moveHighlightTo(kInstallerManagerTab, true);
        }
    }));
}

void AppInstallerDelegate::onNetworkStateNotify()
{
    // networkReported decides whether this report shows an alert; false shows nothing.
    if (!m_networkAlert.networkReported(DeviceMoniter::getInstance().getNetworkState()))
        return;
    // The delegate is this object, so clickedButtonAtIndex tells m_networkAlert the alert was
    // dismissed.
    auto alert = ns::alloc<ui::AlertView>()->initWithTitle("", kNetworkAlertMessage, self<AppInstallerDelegate>(), kNetworkAlertButton, {});
    alert->show();
}

void AppInstallerDelegate::showOnMainThread(void (AppInstallerDelegate::*work)(const ns::Ref<AppUpdateInfo>&), const ns::Ref<AppUpdateInfo>& item)
{
    // The member pointer and the item are copied into the task, which runs later on the main
    // thread without the caller waiting.
    ns::performOnMainThread(ns::weakTask(self<AppInstallerDelegate>(), [work, item](AppInstallerDelegate& me) { (me.*work)(item); }), ns::Wait::No);
}

void AppInstallerDelegate::showStartNotifiMessage(const ns::Notification& notification)
{
    const ns::Value& object = notification.object();
    if (const auto item = object.asObject<AppUpdateInfo>()) {
        showOnMainThread(&AppInstallerDelegate::showStartNotifiMessageWork, item);
    } else if (object.isArray()) {
        auto items = ns::alloc<AppUpdateInfo>()->init();
        items->appName = ns::format(kItemCountFormat, static_cast<std::int64_t>(object.asArray().size()));
        showOnMainThread(&AppInstallerDelegate::showStartNotifiMessageWork, items);
    }
}

void AppInstallerDelegate::showReStartNotifiMessage(const ns::Notification& notification)
{
    if (const auto item = notification.object().asObject<AppUpdateInfo>())
        showOnMainThread(&AppInstallerDelegate::showReStartNotifiMessageWork, item);
}

void AppInstallerDelegate::showStartNotifiMessageWork(const ns::Ref<AppUpdateInfo>& item)
{
    sdk::StatusBarOverlay::sharedInstance().postImmediateMessage(ns::format(kStartNoticeFormat, item->appName), kNoticeSeconds);
}

void AppInstallerDelegate::showReStartNotifiMessageWork(const ns::Ref<AppUpdateInfo>& item)
{
    sdk::StatusBarOverlay::sharedInstance().postImmediateMessage(ns::format(kReStartNoticeFormat, item->appName), kNoticeSeconds);
}

void AppInstallerDelegate::clickedButtonAtIndex(const ns::Ref<ui::AlertView>&, std::int64_t)
{
    // Any button counts as dismissing the alert.
    m_networkAlert.alertDismissed();
}

void AppInstallerDelegate::didSelectViewController(const ns::Ref<ui::TabBarController>& tabBarController, const ns::Ref<ui::ViewController>&)
{
    // The highlight follows the user's tab choice with an animation.
    moveHighlightTo(tabBarController->selectedIndex(), true);
}

std::optional<std::pair<std::int64_t, std::string>> AppInstallerDelegate::forumUserFromAnswer(const ns::Value& answer)
{
    // The answer must be text that does not start with "error", so "error: busy" gives nothing.
    if (!answer.isText() || answer.asText().starts_with("error"))
        return std::nullopt;
    // Split on spaces: "123 alice" gives (123, "alice"), pieces after the second are ignored, and
    // "123" alone gives nothing.
    const std::vector<std::string> pieces = ns::split(answer.asText(), " ");
    if (pieces.size() < 2)
        return std::nullopt;
    return std::make_pair(ns::integerValue(pieces[0]), pieces[1]);
}

void AppInstallerDelegate::observeValueForKeyPath(
    const std::string& keyPath, const ns::Ref<ns::Object>& object, const ns::Value& change, const std::string& context)
{
    // Observations registered with another context are ignored.
    if (context != kObservationContext)
        return;
    const ns::Value& value = change[ns::kKeyValueChangeNewKey];
    if (keyPath == UpdateSelf::kToUpdateKey) {
        // Removing the observer first means the check answers only once.
        if (auto checker = std::dynamic_pointer_cast<UpdateSelf>(object))
            checker->removeObserver(this, UpdateSelf::kToUpdateKey);
        if (object == m_updateSelf)
            m_updateSelf.reset();
        // Only AnswerNewer opens the install URL, which is built from the manifest address
        // setting.
        if (value.integerValue() == UpdateSelf::AnswerNewer) {
            const std::string manifest = device::Settings::shared().serviceAddress(UpdateSelf::kInstallManifestAddressKey);
            ui::Application::sharedApplication().openURL(ns::format(kInstallURLFormat, manifest));
        }
        return;
    }
    if (keyPath != ForumRequestHandler::kUserIDResultKey)
        return;
    // A usable answer stores the id and the name and saves them; an unusable one still ends the
    // lookup below.
    if (const auto user = forumUserFromAnswer(value)) {
        ConfigRestoreHelper& helper = ConfigRestoreHelper::sharedInstance();
        helper.setUserID(user->first);
        helper.setUserName(user->second);
        helper.save();
    }
    // Whatever the answer, the lookup stops being observed and loses its link to this delegate.
    if (auto lookup = std::dynamic_pointer_cast<ForumRequestHandler>(object)) {
        lookup->removeObserver(this, ForumRequestHandler::kUserIDResultKey);
        lookup->setOriginalDelegate(nullptr);
    }
    if (object == m_handler)
        m_handler.reset();
}
