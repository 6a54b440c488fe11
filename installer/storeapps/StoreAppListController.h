#pragma once
// A store app list screen of the installer: a table of AppCellView rows filled from the store's ranked list
// (TopListRequestHandler) or its recommendations (RecommandRequestHandler), chosen by the initialiser's
// argument. A row's tap pushes the free-download screen (DownFreeViewController) of that app; the screen and
// the rows ask this list for the web-disk page downloader (onShowDownloadWebView), which it opens as the
// my-videos screen does (DownloadManagerWebDisk).
//
// The list sends one request when it is made; the indicator runs until its one result (an empty or failed
// reply leaves the list empty). When the screen goes first, it detaches itself from the request. Main thread.

#include "downloads/screens/CustomViewController.h"
#include "foundation/KeyValueObserver.h"
#include "installer/storeapps/DownloadWebViewOpener.h"
#include "uikit/TableViewDataSource.h"
#include "uikit/TableViewDelegate.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class AppUpdateInfo;
class CatalogueRequestHandler;
class DownloadManagerWebDisk;

namespace ns {
class Class;
}

namespace ui {
class ActivityIndicatorView;
class TableView;
}

class StoreAppListController : public CustomViewController,
                               public ui::TableViewDataSource,
                               public ui::TableViewDelegate,
                               public ns::KeyValueObserver,
                               public DownloadWebViewOpener {
public:
    enum class ListKind { TopList, Recommand };

    // The initialiser's argument: "toplist" or "recommand", optionally followed by ":" and the store category
    // in decimal (0 without).
    static constexpr const char* kTopListKind = "toplist";
    static constexpr const char* kRecommandKind = "recommand";
    static constexpr const char* kTopListTitle = "排行榜";
    static constexpr const char* kRecommandTitle = "推荐";
    static constexpr const char* kContext = "StoreAppListController";

    struct ListChoice {
        ListKind kind = ListKind::TopList;
        std::int64_t category = 0;
    };
    // The list an argument names; nothing for another kind or a category that is not a decimal number.
    static std::optional<ListChoice> listChoiceOf(const std::string& argument);

    // The class with its initialiser "initWithListKind:", for the installer's tab bar.
    static ns::Class& listClass();

    ~StoreAppListController() override;

    // The list the argument names, its request sent; null for an argument that names none.
    ns::Ref<StoreAppListController> initWithListKind(const std::string& argument);
    ns::Ref<StoreAppListController> initWithList(ListChoice choice);

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void reloadAllWhenEnterForeground() override;

    void observeValueForKeyPath(const std::string& keyPath, const ns::Ref<ns::Object>& object,
        const ns::Value& change, const std::string& context) override;
    // Stops the indicator and shows the records of the result (none for an empty result).
    void onGetList(const ns::Value& result);

    // Opens the web-disk page downloader for the item.
    void onShowDownloadWebView(const ns::Ref<AppUpdateInfo>& item) override;

    std::int64_t numberOfRowsInSection(const ns::Ref<ui::TableView>& tableView, std::int64_t section) override;
    ns::Ref<ui::TableViewCell> cellForRowAtIndexPath(const ns::Ref<ui::TableView>& tableView, const ui::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(const ns::Ref<ui::TableView>& tableView, const ui::IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(const ns::Ref<ui::TableView>& tableView, const ui::IndexPath& indexPath) override;

    ListChoice listChoice() const { return m_choice; }
    const std::vector<ns::Ref<AppUpdateInfo>>& apps() const { return m_apps; }
    const ns::Ref<ui::TableView>& appTable() const { return m_appTable; }
    const ns::Ref<ui::ActivityIndicatorView>& indicatorView() const { return m_indicatorView; }
    const ns::Ref<DownloadManagerWebDisk>& webDisk() const { return m_webDisk; }

private:
    void sendRequest();
    void detachRequest();
    const char* resultKey() const;

    ListChoice m_choice;
    std::vector<ns::Ref<AppUpdateInfo>> m_apps;
    ns::Ref<ui::TableView> m_appTable;
    ns::Ref<ui::ActivityIndicatorView> m_indicatorView;
    ns::Ref<DownloadManagerWebDisk> m_webDisk;
    // The request keeps itself alive while it runs; the screen does not hold it.
    ns::Weak<CatalogueRequestHandler> m_request;
};
