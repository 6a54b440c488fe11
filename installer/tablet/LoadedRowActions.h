#pragma once
// The actions a tablet loaded-package row (DownloadCellView) binds to its strip's buttons, aimed at the list
// that shows the row (AppLoadedTableView): each answer is a new action whose target is the list, not retained.
//
// Main thread.

#include "foundation/Object.h"

class IMPAction;

class LoadedRowActions {
public:
    virtual ~LoadedRowActions() = default;

    // Downloads the row's package again, installs it again, deletes it.
    virtual ns::Ref<IMPAction> reDownloadAction() = 0;
    virtual ns::Ref<IMPAction> reInstallAction() = 0;
    virtual ns::Ref<IMPAction> deleteAction() = 0;
};
