#include "installer/InstallerSettingsController.h"

#include "core/BaseViewController.h"
#include "foundation/ThreadCheck.h"
#include "installer/DownloadSettingView.h"
#include "uikit/Device.h"
#include "uikit/Font.h"
#include "uikit/Image.h"
#include "uikit/Label.h"
#include "uikit/NavigationItem.h"
#include "uikit/Screen.h"
#include "uikit/TabBarItem.h"
#include "uikit/View.h"

#include <cmath>

ns::Ref<InstallerSettingsController> InstallerSettingsController::initSettings()
{
    ns::checkMainThread();
    init();
    // White on the red bar, as every other screen's title.
    navigationItem()->setTitleView(BaseViewController::navigationTitleLabel(kTitle, ui::Font::fontWithName("Arial-BoldMT", 20)));
    setTitle(kTitle);
    tabBarItem()->title = kTitle;
    return self<InstallerSettingsController>();
}

void InstallerSettingsController::loadView()
{
    ns::checkMainThread();
    const ui::Rect screen = ui::Screen::mainScreen().applicationFrame();
    auto view = ns::alloc<ui::View>()->initWithFrame(ui::Rect(0, 0, screen.width(), screen.height()));
    view->autoresizingMask = ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight;
    setView(view);
    view->setBackgroundColor(ui::Color::withPatternImage(ui::Image::imageNamed(kBackgroundPattern)));

    // The view is made before the bars take their share of the screen; the panel follows its size.
    const ui::Rect room = view->bounds();
    if (ui::Device::currentDevice().userInterfaceIdiom() != ui::UserInterfaceIdiom::Pad) {
        // The margin keeps the panel's close button, which stands out of its corner, on the screen.
        m_settingView = std::static_pointer_cast<DownloadSettingView>(
            ns::alloc<DownloadSettingView>()->initWithFrame(room.insetBy(kPhoneMargin, kPhoneMargin)));
        m_settingView->autoresizingMask = ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight;
        // The rows are taller than a phone's screen: there the list scrolls.
        m_settingView->scrollListAboveFooter();
    } else {
        const double left = std::round((room.width() - kPanelWidth) / 2);
        const double top = std::round((room.height() - kPanelHeight) / 2);
        m_settingView = std::static_pointer_cast<DownloadSettingView>(
            ns::alloc<DownloadSettingView>()->initWithFrame(ui::Rect(left, top, kPanelWidth, kPanelHeight)));
        m_settingView->autoresizingMask = ui::Autoresizing::FlexibleLeftMargin | ui::Autoresizing::FlexibleRightMargin
            | ui::Autoresizing::FlexibleTopMargin | ui::Autoresizing::FlexibleBottomMargin;
    }
    view->addSubview(m_settingView);
}
