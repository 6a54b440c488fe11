#pragma once
// The installer's settings screen, a tab of its own: on a phone the settings panel (DownloadSettingView)
// fills the room between the navigation bar and the tab bar, with a small margin, and its list scrolls; on
// a tablet the panel is a 540 x 620 popover centred in that room, whole with its own title "设置". Main thread.

#include "uikit/ViewController.h"

class DownloadSettingView;

class InstallerSettingsController : public ui::ViewController {
public:
    static constexpr const char* kTitle = "设置";
    static constexpr double kPanelWidth = 540;
    static constexpr double kPanelHeight = 620;
    static constexpr double kPhoneMargin = 12;
    static constexpr const char* kBackgroundPattern = "layer_bg.png";

    // Titles the screen and its tab.
    ns::Ref<InstallerSettingsController> initSettings();

    void loadView() override;

    const ns::Ref<DownloadSettingView>& settingView() const { return m_settingView; }

private:
    ns::Ref<DownloadSettingView> m_settingView;
};
