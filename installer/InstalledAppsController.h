#pragma once
// The installer's phone screen "已安装": the installed-apps list (InstalledTableView) over the whole view,
// with its headers, its sheets and its confirmations. The screen is the list's parent: its pane is always
// the one that shows headers (tableFlag 2), and the list's sheets open in its window. It has no bar item
// that follows the list. The list reloads from the installation manager at each appearance and on the
// manager's notices.
//
// Made with init() (or by class, ns::Class, as the navigator makes screens). Main thread only.

#include "downloads/screens/CustomViewController.h"
#include "downloads/screens/DownloadListParent.h"

#include <optional>
#include <string>

class InstalledTableView;
namespace ns {
class Class;
}

class InstalledAppsController : public CustomViewController, public DownloadListParent {
public:
    static constexpr const char* kTitle = "已安装";

    // The class by which the screen is made at run time.
    static ns::Class& screenClass();

    ns::Ref<ui::ViewController> initWithNibName(const std::optional<std::string>& nibName, const ns::Ref<ns::Object>& bundle) override;
    // Builds the list in the view; it may edit its rows from the start.
    void loadView() override;
    void viewWillAppear(bool animated) override;

    // DownloadListParent.
    void switchBarButton() override {}
    std::int64_t tableFlag() const override { return kPlaylistPane; }
    ui::ViewController& parentViewController() override { return *this; }

    // The list; from loadView on.
    const ns::Ref<InstalledTableView>& installedTable() const { return m_installedTable; }

private:
    ns::Ref<InstalledTableView> m_installedTable;
};
