/*
 * Registers a handler with OfflineCacheRequest that posts each requested record on the download
 * bus as notice::kStartDownload.
 */
#include "downloads/OfflineCacheRegistration.h"

#include "catalogue/OfflineCacheRequest.h"
#include "foundation/NoticeName.h"
#include "models/AppUpdateInfo.h"
#include "models/Notices.h"

void registerOfflineCache()
{
    OfflineCacheRequest::registerHandler([](const ns::Ref<AppUpdateInfo>& record) { ns::postNotice(notice::kStartDownload, record); });
}
