/*
 * Creates the tablet web-disk screen for a record. Init returns null on a null record or a failed
 * base init. Otherwise the panel is built in a fixed 1024 x 768 frame, takes this controller as
 * its parent so its back button can pop it, and starts loading at once.
 */
#include "downloads/ui/DownloadWebController.h"

#include "downloads/ui/DownloadWebView.h"
#include "models/AppUpdateInfo.h"

ns::Ref<DownloadWebController> DownloadWebController::initWithObject(const ns::Ref<AppUpdateInfo>& record)
{
    if (!record || !init())
        return nullptr;
    m_loadWebView = ns::alloc<DownloadWebView>()->initWithFrame(ui::Rect(0, 0, 1024, 768), record);
    m_loadWebView->parentController = self<ui::ViewController>();
    view()->addSubview(m_loadWebView);
    m_loadWebView->loadRequest(record->downloadUrl);
    return self<DownloadWebController>();
}

bool DownloadWebController::shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation orientation)
{
    return orientation == ui::InterfaceOrientation::LandscapeRight || orientation == ui::InterfaceOrientation::LandscapeLeft;
}

std::uint32_t DownloadWebController::supportedInterfaceOrientations()
{
    return ui::InterfaceOrientationMask::Landscape;
}
