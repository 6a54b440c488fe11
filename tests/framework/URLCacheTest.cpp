/*
 * Exercises a cache of byte data keyed by string, with a memory level and a folder on disk. Most
 * checks run against the shared cache and against a new cache opened on the same folder, so a
 * result must hold in memory and when read back from the files. Entries expire by their age on the
 * fixture's clock. They are removed by key, by address or all at once. The cache must also cope
 * with damaged files, with the leftovers of writes that were cut short, with entries larger than
 * the memory bound, and with clearing from another thread.
 */
#include "FrameworkFixture.h"

#include "foundation/FileIO.h"
#include "foundation/Log.h"
#include "foundation/Sandbox.h"
#include "framework/URLCache.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace {

using framework_tests::FrameworkFixture;

// Turns text into the bytes stored as an entry.
ns::Data cachedBytes(const std::string& text)
{
    return ns::Data(text.begin(), text.end());
}

class URLCacheTest : public FrameworkFixture {
protected:
    fw::URLCache& cache() { return fw::URLCache::sharedCache(); }
    // A second cache on the same folder, as the next process would open it: it knows only the disk.
    ns::Ref<fw::URLCache> reopened() { return ns::alloc<fw::URLCache>()->initWithName(fw::URLCache::kDefaultCacheName); }
    // The shared cache, and a fresh one on its folder.
    std::vector<ns::Ref<fw::URLCache>> levels()
    {
        // The shared cache is cast back to a reference-counted handle, so it can sit in one list
        // with the new cache.
        return { std::static_pointer_cast<fw::URLCache>(cache().self<fw::URLCache>()), reopened() };
    }
};

TEST_F(URLCacheTest, AnEntryAnswersOnlyWhileYoungerThanTheAskedAge)
{
    ASSERT_TRUE(cache().storeData(cachedBytes("reply"), "k"));
    // The store time is taken before the clock moves, so the returned timestamp must equal it.
    const double stored = clock().currentTime();
    advance(100);

    struct Case {
        double age;
        bool answers;
    } const cases[] = {
        { 101, true },
        { 100, false }, // exactly as old as the age: no longer younger
        { 99, false },
        { 0, false },
        { -5, false },
        { fw::kURLCacheNeverExpires, true },
    };
    for (const auto& c : cases) {
        for (const auto& level : levels()) {
            std::optional<ns::Date> timestamp;
            // The timestamp is filled in only when data is returned, and left empty on a miss.
            auto data = level->dataForKey("k", c.age, &timestamp);
            EXPECT_EQ(data.has_value(), c.answers) << "age " << c.age;
            if (c.answers) {
                EXPECT_EQ(*data, cachedBytes("reply"));
                EXPECT_EQ(timestamp->secondsSince1970, stored);
            } else {
                EXPECT_FALSE(timestamp.has_value());
            }
        }
    }
}

TEST_F(URLCacheTest, StoringAgainReplacesTheDataAndRestartsTheAge)
{
    ASSERT_TRUE(cache().storeData(cachedBytes("old"), "k"));
    advance(50);
    ASSERT_TRUE(cache().storeData(cachedBytes("new"), "k"));
    advance(20);
    // The second store restarted the age, so the entry is 20 old and younger than 30; measured
    // from the first store it would be 70 old and miss.
    EXPECT_EQ(cache().dataForKey("k", 30), cachedBytes("new"));
    EXPECT_EQ(reopened()->dataForKey("k", 30), cachedBytes("new"));
}

TEST_F(URLCacheTest, RemovingAKeyClearsMemoryAndDiskAndLeavesOtherKeys)
{
    ASSERT_TRUE(cache().storeData(cachedBytes("a"), "a"));
    ASSERT_TRUE(cache().storeData(cachedBytes("b"), "b"));
    cache().removeKey("a");

    for (const auto& level : levels()) {
        EXPECT_FALSE(level->hasDataForKey("a"));
        EXPECT_FALSE(level->dataForKey("a", fw::kURLCacheNeverExpires));
        EXPECT_EQ(level->dataForKey("b", fw::kURLCacheNeverExpires), cachedBytes("b"));
    }
    // Removing a key deletes its file, not only the memory entry.
    EXPECT_FALSE(std::filesystem::exists(cache().cachePathForKey("a")));
}

