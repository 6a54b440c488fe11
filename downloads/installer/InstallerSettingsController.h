#pragma once
// The installer's settings screen, a tab of its own: on a phone the settings panel (DownloadSettingView)
// fills the screen below the navigation bar, with a small margin, and its list scrolls; on a tablet the panel is a 540 x 620 popover centred on the
// screen, under a green title panel (PopBackView) with the title "设置". Main thread.

#include "uikit/ViewController.h"

class DownloadSettingView;
class PopBackView;

class InstallerSettingsController : public ui::ViewController {
public:
    static constexpr const char* kTitle = "设置";
    static constexpr double kPanelWidth = 540;
    static constexpr double kPanelHeight = 620;
    static constexpr double kTitlePanelHeight = 44;
    static constexpr double kPhoneMargin = 12;
    static constexpr const char* kBackgroundPattern = "layer_bg.png";

    // Titles the screen and its tab.
    ns::Ref<InstallerSettingsController> initSettings();

    void loadView() override;

    const ns::Ref<DownloadSettingView>& settingView() const { return m_settingView; }
    // The title panel over the popover; null on a phone.
    const ns::Ref<PopBackView>& titlePanel() const { return m_titlePanel; }

private:
    ns::Ref<DownloadSettingView> m_settingView;
    ns::Ref<PopBackView> m_titlePanel;
};
