/*
 * The tests drive the FilePathHelper singleton against a fresh TempContainer for each test. Shared
 * instances are reset on setup and teardown so the helper re-reads the sandbox. They cover where
 * the Documents and cache paths come from, existence checks, copy, move, delete and create
 * results, extension listings, directory and file-system sizes, and the size text. Sizes use
 * sparse files, so large values cost no disk space.
 */
#include "core/FilePathHelper.h"

#include "foundation/FileIO.h"
#include "foundation/PathText.h"
#include "foundation/Sandbox.h"
#include "foundation/SharedInstance.h"
#include "support/TempContainer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <ostream>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A fresh container for each test, with the helper reading it.
class FilePathHelperTest : public testing::Test {
protected:
    // The container is built first, then the shared instances are reset, so the next getInstance
    // binds to this container. Passing false builds one from which the helper falls back to its
    // fixed folders.
    explicit FilePathHelperTest(bool withApplicationInPath = true) : m_container(withApplicationInPath)
    {
        ns::resetSharedInstancesForTesting();
    }
    // Resetting again keeps a later test from reusing a helper bound to this removed container.
    ~FilePathHelperTest() override { ns::resetSharedInstancesForTesting(); }

    static FilePathHelper& helper() { return FilePathHelper::getInstance(); }
    static std::string documents() { return ns::Sandbox::documentsPath(); }
    static std::string inDocuments(const std::string& relative)
    {
        return ns::stringByAppendingPathComponent(documents(), relative);
    }
    static void writeFile(const std::string& path, std::uintmax_t size)
    {
        fs::create_directories(fs::path(path).parent_path());
        ASSERT_TRUE(ns::writeFileAtomically(path, std::string_view("x")));
        // Sparse: a large size takes no room on the disk.
        fs::resize_file(path, size);
    }
    // lstat gives the entry's own size; for a folder that is its directory entry, not its
    // contents.
    static std::uint64_t ownSize(const std::string& path)
    {
        struct stat info {};
        EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path;
        return static_cast<std::uint64_t>(info.st_size);
    }

    testing_support::TempContainer m_container;
};

class FilePathHelperOutsideContainerTest : public FilePathHelperTest {
protected:
    FilePathHelperOutsideContainerTest() : FilePathHelperTest(false) {}
};

TEST_F(FilePathHelperTest, InsideAnApplicationContainerThePathsAreTheSandboxFolders)
{
    EXPECT_EQ(&helper(), &FilePathHelper::getInstance());
    EXPECT_EQ(helper().getAPPDocumentPath(), ns::Sandbox::documentsPath());
    EXPECT_EQ(helper().getAPPCachePath(), ns::Sandbox::cachesPath());
}

TEST_F(FilePathHelperOutsideContainerTest, OutsideAContainerTheFixedFoldersStandInAndAreNotMade)
{
    // Records whether the fallback folder already existed, so the test checks only that the helper
    // did not create it.
    const bool fallbackExisted = fs::exists("/User/Library/Zelvano");
    EXPECT_EQ(helper().getAPPDocumentPath(), "/User/Library/Zelvano/Documents/");
    EXPECT_EQ(helper().getAPPCachePath(), "/User/Library/Zelvano/Library/");
    EXPECT_EQ(fs::exists("/User/Library/Zelvano"), fallbackExisted);
}

TEST_F(FilePathHelperTest, PathsStayUntilResetAndThenFollowTheNewSandbox)
{
    const std::string first = helper().getAPPDocumentPath();
    // A second container changes the sandbox paths, but the helper keeps its first answer until a
    // reset.
    testing_support::TempContainer other;
    EXPECT_EQ(helper().getAPPDocumentPath(), first);
    ns::resetSharedInstancesForTesting();
    EXPECT_EQ(helper().getAPPDocumentPath(), ns::Sandbox::documentsPath());
    EXPECT_NE(helper().getAPPDocumentPath(), first);
}

TEST_F(FilePathHelperTest, ExistenceTellsFilesFromFolders)
{
    const std::string file = inDocuments("a.mp4");
    writeFile(file, 3);
    EXPECT_TRUE(helper().isFileExist(file));
    EXPECT_FALSE(helper().isDirectoryExist(file));
    EXPECT_TRUE(helper().isDirectoryExist(documents()));
    EXPECT_FALSE(helper().isFileExist(documents()));
    EXPECT_FALSE(helper().isFileExist(inDocuments("missing")));
    EXPECT_FALSE(helper().isDirectoryExist(inDocuments("missing")));
}

