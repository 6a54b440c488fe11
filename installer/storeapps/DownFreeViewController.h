#pragma once
// The free-download screen of one store app: it asks the app-store service for every version and download
// variant of the app (the all-versions reading of the update call), shows them grouped by version with the
// system version each requires, and starts the chosen download:
// - a row of the store's fast server ("高速下载") posts "AppFile_Start_Download" to the download engine;
// - a web-disk row asks the delegate (DownloadWebViewOpener) to open the web-disk page downloader;
// - either kind, when the same version already lies in the engine's local list as a package, installs it
//   again instead (StoreDownloadStart.h).
// A row whose required system version is newer than the device's has its button disabled. After a download
// or re-install the screen closes with the closing transition (code 103), then pops.
//
// The screen sends one request when it is made and takes its one result; the indicator runs until then (an
// empty or failed reply stops it and leaves the table empty). When the screen goes before the result, it
// detaches itself from the request, so nothing reaches it. Main thread.

#include "downloads/screens/CustomViewController.h"
#include "foundation/KeyValueObserver.h"
#include "installer/storeapps/DownFreeVersions.h"
#include "uikit/TableViewDataSource.h"
#include "uikit/TableViewDelegate.h"

#include <cstdint>
#include <string>
#include <vector>

class AppUpdateInfo;
class DownloadWebViewOpener;
class UpdateInfoRequestHandler;

namespace ui {
class ActivityIndicatorView;
class TableView;
}

class DownFreeViewController : public CustomViewController,
                               public ui::TableViewDataSource,
                               public ui::TableViewDelegate,
                               public ns::KeyValueObserver {
public:
    static constexpr const char* kContext = "DownFreeViewController";
    static constexpr const char* kTitleFormat = "您的系统版本是%@, 请选择安装适合版本";
    static constexpr const char* kBackButtonImage = "navBackBtn_bg.png";
    static constexpr const char* kBackgroundImage = "layer_bg.png";
    static constexpr const char* kFolderImage = "folder_iphone.png";
    static constexpr const char* kFastServerButtonImage = "downbuttoncdn_iphone.png";
    static constexpr const char* kWebDiskButtonImage = "downbuttonweb_iphone.png";
    static constexpr double kRowHeight = 48;
    static constexpr double kHeaderHeight = 48;

    ~DownFreeViewController() override;

    // Builds the screen for the app's detail record (an AppUpdateInfo or an AppDetailInfo) and sends the
    // request for its versions; null without a record.
    ns::Ref<DownFreeViewController> initWithAppDetailInfo(const ns::Ref<AppUpdateInfo>& detail);

    // Receives onShowDownloadWebView (not retained).
    ns::Ref<DownloadWebViewOpener> delegate() const { return m_delegate.lock(); }
    void setDelegate(const ns::Ref<DownloadWebViewOpener>& delegate) { m_delegate = delegate; }

    void observeValueForKeyPath(const std::string& keyPath, const ns::Ref<ns::Object>& object,
        const ns::Value& change, const std::string& context) override;
    // Stops the indicator and fills the table from the records (nothing for a missing or empty list).
    void onGetDownloadInfo(const ns::Value& list);
    // The buttons of the rows: the fast server's, and the web-disk page's.
    void downloadTaped(const ns::Ref<ns::Object>& sender);
    void downloadFromWebTaped(const ns::Ref<ns::Object>& sender);
    // The closing transition; when it stops, the screen pops.
    void downloadAnimation();
    void animationDidStop(const std::string& animationID, bool finished, const ns::Ref<ns::Object>& context);
    // The version comparison of the system (-1, 0, 1).
    static int compareVersions(const std::string& a, const std::string& b);

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void reloadAllWhenEnterForeground() override;
    void onTapBackButton(const ns::Ref<ns::Object>& sender);

    // The table.
    std::int64_t numberOfSectionsInTableView(const ns::Ref<ui::TableView>& tableView) override;
    std::int64_t numberOfRowsInSection(const ns::Ref<ui::TableView>& tableView, std::int64_t section) override;
    ns::Ref<ui::TableViewCell> cellForRowAtIndexPath(const ns::Ref<ui::TableView>& tableView, const ui::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(const ns::Ref<ui::TableView>& tableView, const ui::IndexPath& indexPath) override;
    ns::Ref<ui::View> viewForHeaderInSection(const ns::Ref<ui::TableView>& tableView, std::int64_t section) override;

    const ns::Ref<ui::TableView>& downFreeView() const { return m_downFreeView; }
    const ns::Ref<ui::ActivityIndicatorView>& indicatorView() const { return m_indicatorView; }
    // The sections: section number -> its records.
    const std::vector<DownFreeVersions::Records>& updateInfoDic() const { return m_updateInfoDic; }
    std::int64_t tracCategoryMark() const { return m_tracCategoryMark; }
    // The request while the screen waits for it; null once its result has come.
    ns::Ref<UpdateInfoRequestHandler> upVerInfoHandler() const { return m_upVerInfoHandler.lock(); }

private:
    void buildNavigationItem();
    void sendRequest(const AppUpdateInfo& detail);
    // Stops observing the request and clears its waiting object.
    void detachRequest();
    // The row's record; null outside the sections.
    ns::Ref<AppUpdateInfo> recordAt(const ui::IndexPath& indexPath) const;

    ns::Ref<ui::TableView> m_downFreeView;
    ns::Ref<ui::ActivityIndicatorView> m_indicatorView;
    ns::Weak<DownloadWebViewOpener> m_delegate;
    std::vector<DownFreeVersions::Records> m_updateInfoDic;
    std::int64_t m_tracCategoryMark = 0;
    // The request keeps itself alive while it runs; the screen does not hold it.
    ns::Weak<UpdateInfoRequestHandler> m_upVerInfoHandler;
};
