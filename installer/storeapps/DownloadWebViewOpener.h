#pragma once
// What the store rows and the free-download screen ask of their delegate for a download that comes from a
// web-disk page: open the web-disk page downloader for the record. A list screen that shows such rows answers
// it (StoreAppListController, through the my-videos screen's web-disk side). Main thread.

#include "foundation/Object.h"

class AppUpdateInfo;

class DownloadWebViewOpener {
public:
    virtual ~DownloadWebViewOpener() = default;
    virtual void onShowDownloadWebView(const ns::Ref<AppUpdateInfo>& item) = 0;
};
