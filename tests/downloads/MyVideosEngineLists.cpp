/*
 * Fills and empties the download engine singleton's lists for the my-videos tests through the
 * engine's own calls. queueItem posts a start notice and spins the main loop until holds finds the
 * item in the downloading list. cacheItem adds the item to the installing list and then moves it
 * to the local list, and emptyLists moves installing items the same way; both put back the state
 * each item had before the move.
 */
#include "MyVideosEngineLists.h"

#include "foundation/RunLoop.h"
#include "models/AppUpdateInfo.h"
#include "models/Notices.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace my_videos_tests {

namespace {

    constexpr double kSpinSeconds = 20;

    DownloadManager& engine()
    {
        return DownloadManager::getInstance();
    }

} // namespace

void queueItem(const ns::Ref<AppUpdateInfo>& item)
{
    // The engine hears the bus, and carries the start to the main loop while no scheduler runs it.
    DownloadManager& downloads = engine();
    ns::postNotice(notice::kStartDownload, item);
    // Spins the main loop for at most 20 seconds; a timeout fails the calling test with the
    // message below.
    ASSERT_TRUE(ns::RunLoop::main()->spinUntil([&] { return holds(downloads.downloadingItems(), item); }, kSpinSeconds))
        << "the engine refused the item";
}

void cacheItem(const ns::Ref<AppUpdateInfo>& item)
{
    const auto state = item->state();
    ASSERT_TRUE(engine().addApp2InstallingArray(item));
    ASSERT_TRUE(engine().moveToLocalList(item, false));
    // Restores the state read before the two calls, so the item keeps the state its caller gave it
    // whatever those calls set.
    item->setState(state);
}

void uncacheItem(const ns::Ref<AppUpdateInfo>& item)
{
    EXPECT_TRUE(engine().takeLocalSameIDVersion(item));
}

void emptyLists()
{
    for (const auto& item : engine().downloadingItems())
        engine().removeQueuedItem(item);
    for (const auto& item : engine().installingItems()) {
        const auto state = item->state();
        engine().moveToLocalList(item, false);
        item->setState(state);
    }
    for (const auto& item : engine().localItems())
        engine().takeLocalSameIDVersion(item);
}

// Membership by std::find, so the test is on equality of the Ref values themselves.
bool holds(const DownloadManager::ItemList& list, const ns::Ref<AppUpdateInfo>& item)
{
    return std::find(list.begin(), list.end(), item) != list.end();
}

} // namespace my_videos_tests