TEST_F(URLCacheTest, RemovingAnAddressUsesItsDefaultKey)
{
    const std::string url = "http://127.0.0.1:1/select?q=*:*";
    // The default key is the lowercase hexadecimal MD5 of the whole address.
    EXPECT_EQ(fw::URLCache::keyForURL("abc"), "900150983cd24fb0d6963f7d28e17f72");
    ASSERT_TRUE(cache().storeData(cachedBytes("x"), fw::URLCache::keyForURL(url)));
    // Removing by address removes the entry under keyForURL of that address.
    cache().removeURL(url);
    EXPECT_FALSE(reopened()->hasDataForKey(fw::URLCache::keyForURL(url)));
}

TEST_F(URLCacheTest, RemoveAllEmptiesMemoryAndOnlyWhenAskedTheDisk)
{
    ASSERT_TRUE(cache().storeData(cachedBytes("a"), "a"));
    ASSERT_TRUE(cache().storeData(cachedBytes("b"), "b"));

    // Passing false clears only the memory level, so both caches still answer from disk.
    cache().removeAll(false);
    // The disk level still answers, for this cache and a fresh one.
    EXPECT_EQ(cache().dataForKey("a", fw::kURLCacheNeverExpires), cachedBytes("a"));
    EXPECT_TRUE(reopened()->hasDataForKey("b"));

    cache().removeAll(true);
    for (const auto& level : levels()) {
        EXPECT_FALSE(level->hasDataForKey("a"));
        EXPECT_FALSE(level->hasDataForKey("b"));
    }
    // The folder itself stays, ready for the next entry.
    EXPECT_TRUE(std::filesystem::is_directory(cache().cachePath()));
    ASSERT_TRUE(cache().storeData(cachedBytes("c"), "c"));
    EXPECT_TRUE(reopened()->hasDataForKey("c"));
}

TEST_F(URLCacheTest, InvalidatedEntryIsExpiredForAnyFiniteAgeOnly)
{
    ASSERT_TRUE(cache().storeData(cachedBytes("reply"), "k"));
    cache().invalidateKey("k");
    for (const auto& level : levels()) {
        // After invalidation, even an age of 1e9 misses, while the never-expires age still returns
        // the stored bytes.
        EXPECT_FALSE(level->dataForKey("k", 1e9));
        EXPECT_EQ(level->dataForKey("k", fw::kURLCacheNeverExpires), cachedBytes("reply"));
    }
}

TEST_F(URLCacheTest, KeysNeverNameAPathOutsideTheFolder)
{
    const std::string folder = cache().cachePath();
    // Parent references, an absolute path, a slash, a bare dot-dot, an empty key and non-ASCII
    // text must each map to a file directly in the folder and read back whole from a new cache.
    for (const std::string key : { "../../escape", "/etc/passwd", "a/b", "..", "", "名字" }) {
        const auto path = std::filesystem::path(cache().cachePathForKey(key));
        EXPECT_EQ(path.parent_path(), std::filesystem::path(folder)) << key;
        ASSERT_TRUE(cache().storeData(cachedBytes(key), key)) << key;
        EXPECT_EQ(reopened()->dataForKey(key, fw::kURLCacheNeverExpires), cachedBytes(key)) << key;
    }
    // No file named escape was written in the caches root by any of these keys.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(ns::Sandbox::cachesPath()) / "escape"));
}

TEST_F(URLCacheTest, AForeignOrDamagedFileIsNotAnEntry)
{
    ASSERT_TRUE(cache().storeData(cachedBytes("reply"), "k"));
    const std::string path = cache().cachePathForKey("k");
    // An empty file, a file holding only a short text, and an HTML page each replace the stored
    // entry; a new cache must treat each one as a miss.
    for (const std::string& damaged : { std::string(), std::string("fwcache1"), std::string("<html>not ours</html>") }) {
        ASSERT_TRUE(ns::writeFileAtomically(path, damaged));
        ns::LogCapture capture;
        EXPECT_FALSE(reopened()->dataForKey("k", fw::kURLCacheNeverExpires)) << damaged;
    }
}

