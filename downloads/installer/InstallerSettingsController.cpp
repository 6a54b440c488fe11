#include "downloads/installer/InstallerSettingsController.h"

#include "downloads/installer/DownloadSettingView.h"
#include "downloads/installer/PopBackView.h"
#include "uikit/Device.h"
#include "uikit/Image.h"
#include "uikit/Screen.h"
#include "uikit/TabBarItem.h"
#include "uikit/TableView.h"
#include "uikit/View.h"

#include <cmath>

ns::Ref<InstallerSettingsController> InstallerSettingsController::initSettings()
{
    init();
    setTitle(kTitle);
    tabBarItem()->title = kTitle;
    return self<InstallerSettingsController>();
}

void InstallerSettingsController::loadView()
{
    const ui::Rect screen = ui::Screen::mainScreen().applicationFrame();
    auto view = ns::alloc<ui::View>()->initWithFrame(ui::Rect(0, 0, screen.width(), screen.height()));
    view->autoresizingMask = ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight;
    setView(view);

    view->setBackgroundColor(ui::Color::withPatternImage(ui::Image::imageNamed(kBackgroundPattern)));
    if (ui::Device::currentDevice().userInterfaceIdiom() != ui::UserInterfaceIdiom::Pad) {
        // The margin keeps the panel's close button, which stands out of its corner, on the screen.
        m_settingView = std::static_pointer_cast<DownloadSettingView>(
            ns::alloc<DownloadSettingView>()->initWithFrame(view->bounds().insetBy(kPhoneMargin, kPhoneMargin)));
        m_settingView->autoresizingMask = ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight;
        // The rows are taller than a phone's screen: there the list scrolls.
        m_settingView->contentTable()->scrollEnabled = true;
        view->addSubview(m_settingView);
        return;
    }
    // The title panel and the popover below it stand together in the middle of the screen.
    const double left = std::round((view->bounds().width() - kPanelWidth) / 2);
    const double top = std::round((view->bounds().height() - kTitlePanelHeight - kPanelHeight) / 2);
    m_titlePanel = std::static_pointer_cast<PopBackView>(
        ns::alloc<PopBackView>()->initWithFrame(ui::Rect(left, top, kPanelWidth, kTitlePanelHeight + kPanelHeight / 2)));
    m_titlePanel->setTitle(kTitle);
    view->addSubview(m_titlePanel);
    m_settingView = std::static_pointer_cast<DownloadSettingView>(
        ns::alloc<DownloadSettingView>()->initWithFrame(ui::Rect(left, top + kTitlePanelHeight, kPanelWidth, kPanelHeight)));
    view->addSubview(m_settingView);
}
