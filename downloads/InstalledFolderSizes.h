#pragma once
// The folder-size pass of the installed list. A pass measures the folders of the installed list's entries
// that have no size yet, in order. When the first entry measures "0.00B", other applications' folders cannot
// be read: breakSandBox becomes NO, the walk stops and the list keeps its order; otherwise breakSandBox
// becomes YES and the list is sorted, largest totalSize first. Then the installer settings are saved and
// "AI_InstalledAppList_Finished" is posted with 1 on the main thread.
//
// Threads: schedule() and waitUntilAllPassesAreFinished() from any thread (the latter not from a pass);
// a scheduled pass runs on the pass's own queue, one at a time; setAppInfoFolderSize() and
// getApplicationSize() run on the calling thread. The sizes are read and written through the lists' lock,
// so the thread itself guards nothing.

#include "foundation/Object.h"

class AppUpdateInfo;
class InstalledAppLists;

namespace ns {
class OperationQueue;
}

class InstalledFolderSizes : public ns::Object {
public:
    InstalledFolderSizes() = default;

    // A pass over the lists' installed list.
    ns::Ref<InstalledFolderSizes> initWithLists(ns::Ref<InstalledAppLists> lists);

    // Queues a pass.
    void schedule();
    // Waits for the queued and running passes.
    void waitUntilAllPassesAreFinished();

    // The pass itself.
    void setAppInfoFolderSize();
    // Measures the item's installedPath (regular files below it, links not followed) into totalSize and
    // folderSize; a folder that cannot be walked gives 0 and "0.00B".
    void getApplicationSize(const ns::Ref<AppUpdateInfo>& item);

private:
    ns::Ref<InstalledAppLists> m_lists; // set by init
    ns::Ref<ns::OperationQueue> m_queue; // set by init; width 1
};