TEST_F(FilePathHelperTest, DeleteDirectoryAnswersYesWhenNoFolderIsThere)
{
    EXPECT_TRUE(helper().deleteDirectory(inDocuments("missing")));

    // A file is not a folder: nothing is done to it.
    const std::string file = inDocuments("keep.bin");
    writeFile(file, 1);
    EXPECT_TRUE(helper().deleteDirectory(file));
    EXPECT_TRUE(helper().isFileExist(file));

    const std::string folder = inDocuments("tree");
    writeFile(folder + "/deep/inside.bin", 10);
    EXPECT_TRUE(helper().deleteDirectory(folder));
    EXPECT_FALSE(fs::exists(folder));
}

TEST_F(FilePathHelperTest, FileOperationsReportFailureAsNo)
{
    const std::string source = inDocuments("source.mp4");
    const std::string target = inDocuments("target.mp4");
    writeFile(source, 4);
    EXPECT_TRUE(helper().copyItemAtPath(source, target));
    EXPECT_TRUE(helper().isFileExist(target));

    // A copy or move onto an existing item fails and leaves it alone.
    ASSERT_TRUE(ns::writeFileAtomically(target, std::string_view("first")));
    // Copying or moving onto an existing item fails, and its contents "first" stay.
    EXPECT_FALSE(helper().copyItemAtPath(source, target));
    EXPECT_FALSE(helper().moveItemAtPath(source, target));
    EXPECT_EQ(ns::readTextFile(target), "first");

    const std::string moved = inDocuments("moved.mp4");
    EXPECT_TRUE(helper().moveItemAtPath(source, moved));
    EXPECT_FALSE(helper().isFileExist(source));
    EXPECT_TRUE(helper().isFileExist(moved));
    // After the move the source is gone, so copying from it fails.
    EXPECT_FALSE(helper().copyItemAtPath(source, inDocuments("again.mp4")));

    EXPECT_TRUE(helper().deleteFile(moved));
    // Deleting a file that is already gone answers false.
    EXPECT_FALSE(helper().deleteFile(moved));
}

TEST_F(FilePathHelperTest, CreationMakesParentsAndEmptiesAnExistingFile)
{
    const std::string folder = ns::stringByAppendingPathComponent(helper().getAPPCachePath(), "a/b/c");
    EXPECT_TRUE(helper().createDirectoryInCache(folder));
    EXPECT_TRUE(helper().isDirectoryExist(folder));
    EXPECT_TRUE(helper().createDirectoryInDocument(inDocuments("x/y")));
    EXPECT_TRUE(helper().isDirectoryExist(inDocuments("x/y")));

    const std::string file = inDocuments("x/y/data.tmp");
    ASSERT_TRUE(ns::writeFileAtomically(file, std::string_view("old contents")));
    // createFileAtPath empties an existing file but makes no parent folders, so a path in a
    // missing folder fails.
    EXPECT_TRUE(helper().createFileAtPath(file));
    EXPECT_EQ(ns::readTextFile(file), "");
    EXPECT_FALSE(helper().createFileAtPath(inDocuments("no/such/folder/file")));
}

TEST_F(FilePathHelperTest, ListingsMatchTheExtensionExactlyAndNameFoldersOnly)
{
    // Matching is exact and case-sensitive on the last extension. c.MP4, d.mp4.tmp, mp4 and .mp4
    // are left out, while the folder folder.mp4 is listed. Results come sorted.
    for (const char* name : { "b.mp4", "a.mp4", "c.MP4", "d.mp4.tmp", "mp4", ".mp4" })
        writeFile(inDocuments(name), 1);
    fs::create_directories(inDocuments("folder.mp4"));
    fs::create_directories(inDocuments("IPA"));

    const std::vector<std::string> expected { "a.mp4", "b.mp4", "folder.mp4" };
    EXPECT_EQ(helper().getAllFileInDocument("mp4"), expected);
    EXPECT_EQ(helper().getFilesInDirectory(documents(), "mp4"), expected);
    EXPECT_EQ(helper().getFilesInDirectory(inDocuments("missing"), "mp4"), std::vector<std::string> {});

    // Only folders are listed, by name, in sorted order.
    EXPECT_EQ(helper().getSubDirectoryInDirectory(documents()), (std::vector<std::string> { "IPA", "folder.mp4" }));
    EXPECT_EQ(helper().getSubDirectoryInDirectory(inDocuments("missing")), std::vector<std::string> {});
}

