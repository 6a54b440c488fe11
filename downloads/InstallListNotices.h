#pragma once
// The two list notices of the installation manager and its collaborators, which always arrive on the main
// thread: each is carried there without waiting, so the poster may hold nothing the main thread waits for.
// Any thread.

#include <cstdint>

// "AI_UpdateAppList_Finished": an update check ended.
void postUpdateListFinished();
// "AI_InstalledAppList_Finished" with the number: 0 after the first update check of the process, 1 after a
// folder-size pass or an installation.
void postInstalledListFinished(std::int64_t which);
