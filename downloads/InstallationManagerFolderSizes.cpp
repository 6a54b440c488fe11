// The folder sizes of the installed applications.

#include "downloads/InstallationManager.h"

#include "core/ConfigRestoreHelper.h"
#include "downloads/FolderSizeText.h"
#include "foundation/FileManager.h"
#include "foundation/Log.h"
#include "models/AppUpdateInfo.h"

namespace {

// The size text of a folder that could not be read.
constexpr const char* kUnreadableFolderSize = "0.00B";

} // namespace

// Works on a copy of the installed array, so the lock is held only for short reads and writes and
// never across a folder walk. Entries whose size text is already set are skipped. Only entry 0 is
// tested after its measurement: if its text is "0.00B", the loop ends, the array is left unsorted
// and setBreakSandBox gets false. Otherwise the array is sorted largest first and setBreakSandBox
// gets true. The notice with 1 follows either way.
void InstallationManager::setAppInfoFolderSize()
{
    AppList entries;
    {
        std::lock_guard guard(m_lock);
        entries = m_installedArray;
    }
    bool unreadable = false;
    for (std::size_t index = 0; index < entries.size() && !unreadable; ++index) {
        bool measured = false;
        {
            std::lock_guard guard(m_lock);
            measured = !entries[index]->folderSize.empty();
        }
        if (!measured)
            getApplicationSize(entries[index]);
        if (index == 0) {
            std::lock_guard guard(m_lock);
            unreadable = entries[0]->folderSize == kUnreadableFolderSize;
        }
    }
    if (!unreadable) {
        std::lock_guard guard(m_lock);
        sortInstalledBySizeLocked();
    }
    ConfigRestoreHelper& settings = ConfigRestoreHelper::sharedInstance();
    settings.setBreakSandBox(!unreadable);
    if (!settings.save())
        ns::log("the installer settings could not be saved");
    postToMainThread(1);
}

// An empty installed path records 0 bytes without asking the file manager.
void InstallationManager::getApplicationSize(const ns::Ref<AppUpdateInfo>& item)
{
    std::string path;
    {
        std::lock_guard guard(m_lock);
        path = item->installedPath;
    }
    // Measured outside the lock: a deep walk may take long.
    const std::uint64_t bytes = path.empty() ? 0 : ns::FileManager::defaultManager().folderSizeAtPath(path);
    std::lock_guard guard(m_lock);
    item->totalSize = bytes;
    item->folderSize = folderSizeText(bytes);
}
