#pragma once
// The application delegate of the installer product (started with --delegate AppInstallerDelegate). At
// launch it opens the download database and loads the download engine, starts the installation manager's
// scan, shows the installer's tabs (InstallerTabs) in its window, checks whether a newer installer is
// offered (UpdateSelf) and, while no forum user is stored, asks the forum service for the device's user.
// While it runs it keeps the screen awake while anything downloads or installs, imports the packages
// found in Documents 2 s after each activation, shows the number of available updates as the manager
// tab's badge (on a phone) and as the application icon's badge when the application leaves, warns
// once per loss when the network goes away (NetworkAlertState), and tells on the status bar when a download
// or a re-installation starts.
//
// A newer installer is offered by opening its "itms-services" install address through the application's
// open-URL, which installs nothing by itself. On a tablet there is no tab highlight, no bar decoration, no
// badge handler, and an import does not switch tabs.
//
// Main thread; the notices it hears from other threads hop to the main thread without waiting.

#include "foundation/KeyValueObserver.h"
#include "foundation/Object.h"
#include "shell/NetworkAlertState.h"
#include "uikit/AlertView.h"
#include "uikit/ApplicationDelegate.h"
#include "uikit/TabBarController.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

class AppServices;
class AppUpdateInfo;
class ForumRequestHandler;
class UpdateSelf;

namespace ns {
class Notification;
}
namespace ui {
class ImageView;
}

class AppInstallerDelegate : public ns::Object, public ui::ApplicationDelegate, public ui::TabBarControllerDelegate,
                             public ui::AlertViewDelegate, public ns::KeyValueObserver {
public:
    static constexpr const char* kObservationContext = "AppInstallerDelegate";
    static constexpr const char* kNetworkAlertMessage = "网络连接异常！\n请检查您的网络设置。";
    static constexpr const char* kNetworkAlertButton = "确定";
    static constexpr const char* kInstallURLFormat = "itms-services://?action=download-manifest&url=%@";
    static constexpr const char* kHighlightImage = "tabItem_light.png";
    static constexpr const char* kTabBarImage = "toolBar_bg.png";
    static constexpr const char* kWindowPattern = "layer_bg.png";
    static constexpr double kHighlightWidth = 64;
    static constexpr double kHighlightHeight = 50;
    static constexpr double kHighlightSeconds = 0.5;
    static constexpr double kImportDelaySeconds = 2.0;
    static constexpr double kCacheClearingDelaySeconds = 30.0;
    static constexpr std::size_t kTabCount = 5;
    // The notices of an item shown on the status bar: a download started, of one item or of several
    // ("共有%ld款软件" stands for the item then), and an installation started again.
    static constexpr const char* kStartNoticeFormat = "%@ 开始下载";
    static constexpr const char* kReStartNoticeFormat = "%@ 开始重新安装";
    static constexpr const char* kItemCountFormat = "共有%ld款软件";
    static constexpr double kNoticeSeconds = 2.0;

    AppInstallerDelegate();
    ~AppInstallerDelegate() override;

    // The running application's delegate when it is the installer's; null otherwise.
    static ns::Ref<AppInstallerDelegate> sharedAppDelegate();

    // The steps' carrier shared with the video application's delegate (tests hand in one that records).
    void setServices(const ns::Ref<AppServices>& services) { m_services = services; }

    // --- Application life cycle ---
    bool didFinishLaunchingWithOptions(ui::Application& application, const ns::Dictionary& options) override;
    void didBecomeActive(ui::Application& application) override;
    // Posts "AI_Start_ScannAppVersion", which rescans the installed applications (and waits for it).
    void willEnterForeground(ui::Application& application) override;
    void didEnterBackground(ui::Application& application) override { applicationWillLeave(application); }
    void willTerminate(ui::Application& application) override { applicationWillLeave(application); }
    // Answers YES and keeps nothing of the URL.
    bool handleOpenURL(ui::Application&, const std::string&) override { return true; }
    ns::Ref<ui::Window> window() override { return m_window; }

    // --- Handlers ---
    // Keeps the screen awake exactly while the engine has an item downloading or waiting, or one installing.
    void decideWhetherLockScreen();
    // The update count as the manager tab's badge: "%ld" from 1 up, no badge at 0.
    void showAppUpdateInfo();
    // Imports the packages in Documents; on a phone the manager tab comes to the front once packages are
    // handed over to the engine (packages that wait for their store id leave the tab alone).
    void importIPA();
    void onNetworkStateNotify();
    // The network alert was answered: the next one is allowed.
    void clickedButtonAtIndex(const ns::Ref<ui::AlertView>& alertView, std::int64_t buttonIndex) override;
    // A download start ("AppFile_Start_Download" with an item, "UpdateAll_Start_Download" with a list) and a
    // re-installation ("App_ReInstalled_Start"): any thread; other objects are ignored. The item's notice is
    // shown on the main thread (the Work members), so that a screen that closes after starting a download
    // does not leave the user without a word.
    void showStartNotifiMessage(const ns::Notification& notification);
    void showReStartNotifiMessage(const ns::Notification& notification);
    void showStartNotifiMessageWork(const ns::Ref<AppUpdateInfo>& item);
    void showReStartNotifiMessageWork(const ns::Ref<AppUpdateInfo>& item);
    // Moves the tab highlight under the chosen tab (indexes 0 to 4).
    void didSelectViewController(const ns::Ref<ui::TabBarController>& tabBarController, const ns::Ref<ui::ViewController>& viewController) override;
    // "toUpdate" of the self-update check and "userIDResult" of the forum lookup.
    void observeValueForKeyPath(const std::string& keyPath, const ns::Ref<ns::Object>& object, const ns::Value& change,
        const std::string& context) override;

    // The forum user of an answer "<id> <name>": nothing for a missing answer, one that begins with "error"
    // or one of fewer than two pieces (pure).
    static std::optional<std::pair<std::int64_t, std::string>> forumUserFromAnswer(const ns::Value& answer);

    // --- State, for the console and tests ---
    const ns::Ref<ui::TabBarController>& tabController() const { return m_tabController; }
    const ns::Ref<ui::ImageView>& lightImagView() const { return m_lightImagView; }
    const NetworkAlertState& networkAlert() const { return m_networkAlert; }
    bool alreadyBecomeActive() const { return m_alreadyBecomeActive; }
    const ns::Ref<ForumRequestHandler>& handler() const { return m_handler; }
    // The self-update check until it answered.
    const ns::Ref<UpdateSelf>& selfUpdateCheck() const { return m_updateSelf; }

private:
    bool isPhone() const;
    // Steps 7 to 9 of the launch: the window, the tabs and, on a phone, their decoration and badge.
    void showWindow(ui::Application& application);
    void decorateTabBar();
    void moveHighlightTo(std::size_t index, bool animated);
    void startSelfUpdateCheck();
    void askForumUserID();
    void observeItemNotices();
    // Hands the item to the member on the main thread without waiting.
    void showOnMainThread(void (AppInstallerDelegate::*work)(const ns::Ref<AppUpdateInfo>&), const ns::Ref<AppUpdateInfo>& item);
    void applicationWillLeave(ui::Application& application);

    ns::Ref<AppServices> m_services;
    ns::Ref<ui::Window> m_window;
    ns::Ref<ui::TabBarController> m_tabController;
    ns::Ref<ui::ImageView> m_lightImagView;
    ns::Ref<ForumRequestHandler> m_handler;
    ns::Ref<UpdateSelf> m_updateSelf;
    NetworkAlertState m_networkAlert;
    bool m_alreadyBecomeActive = false;
    bool m_observesNetwork = false;
};
