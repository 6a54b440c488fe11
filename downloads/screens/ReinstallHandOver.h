#pragma once
// The hand-over of a re-install to the installation manager, shared by the phone's cached pane (through the
// my-videos screen's engine side) and the tablet's loaded-package list: the item goes under the re-install
// category and into the manager's install queue, from a thread of its own, so that the caller's thread never
// waits for the manager.

#include "foundation/Object.h"

class AppUpdateInfo;

class ReinstallHandOver {
public:
    // Queues an install of the item under the re-install category. Any thread.
    static void installIpaApp(const ns::Ref<AppUpdateInfo>& item);
    // Runs installIpaApp with the item on a new thread of its own. Any thread.
    static void startReinstall(const ns::Ref<AppUpdateInfo>& item);
};