TEST_F(FilePathHelperTest, DirectorySizeAddsEveryEntryOfTheDeepWalkFoldersIncluded)
{
    const std::string folder = inDocuments("sized");
    writeFile(folder + "/top.bin", 100);
    writeFile(folder + "/sub/inner.bin", 50);
    // The sum counts each entry under the folder, subfolders included at their own lstat size, but
    // not the root folder itself. A missing path or a file path gives 0.
    const double expected = static_cast<double>(100 + 50 + ownSize(folder + "/sub"));
    EXPECT_EQ(helper().getDirectorySizeForPath(folder), expected);
    EXPECT_EQ(helper().getDirectorySizeForPath(inDocuments("missing")), 0.0);
    EXPECT_EQ(helper().getDirectorySizeForPath(folder + "/top.bin"), 0.0);

    // The application's size is the same sum over the container that holds Documents.
    EXPECT_EQ(helper().getApplicationSize(), helper().getDirectorySizeForPath(m_container.home()));
    EXPECT_GE(helper().getApplicationSize(), expected);
}

struct SizeTextCase {
    std::uint64_t bytes;
    const char* text;
};

void PrintTo(const SizeTextCase& c, std::ostream* out)
{
    *out << c.bytes << " bytes";
}

class FilePathHelperSizeTextTest : public FilePathHelperTest, public testing::WithParamInterface<SizeTextCase> {};

// The largest unit whose whole count is at least 1 is used, with the count truncated and padded to
// two digits. For example, 1536 gives 1, shown as 01KB; 1023 stays 1023B; and 5 MB + 1023 KB gives
// 05MB.
TEST_P(FilePathHelperSizeTextTest, WholeUnitsWithAtLeastTwoDigits)
{
    const SizeTextCase& c = GetParam();
    EXPECT_EQ(FilePathHelper::sizeText(c.bytes), c.text);
    // The same text for a folder holding one (sparse) file of that size.
    const std::string folder = inDocuments("one");
    writeFile(folder + "/file.bin", c.bytes);
    // The path overload formats the folder's size with the same text. With one file inside, that
    // size equals the byte count.
    EXPECT_EQ(helper().getApplicationSize(folder), c.text);
}

INSTANTIATE_TEST_SUITE_P(Sizes, FilePathHelperSizeTextTest,
    testing::Values(SizeTextCase { 0, "00B" }, SizeTextCase { 5, "05B" }, SizeTextCase { 1023, "1023B" },
        SizeTextCase { 1024, "01KB" }, SizeTextCase { 1536, "01KB" }, SizeTextCase { 1048575, "1023KB" },
        SizeTextCase { 1048576, "01MB" }, SizeTextCase { 5 * 1048576 + 1048575, "05MB" },
        SizeTextCase { 1073741824, "01GB" }, SizeTextCase { 3 * 1073741824ULL + 5, "03GB" },
        SizeTextCase { 150 * 1073741824ULL, "150GB" }),
    [](const testing::TestParamInfo<SizeTextCase>& info) { return "Bytes" + std::to_string(info.param.bytes); });

// An empty folder and a missing one both measure 0, shown as 00B.
TEST_F(FilePathHelperTest, EmptyOrMissingFolderHasTheSizeText00B)
{
    fs::create_directories(inDocuments("empty"));
    EXPECT_EQ(helper().getApplicationSize(inDocuments("empty")), "00B");
    EXPECT_EQ(helper().getApplicationSize(inDocuments("missing")), "00B");
}

// The sizes come from the file system holding Documents: a positive total with free space no
// larger than it.
TEST_F(FilePathHelperTest, FileSystemSizesOfTheFileSystemHoldingDocuments)
{
    const double total = helper().getFileSystemTotalSize();
    EXPECT_GT(total, 0.0);
    EXPECT_LE(helper().getFileSystemFreeSize(), total);
}

// Outside a container the fixed Documents folder usually does not exist, and both sizes then fall
// back to 0. The test is skipped when that folder is present.
TEST_F(FilePathHelperOutsideContainerTest, FileSystemSizesAreZeroWhenDocumentsCannotBeAsked)
{
    if (fs::exists(helper().getAPPDocumentPath()))
        GTEST_SKIP() << "the fixed Documents folder exists on this machine";
    EXPECT_EQ(helper().getFileSystemTotalSize(), 0.0);
    EXPECT_EQ(helper().getFileSystemFreeSize(), 0.0);
}

} // namespace
