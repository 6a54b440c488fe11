/*
 * Tests the shared cache manager: its single instance and request queue, and a response cache that
 * is made on the first cache-path request. The cache keeps one file per address in a permanent
 * store folder under the sandbox caches path. A purge empties that store once the creation date
 * recorded in its marker file is at least 259200 seconds (three days) old. The fixture helpers
 * locate the store, drop a test file into it and check that only the marker remains. Tests move
 * the fixture clock with advance() and call resetSharedInstancesForTesting() to act as a later
 * program start.
 */
#include "core/CacheManager.h"

#include "foundation/FileIO.h"
#include "foundation/FileManager.h"
#include "foundation/PathText.h"
#include "foundation/Sandbox.h"
#include "foundation/SharedInstance.h"
#include "http/DownloadCache.h"
#include "http/Queue.h"
#include "support/MainLoopFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <type_traits>

namespace {


// Compile-time check that a CacheManager can be neither default-made nor copied, so code reaches
// it only through shareInstance.
static_assert(!std::is_default_constructible_v<CacheManager> && !std::is_copy_constructible_v<CacheManager>,
    "the one instance is the only one");

class CacheManagerTest : public testing_support::MainLoopFixture {
protected:
    static std::string storePath()
    {
        return ns::stringByAppendingPathComponent(ns::Sandbox::cachesPath(), CacheManager::kPermanentStoreName);
    }
    // The file the tests write into the store to see whether a purge removed it.
    static std::string storedFile() { return ns::stringByAppendingPathComponent(storePath(), "stored.body"); }
    // A failing ASSERT inside this void helper returns from the helper only; the calling test
    // carries on.
    static void storeSomething() { ASSERT_TRUE(ns::writeFileAtomically(storedFile(), std::string_view("body"))); }
    // The store's folder is there and holds no response (only its date marker).
    static bool storeIsEmpty()
    {
        bool isFolder = false;
        // A missing path, or a path that is a plain file, does not count as an empty store.
        if (!ns::FileManager::defaultManager().fileExistsAtPath(storePath(), isFolder) || !isFolder)
            return false;
        for (const std::string& name : ns::FileManager::defaultManager().contentsOfDirectoryAtPath(storePath())) {
            // Any entry other than the creation marker means something is still stored.
            if (name != CacheManager::kCreationMarkerName)
                return false;
        }
        return true;
    }
    static bool exists(const std::string& path) { return ns::FileManager::defaultManager().fileExistsAtPath(path); }
};

// The queue runs up to four requests at once, keeps going when one fails, and starts unsuspended.
TEST_F(CacheManagerTest, OneInstanceWithAQueueOfFourThatToleratesFailures)
{
    CacheManager& manager = CacheManager::shareInstance();
    EXPECT_EQ(&manager, &CacheManager::shareInstance());
    const auto queue = manager.requestQueue();
    ASSERT_NE(queue, nullptr);
    EXPECT_EQ(queue->maxConcurrentOperationCount(), 4);
    EXPECT_FALSE(queue->shouldCancelAllRequestsOnFailure());
    EXPECT_FALSE(queue->isSuspended());
}

TEST_F(CacheManagerTest, CachePathsAreStablePerAddressAndKeptInThePermanentStore)
{
    CacheManager& manager = CacheManager::shareInstance();
    // The response cache does not exist until the first getCachePathByUrl call creates it.
    EXPECT_EQ(manager.responseCache(), nullptr) << "made on first use";
    const std::string a = manager.getCachePathByUrl("http://127.0.0.1:8080/img/a.png");
    ASSERT_NE(manager.responseCache(), nullptr);
    // The cache's storage root is the caches folder itself; the permanent store is a subfolder of
    // it.
    EXPECT_EQ(manager.responseCache()->storagePath(), ns::Sandbox::cachesPath());

    EXPECT_EQ(manager.getCachePathByUrl("http://127.0.0.1:8080/img/a.png"), a);
    const std::string b = manager.getCachePathByUrl("http://127.0.0.1:8080/img/b.png");
    // The query string is part of the key, so "?v=2" gets its own path.
    const std::string c = manager.getCachePathByUrl("http://127.0.0.1:8080/img/a.png?v=2");
    EXPECT_NE(a, b);
    EXPECT_NE(a, c);
    EXPECT_NE(b, c);
    // Every cache path sits directly inside the store folder, with no deeper nesting.
    for (const std::string& path : { a, b, c })
        EXPECT_EQ(ns::stringByDeletingLastPathComponent(path), storePath()) << path;

    // What the cache stores permanently for the address is the file the path names.
    ASSERT_TRUE(manager.responseCache()->storeResponse("http://127.0.0.1:8080/img/a.png", 200, {},
        ns::Data { 'p', 'n', 'g' }, 60, http::CacheStoragePolicy::Permanent));
    EXPECT_EQ(ns::readTextFile(a), std::optional<std::string>("png"));
}

TEST_F(CacheManagerTest, PurgeEmptiesTheStoreOnceItIsThreeDaysOld)
{
    struct Case {
        double age;
        bool emptied;
    };
    // 259200 s = 3 × 86400. 259199.999 still does not purge because the age counts in whole
    // seconds, and an age 30 days past the limit still purges.
    const Case cases[] = {
        { 0, false },
        { 259199, false },
        { 259199.999, false }, // whole seconds count
        { 259200, true },
        { 259200 + 86400 * 30, true },
    };
    for (const Case& c : cases) {
        // Each case starts with no store, as in a new installation.
        (void)ns::FileManager::defaultManager().removeItemAtPath(storePath());
        // Dropping the shared instances makes shareInstance build a new manager, as at a program
        // start.
        ns::resetSharedInstancesForTesting();
        CacheManager& manager = CacheManager::shareInstance();
        manager.getCachePathByUrl("http://127.0.0.1:8080/a.png"); // makes the store: its age starts now
        storeSomething();
        advance(c.age);
        EXPECT_EQ(manager.purgePermanentStore(), c.emptied) << c.age;
        EXPECT_EQ(exists(storedFile()), !c.emptied) << c.age;
        // A purge removes the folder's contents but never the folder.
        EXPECT_TRUE(exists(storePath())) << "the folder itself stays";
    }
}

TEST_F(CacheManagerTest, OnceOldTheStoreIsEmptiedAtEveryLaterStart)
{
    CacheManager::shareInstance().getCachePathByUrl("http://127.0.0.1:8080/a.png");
    storeSomething();
    advance(259200);
    EXPECT_TRUE(CacheManager::shareInstance().purgePermanentStore());
    EXPECT_TRUE(storeIsEmpty());

    // A later start: responses stored since are emptied again, as the store's date has not moved.
    ns::resetSharedInstancesForTesting();
    CacheManager::shareInstance().getCachePathByUrl("http://127.0.0.1:8080/b.png");
    storeSomething();
    advance(30);
    EXPECT_TRUE(CacheManager::shareInstance().purgePermanentStore());
    EXPECT_TRUE(storeIsEmpty());
}

TEST_F(CacheManagerTest, AStoreWithoutADateIsDatedWhenFirstSeen)
{
    CacheManager& manager = CacheManager::shareInstance();
    // With no store folder, purge returns false and does not create one.
    EXPECT_FALSE(manager.purgePermanentStore()) << "no store, nothing to do";
    EXPECT_FALSE(exists(storePath()));

    // A store that someone else made, with no recorded date: its age starts at the first look.
    ASSERT_TRUE(ns::FileManager::defaultManager().createDirectoryAtPath(storePath(), true));
    storeSomething();
    // The first look at an undated store records its date, so only now + 259200 s makes it old.
    EXPECT_FALSE(manager.purgePermanentStore());
    advance(259199);
    EXPECT_FALSE(manager.purgePermanentStore());
    EXPECT_TRUE(exists(storedFile()));
    advance(1);
    EXPECT_TRUE(manager.purgePermanentStore());
    EXPECT_TRUE(storeIsEmpty());

    // A store removed and made again is dated anew, not by its predecessor's date.
    ASSERT_TRUE(ns::FileManager::defaultManager().removeItemAtPath(storePath()));
    EXPECT_FALSE(manager.purgePermanentStore());
    ASSERT_TRUE(ns::FileManager::defaultManager().createDirectoryAtPath(storePath(), true));
    storeSomething();
    EXPECT_FALSE(manager.purgePermanentStore());
    EXPECT_TRUE(exists(storedFile()));
}

TEST_F(CacheManagerTest, ClearCacheDataPurgesOnAThreadOfItsOwn)
{
    CacheManager& manager = CacheManager::shareInstance();
    manager.getCachePathByUrl("http://127.0.0.1:8080/a.png");
    storeSomething();
    advance(259200);
    manager.clearCacheData();
    // clearCacheData returns before the purge is done; spinUntil keeps the main loop running until
    // the store is empty.
    EXPECT_TRUE(spinUntil([] { return storeIsEmpty(); }, "the background purge to empty the store"));
}

} // namespace
