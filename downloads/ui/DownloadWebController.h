#pragma once
// The tablet screen of the web-disk page: a landscape-only screen that hosts a DownloadWebView (1024 x 768)
// for one record, shows itself as the panel's parent, and loads the record's web-disk page (its downloadUrl)
// at once. Main thread only.

#include "core/CoreRootViewController.h"

#include <cstdint>

class AppUpdateInfo;
class DownloadWebView;

class DownloadWebController : public CoreRootViewController {
public:
    ns::Ref<DownloadWebController> initWithObject(const ns::Ref<AppUpdateInfo>& record);

    const ns::Ref<DownloadWebView>& loadWebView() const { return m_loadWebView; }

    // Only the two landscape orientations.
    bool shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation orientation) override;
    std::uint32_t supportedInterfaceOrientations() override;

private:
    ns::Ref<DownloadWebView> m_loadWebView;
};
