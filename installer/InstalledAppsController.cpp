/*
 * Sets up the installed-apps screen. Init puts the title on the navigation bar. loadView builds
 * the list and hands it this screen as its parent before the first fill. Each appearance reloads
 * the list.
 */
#include "installer/InstalledAppsController.h"

#include "core/BaseViewController.h"
#include "downloads/screens/InstalledTableView.h"
#include "foundation/Class.h"
#include "foundation/ThreadCheck.h"
#include "uikit/Font.h"
#include "uikit/Label.h"
#include "uikit/NavigationItem.h"

ns::Class& InstalledAppsController::screenClass()
{
    // The function-local static registers the name once, on the first call; later calls return the
    // same class.
    static ns::Class& screen = ns::Class::of<InstalledAppsController>().registerName("InstalledAppsController");
    return screen;
}

ns::Ref<ui::ViewController> InstalledAppsController::initWithNibName(const std::optional<std::string>& nibName,
    const ns::Ref<ns::Object>& bundle)
{
    ns::checkMainThread();
    // A failed base init stops here, before the navigation item is touched.
    if (!CustomViewController::initWithNibName(nibName, bundle))
        return nullptr;
    navigationItem()->setTitleView(BaseViewController::navigationTitleLabel(kTitle, ui::Font::fontWithName("Arial-BoldMT", 20)));
    setTitle(kTitle);
    return self<InstalledAppsController>();
}

void InstalledAppsController::loadView()
{
    ns::checkMainThread();
    CustomViewController::loadView();
    view()->setBackgroundColor(ui::Color::fromRGB255(239, 239, 239));
    m_installedTable = std::static_pointer_cast<InstalledTableView>(ns::alloc<InstalledTableView>()->initWithFrame(view()->bounds()));
    m_installedTable->autoresizingMask = ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight;
    // The static casts depend on the concrete types: the list is made as InstalledTableView, and
    // this screen derives from DownloadListParent.
    m_installedTable->setParentController(std::static_pointer_cast<DownloadListParent>(self<InstalledAppsController>()));
    view()->addSubview(m_installedTable);
    m_installedTable->getInstalledAppInfo();
}

void InstalledAppsController::viewWillAppear(bool animated)
{
    ns::checkMainThread();
    CustomViewController::viewWillAppear(animated);
    // Reloads on every appearance, so changes made while the screen was hidden show when it
    // returns.
    m_installedTable->reloadInstalled();
}
