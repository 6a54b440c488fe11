/*
 * Builds the tablet "已安装" screen. init only sets the title. loadView makes a grey full-screen view
 * holding the installed-app list, inset by fixed margins, and both stretch with the screen. Each
 * viewWillAppear reloads the list from the manager, so installs and removals made while the screen
 * was away appear on return.
 */
#include "installer/storeapps/AppInstalledViewController.h"

#include "foundation/ThreadCheck.h"
#include "installer/storeapps/AppInstalledTableView.h"
#include "installer/tablet/TabletTableLook.h"
#include "uikit/Screen.h"

namespace {

// The margins of the manager view's tables.
constexpr double kSideMargin = 24;
constexpr double kTopMargin = 30;
constexpr double kBottomMargin = 26;

} // namespace

ns::Ref<AppInstalledViewController> AppInstalledViewController::init()
{
    ns::checkMainThread();
    if (!initWithNibName(std::nullopt, nullptr))
        return nullptr;
    setTitle(kTitle);
    return self<AppInstalledViewController>();
}

void AppInstalledViewController::loadView()
{
    ns::checkMainThread();
    auto view = ns::alloc<ui::View>()->initWithFrame(ui::Screen::mainScreen().applicationFrame());
    view->autoresizingMask = ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight;
    view->setBackgroundColor(ui::Color::fromRGB255(243, 243, 243));
    const ui::Rect bounds = view->bounds();
    // The list is inset by the margins: in a 768 by 1004 view it sits at (24, 30) and is 720 by
    // 948.
    m_installedTable = std::static_pointer_cast<AppInstalledTableView>(ns::alloc<AppInstalledTableView>()->initWithFrame(
        ui::Rect(kSideMargin, kTopMargin, bounds.width() - 2 * kSideMargin, bounds.height() - kTopMargin - kBottomMargin)));
    m_installedTable->autoresizingMask = ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight;
    // The shared tablet look is applied before the list joins the view.
    tablet_table::applyLook(*m_installedTable);
    view->addSubview(m_installedTable);
    setView(view);
}

void AppInstalledViewController::viewWillAppear(bool animated)
{
    ns::checkMainThread();
    CustomViewController::viewWillAppear(animated);
    // Reloads directly, because viewWillAppear already runs on the main thread.
    m_installedTable->refreshTable();
}
