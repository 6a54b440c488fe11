#pragma once
// The installer's tablet screen "已安装": the list of installed apps without an update (AppInstalledTableView)
// on the manager's grey ground, framed as the manager's tables are. Each appearance reloads the list from
// the installation manager. Main thread only.

#include "downloads/screens/CustomViewController.h"

class AppInstalledTableView;

class AppInstalledViewController : public CustomViewController {
public:
    static constexpr const char* kTitle = "已安装";

    // The screen titled "已安装"; its view is made on first use.
    ns::Ref<AppInstalledViewController> init();

    void loadView() override;
    void viewWillAppear(bool animated) override;

    // The list; from loadView on.
    const ns::Ref<AppInstalledTableView>& installedTable() const { return m_installedTable; }

private:
    ns::Ref<AppInstalledTableView> m_installedTable;
};
