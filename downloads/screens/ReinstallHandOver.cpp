/*
 * Each re-install gets a named thread that tags the item's category under its lock and then hands
 * the item to the manager.
 */
#include "downloads/screens/ReinstallHandOver.h"

#include "downloads/InstallationManager.h"
#include "foundation/Thread.h"
#include "models/AppUpdateInfo.h"
#include "models/TracCategory.h"

#include <mutex>

void ReinstallHandOver::startReinstall(const ns::Ref<AppUpdateInfo>& item)
{
    auto thread = ns::alloc<ns::Thread>()->initWithBlock([item] { installIpaApp(item); });
    thread->setName("re-install");
    thread->start();
}

void ReinstallHandOver::installIpaApp(const ns::Ref<AppUpdateInfo>& item)
{
    {
        // The lock covers only the category change and is released before the manager is called.
        std::lock_guard lock(item->lock());
        item->categoryID = TracCategoryReinstall;
    }
    InstallationManager::getInstance().newAppInstall(item);
}