// A process killed while it wrote an entry leaves the temporary file of that write; the next process's
// first cache on the folder removes it and keeps every entry and every file that is not such a leftover.
TEST_F(URLCacheTest, TheFirstCacheOnAFolderRemovesTheTemporaryFilesOfInterruptedWrites)
{
    const std::string name = "KilledMidWrite";
    const auto folder = std::filesystem::path(ns::Sandbox::cachesPath()) / name;
    std::filesystem::create_directories(folder);
    const std::string entry = fw::URLCache::keyForURL("key of a whole entry");
    // Leftovers are temporary write paths for names shaped like a key, 32 characters long. The
    // kept files are a plain name, a temporary path for a name that is not key-shaped, and a key
    // name with other suffixes.
    const std::vector<std::string> leftovers { ns::atomicWriteTemporaryPath(entry, "Ab12Cd"),
        ns::atomicWriteTemporaryPath(std::string(32, '0'), "zzzzzz") };
    const std::vector<std::string> kept { "notes.txt", ns::atomicWriteTemporaryPath("readme", "Ab12Cd"), entry + ".ab",
        entry + ".Ab12Cd" };
    for (const auto& file : leftovers)
        ASSERT_TRUE(ns::writeFileAtomically((folder / file).string(), std::string("half")));
    for (const auto& file : kept)
        ASSERT_TRUE(ns::writeFileAtomically((folder / file).string(), std::string("other")));
    {
        // A separate cache writes a real entry, and its file is copied into the folder, so a whole
        // entry sits among the leftovers.
        auto earlier = ns::alloc<fw::URLCache>()->initWithName("EarlierRun");
        ASSERT_TRUE(earlier->storeData(cachedBytes("whole"), "key of a whole entry"));
        std::filesystem::copy_file(earlier->cachePathForKey("key of a whole entry"), folder / fw::URLCache::keyForURL("key of a whole entry"));
    }

    // Opening the first cache on the folder is what removes the leftovers; the whole entry still
    // reads back.
    auto opened = ns::alloc<fw::URLCache>()->initWithName(name);
    for (const auto& file : leftovers)
        EXPECT_FALSE(std::filesystem::exists(folder / file)) << file;
    for (const auto& file : kept)
        EXPECT_TRUE(std::filesystem::exists(folder / file)) << file;
    EXPECT_EQ(opened->dataForKey("key of a whole entry", fw::kURLCacheNeverExpires), cachedBytes("whole"));
}

TEST_F(URLCacheTest, EntriesPastTheMemoryBoundAreStillServedFromDisk)
{
    // Each piece is a third of the memory bound, so the five pieces together exceed it, and the
    // huge entry alone is one byte over it; every entry must still read back in full.
    const std::size_t piece = fw::URLCache::kMemoryLimit / 3;
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(cache().storeData(ns::Data(piece, static_cast<std::uint8_t>(i)), "k" + std::to_string(i)));
    ASSERT_TRUE(cache().storeData(ns::Data(fw::URLCache::kMemoryLimit + 1, 9), "huge"));
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(cache().dataForKey("k" + std::to_string(i), fw::kURLCacheNeverExpires),
            ns::Data(piece, static_cast<std::uint8_t>(i)));
    EXPECT_EQ(cache().dataForKey("huge", fw::kURLCacheNeverExpires)->size(), fw::URLCache::kMemoryLimit + 1);
}

TEST_F(URLCacheTest, ClearingFromABackgroundThreadWhileTheMainThreadStoresAndReads)
{
    std::atomic<bool> done { false };
    std::thread clearer([&] {
        // Alternates clearing memory only and clearing memory and disk, 200 times, while the main
        // thread keeps working.
        for (int i = 0; i < 200; ++i)
            fw::URLCache::sharedCache().removeAll(i % 2 == 0);
        done = true;
    });
    int round = 0;
    while (!done) {
        const std::string key = "k" + std::to_string(round % 7);
        const ns::Data data(64 + round % 5, static_cast<std::uint8_t>(round));
        cache().storeData(data, key);
        // Whatever the clearing did meanwhile, the entry is the one just stored, whole, or none.
        if (auto read = cache().dataForKey(key, fw::kURLCacheNeverExpires)) {
            EXPECT_EQ(*read, data);
        }
        // Removes another of the seven keys each round, so removals also run during the clearing.
        cache().removeKey("k" + std::to_string((round + 3) % 7));
        ++round;
    }
    clearer.join();
    // A last full clear leaves nothing on disk for a new cache to find.
    cache().removeAll(true);
    EXPECT_FALSE(reopened()->hasDataForKey("k0"));
}

} // namespace
