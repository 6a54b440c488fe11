/*
 * Builds the frame shared by the launcher screens. initLauncherScreen sets up the controller,
 * title and back button. loadView creates the grid, restores its saved pages or falls back to
 * defaultPages, and installs the edit button. The grid's editing callbacks then swap that button
 * between the "EditEx" and "DoneEx" captions, wired to the grid's begin and end editing.
 * launcherView lives from loadView to viewDidUnload, and installEditButton does nothing without
 * it.
 */
#include "appdeals/screens/LauncherScreenController.h"

#include "appdeals/screens/AppDealsNavigation.h"
#include "core/UIBarButtonItemCustomImage.h"
#include "foundation/Bundle.h"
#include "foundation/ThreadCheck.h"
#include "uikit/BarButtonItem.h"
#include "uikit/Color.h"
#include "uikit/NavigationController.h"
#include "uikit/NavigationItem.h"

ns::Ref<LauncherScreenController> LauncherScreenController::initLauncherScreen(const std::string& titleKey,
    std::string persistenceKey)
{
    if (!fw::ViewController::initWithNibName(std::nullopt, nullptr))
        return nullptr;
    // Stored here because loadView later hands it to the grid as its persistence key.
    m_persistenceKey = std::move(persistenceKey);
    setTitleEx(caption(titleKey));
    AppDealsNavigation::installBackButton(*this, ui::Action(self<LauncherScreenController>(), &LauncherScreenController::reply));
    return self<LauncherScreenController>();
}

std::string LauncherScreenController::caption(const std::string& key)
{
    return ns::Bundle::mainBundle().localizedStringForKey(key);
}

std::string LauncherScreenController::idOfItemURL(const std::string& itemURL)
{
    const auto underscore = itemURL.rfind('_');
    return underscore == std::string::npos ? itemURL : itemURL.substr(underscore + 1);
}

void LauncherScreenController::setTitleEx(const std::string& text)
{
    AppDealsNavigation::setTitleEx(*this, text);
}

void LauncherScreenController::reply()
{
    // Without a navigation controller the back button does nothing.
    if (auto navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}

std::vector<fw::LauncherView::Page> LauncherScreenController::defaultPages() const
{
    return {};
}

void LauncherScreenController::loadView()
{
    ns::checkMainThread();
    fw::ViewController::loadView();
    // The tab bar controller lays the screen out above the tab bar, so the grid fills the whole view and
    // follows its size: keeping the tab bar's height free as well would leave an empty band under the grid.
    launcherView = std::static_pointer_cast<fw::LauncherView>(ns::alloc<fw::LauncherView>()->initWithFrame(view()->bounds()));
    launcherView->autoresizingMask = ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight;
    launcherView->setBackgroundColor(ui::Color::fromRGB255(239, 239, 239));
    launcherView->setDelegate(std::static_pointer_cast<fw::LauncherViewDelegate>(self<LauncherScreenController>()));
    launcherView->setColumnCount(kColumnCount);
    launcherView->setEditable(true);
    launcherView->persistenceMode = fw::LauncherPersistenceMode::All;
    launcherView->persistenceKey = m_persistenceKey;
    // Default pages are used only when restoring fails and the screen supplies at least one page.
    if (!launcherView->restoreLauncherItems()) {
        if (auto pages = defaultPages(); !pages.empty())
            launcherView->setPages(pages);
    }
    view()->addSubview(launcherView);
    // Installed after the grid exists, since installEditButton returns early without it.
    installEditButton("EditEx", &fw::LauncherView::beginEditing);
}

void LauncherScreenController::viewDidUnload()
{
    fw::ViewController::viewDidUnload();
    launcherView = nullptr;
}

void LauncherScreenController::launcherViewDidBeginEditing(const ns::Ref<fw::LauncherView>&)
{
    installEditButton("DoneEx", &fw::LauncherView::endEditing);
}

void LauncherScreenController::launcherViewDidEndEditing(const ns::Ref<fw::LauncherView>&)
{
    installEditButton("EditEx", &fw::LauncherView::beginEditing);
}

void LauncherScreenController::installEditButton(const char* titleKey, void (fw::LauncherView::*action)())
{
    if (!launcherView)
        return;
    // Each call builds a new bar button aimed at the grid's member function and replaces the right
    // bar button.
    auto item = UIBarButtonItemCustomImage::initWithTitleEx(ns::alloc<ui::BarButtonItem>(), caption(titleKey),
        UIBarButtonItemCustomImage::kStyleText, ui::Action(launcherView, action));
    item->width = kBarButtonWidth;
    navigationItem()->setRightBarButtonItem(item);
}
