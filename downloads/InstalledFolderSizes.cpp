/*
 * Measures the installed applications' folders on a private queue and then sorts the installed
 * list, records in the installer settings whether other folders were readable, and announces the
 * list with 1.
 */
#include "downloads/InstalledFolderSizes.h"

#include "core/ConfigRestoreHelper.h"
#include "downloads/FolderSizeText.h"
#include "downloads/InstallListNotices.h"
#include "downloads/InstalledAppLists.h"
#include "foundation/FileManager.h"
#include "foundation/Log.h"
#include "foundation/OperationQueue.h"
#include "foundation/RunLoop.h"
#include "models/AppUpdateInfo.h"

#include <utility>

namespace {

// The size text of a folder that could not be read.
constexpr const char* kUnreadableFolderSize = "0.00B";

} // namespace

ns::Ref<InstalledFolderSizes> InstalledFolderSizes::initWithLists(ns::Ref<InstalledAppLists> lists)
{
    m_lists = std::move(lists);
    m_queue = ns::alloc<ns::OperationQueue>();
    // Width 1 makes passes run one after another, so two passes never measure the same entry at
    // once.
    m_queue->setMaxConcurrentOperationCount(1);
    return self<InstalledFolderSizes>();
}

void InstalledFolderSizes::schedule()
{
    m_queue->addOperationWithBlock(
        ns::weakTask(self<InstalledFolderSizes>(), [](InstalledFolderSizes& pass) { pass.setAppInfoFolderSize(); }));
}

void InstalledFolderSizes::waitUntilAllPassesAreFinished()
{
    m_queue->waitUntilAllOperationsAreFinished();
}

void InstalledFolderSizes::setAppInfoFolderSize()
{
    // The pass walks a copy; entries added meanwhile wait for the next pass.
    const InstalledAppLists::AppList entries = m_lists->installedArray();
    bool unreadable = false;
    for (std::size_t index = 0; index < entries.size() && !unreadable; ++index) {
        // Only entries without a size are measured, so a later pass measures just the new ones.
        if (m_lists->folderSizeOf(*entries[index]).empty())
            getApplicationSize(entries[index]);
        // Only the first entry decides readability, even when its "0.00B" came from an earlier
        // pass, and the loop stops right after it.
        if (index == 0)
            unreadable = m_lists->folderSizeOf(*entries[0]) == kUnreadableFolderSize;
    }
    if (!unreadable)
        m_lists->sortInstalledBySize();
    ConfigRestoreHelper& settings = ConfigRestoreHelper::sharedInstance();
    // An empty installed list counts as readable, giving YES.
    settings.setBreakSandBox(!unreadable);
    if (!settings.save())
        ns::log("the installer settings could not be saved");
    postInstalledListFinished(1);
}

void InstalledFolderSizes::getApplicationSize(const ns::Ref<AppUpdateInfo>& item)
{
    const std::string path = m_lists->installedPathOf(*item);
    // Measured outside the lists' lock: a deep walk may take long.
    const std::uint64_t bytes = path.empty() ? 0 : ns::FileManager::defaultManager().folderSizeAtPath(path);
    m_lists->setFolderSize(*item, bytes, folderSizeText(bytes));
}
