#pragma once
// The device picker of wireless sharing: an alert titled "选择设备" with the one button "取消", holding a
// list of the installer services that a browser finds on the local network ("_x-AppInstaller._tcp." in
// "local."). The browser searches from creation until the picker goes or the search is refused (the picker
// then stops it). A found service is not added to the list, so the list only shows what `services` is given,
// and on the simulated phone's network, which offers no service, it stays empty: "取消" closes the picker.
// A removed service leaves the list.
//
// A row reads the service name as "<device name>|<anything>|<model>": the device name with "iPhone.png" for
// the models "iPhone" and "iPod touch", "iPad.png" for any other; a name of fewer than three parts shows an
// empty row. Choosing a row hands its service to the caller (didSelectNSNetService), then, whatever the row,
// closes the picker as "取消" does (animated).
//
// The picker keeps its caller, its services and its browser, and is its list's and its browser's delegate.
// It lives while it is shown. Main thread only.

#include "system/NetServiceBrowser.h"
#include "uikit/AlertView.h"
#include "uikit/TableViewDataSource.h"
#include "uikit/TableViewDelegate.h"

#include <string>
#include <utility>
#include <vector>

class AlertTableViewDelegate;

namespace sys {
class NetService;
}
namespace ui {
class TableView;
}

class AlertTableView : public ui::AlertView, public ui::TableViewDataSource, public ui::TableViewDelegate,
                       public sys::NetServiceBrowserDelegate {
public:
    using ServiceList = std::vector<ns::Ref<sys::NetService>>;

    static constexpr const char* kTitle = "选择设备";
    static constexpr const char* kCancelTitle = "取消";
    static constexpr const char* kServiceType = "_x-AppInstaller._tcp.";
    static constexpr const char* kServiceDomain = "local.";
    static constexpr const char* kCellIdentifier = "ABC";
    static constexpr const char* kPhoneImage = "iPhone.png";
    static constexpr const char* kTabletImage = "iPad.png";

    // Builds the alert and its list and starts the search; show() shows it.
    ns::Ref<AlertTableView> initWithCaller(const ns::Ref<AlertTableViewDelegate>& caller);

    const ns::Ref<ui::TableView>& myTableView() const { return m_myTableView; }
    const ns::Ref<AlertTableViewDelegate>& caller() const { return m_caller; }
    const ns::Ref<sys::NetServiceBrowser>& browser() const { return m_browser; }
    const ServiceList& services() const { return m_services; }
    // The rows; the list shows them at its next reload.
    void setServices(ServiceList services) { m_services = std::move(services); }

    // The list: one row per service.
    std::int64_t numberOfRowsInSection(const ns::Ref<ui::TableView>& tableView, std::int64_t section) override;
    ns::Ref<ui::TableViewCell> cellForRowAtIndexPath(const ns::Ref<ui::TableView>& tableView, const ui::IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(const ns::Ref<ui::TableView>& tableView, const ui::IndexPath& indexPath) override;

    // The browser's reports.
    void didRemoveService(const ns::Ref<sys::NetServiceBrowser>& browser, const ns::Ref<sys::NetService>& service, bool moreComing) override;
    void didNotSearch(const ns::Ref<sys::NetServiceBrowser>& browser, const ns::Dictionary& errorDict) override;

private:
    ns::Ref<ui::TableView> m_myTableView;
    ns::Ref<AlertTableViewDelegate> m_caller;
    ServiceList m_services;
    ns::Ref<sys::NetServiceBrowser> m_browser;
};
