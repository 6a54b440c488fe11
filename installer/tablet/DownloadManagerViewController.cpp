/*
 * Builds the tablet package-management screen. init gives it its title, and loadView makes the
 * manager view over the main screen's application frame and hands it this controller as parent.
 * Each appearance asks that view to reload both of its lists. The view is reached only through
 * managerView, so a reload before the view is loaded does nothing.
 */
#include "installer/tablet/DownloadManagerViewController.h"

#include "foundation/Class.h"
#include "foundation/ThreadCheck.h"
#include "installer/tablet/DownloadManagerView.h"
#include "uikit/Screen.h"

ns::Class& DownloadManagerViewController::controllerClass()
{
    // A function-local static, so the name is registered on the first call only, and later calls
    // return the same class.
    static ns::Class& described = ns::Class::of<DownloadManagerViewController>().registerName("DownloadManagerViewController");
    return described;
}

ns::Ref<DownloadManagerViewController> DownloadManagerViewController::init()
{
    ns::checkMainThread();
    if (!initWithNibName(std::nullopt, nullptr))
        return nullptr;
    setTitle(kTitle);
    return self<DownloadManagerViewController>();
}

void DownloadManagerViewController::loadView()
{
    ns::checkMainThread();
    auto view = ns::alloc<DownloadManagerView>()->initWithFrame(ui::Screen::mainScreen().applicationFrame());
    view->autoresizingMask = ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight;
    // The cast is needed because initWithFrame answers a plain view.
    std::static_pointer_cast<DownloadManagerView>(view)->setParent(self<DownloadManagerViewController>());
    setView(view);
}

void DownloadManagerViewController::viewWillAppear(bool animated)
{
    ns::checkMainThread();
    CustomViewController::viewWillAppear(animated);
    // This runs after the base class's own appearance work.
    reloadAllWhenEnterForeground();
}

void DownloadManagerViewController::reloadAllWhenEnterForeground()
{
    if (auto view = managerView())
        view->reloadAllWhenEnterForeground();
}

ns::Ref<DownloadManagerView> DownloadManagerViewController::managerView()
{
    // dynamic_pointer_cast yields null if the loaded view is not a DownloadManagerView.
    return isViewLoaded() ? std::dynamic_pointer_cast<DownloadManagerView>(view()) : nullptr;
}
