// The detail page's offline-cache seam as the start-up registers it: a requested record goes out on the
// download bus, object the record and no user info, and the engine queues it.

#include "DownloadEngineFixture.h"

#include "catalogue/OfflineCacheRequest.h"
#include "downloads/DownloadManager.h"
#include "downloads/OfflineCacheRegistration.h"
#include "foundation/NotificationCenter.h"
#include "models/Notices.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using OfflineCacheRegistrationTest = downloads_tests::DownloadEngineFixture;

TEST_F(OfflineCacheRegistrationTest, ARequestedRecordReachesTheEnginesQueue)
{
    registerOfflineCache();
    engine();
    const auto item = video((std::uint64_t { 31 } << 32) | 1, address("ok", 300000, "cached.mp4"));
    int posts = 0;
    auto observation = ns::NotificationCenter::defaultCenter().addObserverForName(notice::kStartDownload, {},
        [&](const ns::Notification& notification) {
            ++posts;
            EXPECT_EQ(ns::noticeObject(notice::kStartDownload, notification), item);
            EXPECT_TRUE(notification.userInfo().isNull());
        });
    ASSERT_TRUE(OfflineCacheRequest::request(item));
    EXPECT_EQ(posts, 1);
    EXPECT_TRUE(spinUntil([&] {
        const auto list = engine().downloadingItems();
        return std::find(list.begin(), list.end(), item) != list.end();
    }, "the record in the engine's queue"));
}

} // namespace
