#pragma once
// The installer's tablet screen "软件管理": a download screen whose view is the manager view
// (DownloadManagerView) across the whole landscape screen, the download queue beside the loaded packages.
// Each appearance and each return to the foreground reloads both lists. Main thread only.

#include "downloads/screens/CustomViewController.h"

namespace ns {
class Class;
}

class DownloadManagerView;

class DownloadManagerViewController : public CustomViewController {
public:
    static constexpr const char* kTitle = "软件管理";

    // The class, findable by its name "DownloadManagerViewController", for those that make screens by class.
    static ns::Class& controllerClass();

    // The screen titled "软件管理"; its view is made on first use.
    ns::Ref<DownloadManagerViewController> init();

    // The manager view over the screen's application frame.
    void loadView() override;
    void viewWillAppear(bool animated) override;
    void reloadAllWhenEnterForeground() override;

    // The view, once loaded; null before.
    ns::Ref<DownloadManagerView> managerView();
};
