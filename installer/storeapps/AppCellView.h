#pragma once
// The row of a store app list: the app's icon over a default picture, its rank and name, and a line with its
// version, size and download count ("版本 %@｜%@｜下载 %ld"; the size "0" reads "未知"). The row keeps the
// app's install state (InstallationManager::checkAppStateWithBID) current while it lives: after every update
// check ("AI_UpdateAppList_Finished") and whenever the engine reports on an item of the same bundle
// identifier ("Downloading_Info_Update"). An item without a download address whose required version is
// "9999" cannot be downloaded: state 5, without asking the manager.
//
// The row registers each notice once, however often it is reused; the notices may come on any thread and the
// row does its work on the main thread, holding itself weakly. The row draws no state button: a list that
// wants one sends its tap to onTapStateBtn. Main thread.

#include "uikit/TableViewCell.h"

#include <cstdint>
#include <string>

class AppUpdateInfo;
class CornerRadiusImageView;
class DownloadWebViewOpener;

namespace ns {
class Notification;
}

namespace ui {
class Label;
}

class AppCellView : public ui::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "AppCellView";
    static constexpr const char* kBackgroundImage = "download_cellbg.png";
    static constexpr const char* kDefaultLogoImage = "logo_default.png";
    static constexpr const char* kNameFormat = "%d. %@";
    static constexpr const char* kLineFormat = "版本 %@｜%@｜下载 %ld";
    static constexpr const char* kSizeUnknown = "未知";
    static constexpr const char* kUnavailableRequiredVersion = "9999";
    // The state the row gives an item that cannot be downloaded; the others are the manager's answers.
    static constexpr unsigned kStateUnavailable = 5;
    static constexpr double kRowHeight = 65;

    ~AppCellView() override;

    // Builds the row's views and observes the update checks.
    ns::Ref<ui::TableViewCell> initWithStyle(ui::TableViewCellStyle style, const std::string& reuseIdentifier) override;

    // Shows the item (kept) and takes its state; from the first call on, the row also hears the engine.
    void loadAppInfo(const ns::Ref<AppUpdateInfo>& item);
    // "Downloading_Info_Update": chooseState on the main thread for an item of the row's bundle identifier.
    void onChangeState(const ns::Notification& notification);
    // "AI_UpdateAppList_Finished": chooseState on the main thread.
    void onUpdateState(const ns::Notification& notification);
    // Asks the manager for the item's state again.
    void chooseState();
    // Empties the row for reuse: no icon, empty labels.
    void cleanCellData();
    // The state button's tap: for an app not installed or with an update, re-installs a local package, or
    // starts the download (fast server) or asks the delegate for the web-disk page.
    void onTapStateBtn();
    // Loads the item's icon when the row shows none.
    void startIconDownload();

    int index() const { return m_index; }
    void setIndex(int index) { m_index = index; }
    // Receives onShowDownloadWebView (not retained).
    ns::Ref<DownloadWebViewOpener> delegate() const { return m_delegate.lock(); }
    void setDelegate(const ns::Ref<DownloadWebViewOpener>& delegate) { m_delegate = delegate; }

    const ns::Ref<AppUpdateInfo>& appObject() const { return m_appObject; }
    unsigned appState() const { return m_appState; }
    std::int64_t currentState() const { return m_currentState; }
    const ns::Ref<CornerRadiusImageView>& appLogo() const { return m_appLogo; }
    const ns::Ref<ui::Label>& nameLbl() const { return m_nameLbl; }
    const ns::Ref<ui::Label>& descriptionLbl() const { return m_descriptionLbl; }
    const ns::Ref<ui::Label>& labelShareDate() const { return m_labelShareDate; }

    // The line of the item.
    static std::string descriptionText(const AppUpdateInfo& item);

private:
    // Runs chooseState on the main run loop, holding the row weakly.
    void chooseStateOnMain();

    ns::Ref<AppUpdateInfo> m_appObject;
    ns::Ref<CornerRadiusImageView> m_appLogo;
    ns::Ref<ui::Label> m_nameLbl;
    ns::Ref<ui::Label> m_labelShareDate;
    ns::Ref<ui::Label> m_descriptionLbl;
    unsigned m_appState = 0;
    int m_index = 0;
    ns::Weak<DownloadWebViewOpener> m_delegate;
    std::int64_t m_currentState = -1;
    bool m_observesDownloads = false;
};
