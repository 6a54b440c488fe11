/*
 * Checks, for a store download button, whether to install an already held package again instead of
 * downloading; the engine's installing list keeps the notice from being posted twice for one item.
 */
#include "installer/storeapps/StoreDownloadStart.h"

#include "downloads/DownloadManager.h"
#include "models/AppUpdateInfo.h"
#include "models/Notices.h"

LocalPackageOutcome reinstallIfLocalPackage(const ns::Ref<AppUpdateInfo>& item)
{
    DownloadManager& engine = DownloadManager::getInstance();
    // A null item counts as having no package.
    if (!item || !engine.isLocalAppExistInstalledStatue(item))
        return LocalPackageOutcome::NotLocal;
    if (!engine.addApp2InstallingArray(item))
        return LocalPackageOutcome::AlreadyInstalling;
    ns::postNotice(notice::kAppReInstalledStart, item);
    return LocalPackageOutcome::ReinstallStarted;
}
