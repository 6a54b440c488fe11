/*
 * Checks FileHandle against a ten-byte file, "0123456789", written fresh for each test. It covers
 * the three opening modes, seeking, writing in place or past the end, truncating, reading and
 * failure reporting. It also covers 64-bit offsets and checks that the descriptor closes when the
 * last reference goes away. The handle keeps its own offset, which reads, writes, seeks and
 * truncation all move.
 */
#include "foundation/FileHandle.h"
#include "foundation/FileIO.h"
#include "foundation/FileManager.h"
#include "support/TempContainer.h"
#include "support/TextBytes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string_view>

namespace {

using testing_support::bytesOf;

class FileHandleTest : public ::testing::Test {
protected:
    testing_support::TempContainer container;
    // Declared after container so that it is initialized from the already built container's
    // scratch folder; swapping the two would read the container before it is constructed.
    const std::string file = container.scratch() + "/file";

    void SetUp() override { ASSERT_TRUE(ns::writeFileAtomically(file, std::string_view("0123456789"))); }
    // "<missing>" marks a file that could not be read, so it never equals real contents.
    std::string contents() const { return ns::readTextFile(file).value_or("<missing>"); }
};

TEST_F(FileHandleTest, OpeningNeverCreatesAndRefusesFolders)
{
    const std::string missing = container.scratch() + "/missing";
    // Each mode fails on a missing path without creating it, as the existence check below
    // confirms.
    EXPECT_FALSE(ns::FileHandle::fileHandleForReadingAtPath(missing));
    EXPECT_FALSE(ns::FileHandle::fileHandleForWritingAtPath(missing));
    EXPECT_FALSE(ns::FileHandle::fileHandleForUpdatingAtPath(missing));
    EXPECT_FALSE(ns::FileManager::defaultManager().fileExistsAtPath(missing));
    EXPECT_FALSE(ns::FileHandle::fileHandleForReadingAtPath(container.scratch()));
    EXPECT_FALSE(ns::FileHandle::fileHandleForWritingAtPath(container.scratch()));

    // Opening for writing keeps what is there.
    EXPECT_TRUE(ns::FileHandle::fileHandleForWritingAtPath(file));
    EXPECT_EQ(contents(), "0123456789");
}

TEST_F(FileHandleTest, WritesInPlaceAtAnOffsetAndResumesAtTheEnd)
{
    auto handle = ns::FileHandle::fileHandleForWritingAtPath(file);
    ASSERT_TRUE(handle);
    EXPECT_EQ(handle->offsetInFile(), 0u);
    ASSERT_TRUE(handle->seekToFileOffset(3));
    ASSERT_TRUE(handle->writeData(bytesOf("abc")));
    // Writing three bytes at offset 3 overwrites offsets 3, 4 and 5 and leaves the offset at 6;
    // seeking to the end returns the length, 10.
    EXPECT_EQ(handle->offsetInFile(), 6u);
    EXPECT_EQ(handle->seekToEndOfFile(), 10u);
    ASSERT_TRUE(handle->writeData(bytesOf("XY")));
    EXPECT_EQ(handle->offsetInFile(), 12u);
    ASSERT_TRUE(handle->synchronizeFile());
    handle->closeFile();
    EXPECT_EQ(contents(), "012abc6789XY");

    // A later transfer resumes from the file's length.
    auto resumed = ns::FileHandle::fileHandleForUpdatingAtPath(file);
    ASSERT_TRUE(resumed);
    // An updating handle starts at offset 0, so resuming means seeking to the current size, 12.
    ASSERT_TRUE(resumed->seekToFileOffset(ns::FileManager::defaultManager().fileSizeAtPath(file)));
    ASSERT_TRUE(resumed->writeData(bytesOf("!")));
    // Dropping the last reference closes the file before it is read back.
    resumed.reset();
    EXPECT_EQ(contents(), "012abc6789XY!");
}

TEST_F(FileHandleTest, WritingPastTheEndLeavesZeroBytesBetween)
{
    auto handle = ns::FileHandle::fileHandleForWritingAtPath(file);
    ASSERT_TRUE(handle);
    ASSERT_TRUE(handle->seekToFileOffset(12));
    ASSERT_TRUE(handle->writeData(bytesOf("Z")));
    handle.reset();
    // The explicit length of 13 keeps the zero bytes at offsets 10 and 11, where a plain literal
    // would end the string.
    EXPECT_EQ(contents(), std::string("0123456789\0\0Z", 13));
}

TEST_F(FileHandleTest, TruncateCutsOrExtendsAndMovesTheOffset)
{
    auto handle = ns::FileHandle::fileHandleForUpdatingAtPath(file);
    ASSERT_TRUE(handle);
    // Truncation also moves the offset to the new length, so the write lands at 4; extending to 7
    // fills with zero bytes.
    ASSERT_TRUE(handle->truncateFileAtOffset(4));
    EXPECT_EQ(handle->offsetInFile(), 4u);
    ASSERT_TRUE(handle->writeData(bytesOf("x")));
    EXPECT_EQ(contents(), "0123x");
    ASSERT_TRUE(handle->truncateFileAtOffset(7));
    EXPECT_EQ(contents(), std::string("0123x\0\0", 7));
    ASSERT_TRUE(handle->truncateFileAtOffset(0));
    EXPECT_EQ(handle->seekToEndOfFile(), 0u);
    EXPECT_EQ(contents(), "");
}

TEST_F(FileHandleTest, ReadingPastTheEndAnswersWhatIsThere)
{
    auto handle = ns::FileHandle::fileHandleForReadingAtPath(file);
    ASSERT_TRUE(handle);
    EXPECT_EQ(handle->readDataOfLength(3), bytesOf("012"));
    EXPECT_EQ(handle->readDataToEndOfFile(), bytesOf("3456789"));
    // At the end a read answers empty data rather than failing, and so does any read past the end,
    // even one of SIZE_MAX bytes.
    EXPECT_EQ(handle->readDataOfLength(5), ns::Data {});
    ASSERT_TRUE(handle->seekToFileOffset(7));
    EXPECT_EQ(handle->readDataOfLength(100), bytesOf("789"));
    ASSERT_TRUE(handle->seekToFileOffset(1000));
    EXPECT_EQ(handle->readDataOfLength(SIZE_MAX), ns::Data {});
    EXPECT_EQ(handle->readDataOfLength(0), ns::Data {});
}

TEST_F(FileHandleTest, FailedWritesAreReported)
{
    auto reading = ns::FileHandle::fileHandleForReadingAtPath(file);
    ASSERT_TRUE(reading);
    // A read-only handle refuses writing and truncation, and the file stays unchanged.
    EXPECT_FALSE(reading->writeData(bytesOf("x")));
    EXPECT_FALSE(reading->truncateFileAtOffset(2));
    EXPECT_EQ(contents(), "0123456789");

    auto closed = ns::FileHandle::fileHandleForUpdatingAtPath(file);
    ASSERT_TRUE(closed);
    closed->closeFile();
    // After closeFile each call fails, or answers empty data or zero, and the file is left
    // untouched.
    EXPECT_FALSE(closed->writeData(bytesOf("x")));
    EXPECT_FALSE(closed->seekToFileOffset(1));
    EXPECT_EQ(closed->readDataToEndOfFile(), ns::Data {});
    EXPECT_EQ(closed->seekToEndOfFile(), 0u);
    EXPECT_EQ(contents(), "0123456789");

    // A device that is always full: the write reaches the system and fails there.
    if (auto full = ns::FileHandle::fileHandleForWritingAtPath("/dev/full")) {
        EXPECT_FALSE(full->writeData(bytesOf("x")));
    }
}

TEST_F(FileHandleTest, OffsetsBeyondFourGibibytesStay64Bit)
{
    constexpr std::uint64_t fiveGiB = 5ull << 30;
    auto handle = ns::FileHandle::fileHandleForUpdatingAtPath(file);
    ASSERT_TRUE(handle);
    // Truncation extends the file to 5 GiB = 5368709120 bytes, a length that needs more than 32
    // bits.
    ASSERT_TRUE(handle->truncateFileAtOffset(fiveGiB));
    EXPECT_EQ(handle->seekToEndOfFile(), fiveGiB);
    ASSERT_TRUE(handle->writeData(bytesOf("end")));
    EXPECT_EQ(handle->offsetInFile(), fiveGiB + 3);
    ASSERT_TRUE(handle->seekToFileOffset(fiveGiB + 1));
    // Seeking to 5 GiB + 1 skips the "e", which leaves "nd".
    EXPECT_EQ(handle->readDataToEndOfFile(), bytesOf("nd"));
    EXPECT_FALSE(handle->seekToFileOffset(UINT64_MAX));
}

TEST_F(FileHandleTest, TheLastReferenceClosesTheFile)
{
    const auto openFiles = [] {
        // Counts the process's open descriptors by listing /proc/self/fd, which exists on Linux.
        return std::distance(std::filesystem::directory_iterator("/proc/self/fd"), std::filesystem::directory_iterator {});
    };
    const auto before = openFiles();
    auto handle = ns::FileHandle::fileHandleForReadingAtPath(file);
    ASSERT_TRUE(handle);
    EXPECT_EQ(openFiles(), before + 1);
    handle.reset();
    EXPECT_EQ(openFiles(), before);
}

} // namespace
