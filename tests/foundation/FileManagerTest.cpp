/*
 * Checks FileManager inside a temporary folder. Copy and move refuse existing targets; copying a
 * tree keeps symbolic links as links and keeps permissions; removal deletes links rather than what
 * they point to. It also covers folder creation with and without intermediates, existence that
 * follows links while attributes do not, 64-bit sizes, folder sizes, and free and total space. The
 * fixture helpers build files, folders and links under the scratch folder from relative names. A
 * failing ASSERT in a void helper returns only from that helper, not from the test.
 */
#include "foundation/FileHandle.h"
#include "foundation/FileIO.h"
#include "foundation/FileManager.h"
#include "support/TempContainer.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// 5 GiB = 5368709120 bytes, a size that needs more than 32 bits.
constexpr std::uint64_t kFiveGiB = 5ull << 30;

class FileManagerTest : public ::testing::Test {
protected:
    // The shared default manager, held by reference rather than copied.
    ns::FileManager& files = ns::FileManager::defaultManager();
    testing_support::TempContainer container;

    // Every relative name is joined under the scratch folder, so tests work only inside it.
    std::string path(const std::string& relative) const { return container.scratch() + "/" + relative; }
    void write(const std::string& relative, std::string_view text) const
    {
        ASSERT_TRUE(ns::writeFileAtomically(path(relative), text)) << relative;
    }
    std::string text(const std::string& relative) const
    {
        // "<missing>" marks an unreadable file and never equals written text.
        return ns::readTextFile(path(relative)).value_or("<missing>");
    }
    void makeFolder(const std::string& relative) const
    {
        ASSERT_TRUE(files.createDirectoryAtPath(path(relative), true)) << relative;
    }
    void link(const std::string& target, const std::string& relative) const
    {
        // The target is stored as given, so a relative target resolves from the link's own folder
        // and keeps working when the tree is copied.
        ASSERT_EQ(::symlink(target.c_str(), path(relative).c_str()), 0) << relative;
    }
    // A file of the given length that takes no room on disk.
    void makeSparse(const std::string& relative, std::uint64_t length) const
    {
        // The file is created empty first because opening for writing never creates; truncation
        // then sets its length.
        write(relative, "");
        auto handle = ns::FileHandle::fileHandleForWritingAtPath(path(relative));
        ASSERT_TRUE(handle);
        ASSERT_TRUE(handle->truncateFileAtOffset(length));
    }
};

TEST_F(FileManagerTest, CopyAndMoveRefuseAnExistingTargetAndLeaveBothAlone)
{
    write("source", "alpha");
    write("target", "beta");
    makeFolder("folder");
    write("folder/inside", "gamma");

    // A folder target is refused too, rather than being copied or moved into.
    for (const std::string target : { "target", "folder" }) {
        std::string error;
        EXPECT_FALSE(files.copyItemAtPath(path("source"), path(target), &error)) << target;
        // Only the word "exists" in the error text is relied upon.
        EXPECT_NE(error.find("exists"), std::string::npos) << error;
        error.clear();
        EXPECT_FALSE(files.moveItemAtPath(path("source"), path(target), &error)) << target;
        EXPECT_NE(error.find("exists"), std::string::npos) << error;
    }
    // A folder source meets an existing file the same way.
    EXPECT_FALSE(files.copyItemAtPath(path("folder"), path("target")));
    EXPECT_FALSE(files.moveItemAtPath(path("folder"), path("target")));

    // None of the refused calls may change the source or the target.
    EXPECT_EQ(text("source"), "alpha");
    EXPECT_EQ(text("target"), "beta");
    EXPECT_EQ(text("folder/inside"), "gamma");

    ASSERT_TRUE(files.copyItemAtPath(path("source"), path("copy")));
    EXPECT_EQ(text("copy"), "alpha");
    EXPECT_EQ(text("source"), "alpha");
    ASSERT_TRUE(files.moveItemAtPath(path("copy"), path("moved")));
    EXPECT_EQ(text("moved"), "alpha");
    // A successful move leaves nothing at the old path.
    EXPECT_FALSE(files.fileExistsAtPath(path("copy")));
}

TEST_F(FileManagerTest, CopyAndMoveFailWithoutSourceOrTargetFolder)
{
    write("source", "alpha");
    EXPECT_FALSE(files.copyItemAtPath(path("missing"), path("copy")));
    EXPECT_FALSE(files.moveItemAtPath(path("missing"), path("copy")));
    // A target whose parent folder is missing is refused, and no folder is created along the way.
    EXPECT_FALSE(files.copyItemAtPath(path("source"), path("no-folder/copy")));
    EXPECT_FALSE(files.moveItemAtPath(path("source"), path("no-folder/copy")));
    EXPECT_FALSE(files.fileExistsAtPath(path("copy")));
    EXPECT_EQ(text("source"), "alpha");
}

TEST_F(FileManagerTest, CopiesAFolderTreeWithItsLinksAsLinks)
{
    makeFolder("tree/a/deep");
    makeFolder("tree/empty");
    write("tree/top.txt", "top");
    write("tree/a/deep/leaf.bin", std::string("\0\1\2", 3));
    link("top.txt", "tree/shortcut");
    // The permissions are set before copying so that the copy can be checked for keeping them.
    ASSERT_EQ(::chmod(path("tree/a").c_str(), 0750), 0);

    ASSERT_TRUE(files.copyItemAtPath(path("tree"), path("copy")));

    // Subpaths are relative and sorted, include folders, empty folders and links, and reach every
    // depth.
    const std::vector<std::string> expected { "a", "a/deep", "a/deep/leaf.bin", "empty", "shortcut", "top.txt" };
    EXPECT_EQ(files.subpathsAtPath(path("copy")), expected);
    EXPECT_EQ(files.subpathsAtPath(path("tree")), expected);
    EXPECT_EQ(text("copy/a/deep/leaf.bin"), std::string("\0\1\2", 3));
    EXPECT_EQ(files.attributesOfItemAtPath(path("copy/shortcut"))[ns::kFileType].asText(), ns::kFileTypeSymbolicLink);
    // The relative link in the copy points at the copy's own top.txt, which reads "top".
    EXPECT_EQ(text("copy/shortcut"), "top");
    EXPECT_EQ(files.attributesOfItemAtPath(path("copy/a"))[ns::kFilePosixPermissions].asInteger(), 0750);
}

TEST_F(FileManagerTest, RefusesToCopyAFolderIntoItself)
{
    makeFolder("tree/sub");
    write("tree/file", "x");
    std::string error;
    // Targets inside the source are refused at any depth, and the listing afterwards shows that no
    // partial copy was left behind.
    EXPECT_FALSE(files.copyItemAtPath(path("tree"), path("tree/sub/copy"), &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(files.copyItemAtPath(path("tree"), path("tree/copy")));
    EXPECT_EQ(files.subpathsAtPath(path("tree")), (std::vector<std::string> { "file", "sub" }));
}

TEST_F(FileManagerTest, RemovesFilesAndWholeTreesButNotWhatALinkPointsTo)
{
    makeFolder("tree/a/b");
    write("tree/a/b/file", "x");
    write("tree/top", "y");
    makeFolder("kept");
    write("kept/file", "z");
    link(path("kept"), "tree/link-to-kept");

    // The tree holds a link to kept; removing the tree deletes the link, not kept's contents.
    ASSERT_TRUE(files.removeItemAtPath(path("tree")));
    EXPECT_FALSE(files.fileExistsAtPath(path("tree")));
    EXPECT_EQ(text("kept/file"), "z");

    std::string error;
    // Removing what is already gone fails with an error message.
    EXPECT_FALSE(files.removeItemAtPath(path("tree"), &error));
    EXPECT_FALSE(error.empty());

    link(path("kept"), "alias");
    // Removing a link to a folder deletes only the link.
    ASSERT_TRUE(files.removeItemAtPath(path("alias")));
    EXPECT_EQ(text("kept/file"), "z");
    ASSERT_TRUE(files.removeItemAtPath(path("kept/file")));
    EXPECT_TRUE(files.contentsOfDirectoryAtPath(path("kept")).empty());
}

TEST_F(FileManagerTest, CreatesFoldersWithAndWithoutIntermediates)
{
    makeFolder("existing");
    write("file", "x");
    struct Case {
        const char* relative;
        bool intermediates;
        bool created;
    };
    const Case cases[] = {
        { "missing-parent/child", false, false },
        { "missing-parent/child", true, true },
        { "one", false, true },
        { "existing", false, false },
        { "existing", true, true },
        { "existing/", true, true },
        { "file", true, false },
        { "file/below", true, false },
        { "x/y/z/", true, true },
    };
    // With intermediates an existing folder counts as success, without them it does not. A
    // trailing slash is accepted. An existing file, or any path below one, fails either way, and
    // the error is set exactly when creation fails.
    for (const auto& c : cases) {
        std::string error;
        EXPECT_EQ(files.createDirectoryAtPath(path(c.relative), c.intermediates, &error), c.created)
            << c.relative << " intermediates " << c.intermediates;
        EXPECT_EQ(error.empty(), c.created) << c.relative << ": " << error;
    }
    bool isDirectory = false;
    // The out-parameter tells whether the existing item is a folder.
    EXPECT_TRUE(files.fileExistsAtPath(path("x/y/z"), isDirectory));
    EXPECT_TRUE(isDirectory);
    EXPECT_TRUE(files.fileExistsAtPath(path("file"), isDirectory));
    EXPECT_FALSE(isDirectory);
}

TEST_F(FileManagerTest, ExistenceFollowsLinksAndAttributesDoNot)
{
    write("file", "hello");
    link(path("nowhere"), "dangling");
    link(path("file"), "alias");

    // Existence follows the link, so a dangling link reads as missing, while attributes describe
    // the link itself.
    EXPECT_FALSE(files.fileExistsAtPath(path("dangling")));
    EXPECT_TRUE(files.fileExistsAtPath(path("alias")));
    EXPECT_TRUE(files.attributesOfItemAtPath(path("dangling"))[ns::kFileType].asText() == ns::kFileTypeSymbolicLink);
    EXPECT_TRUE(files.isReadableFileAtPath(path("alias")));
    // A dangling link can still be deleted because the link itself exists.
    EXPECT_TRUE(files.isDeletableFileAtPath(path("dangling")));
    EXPECT_FALSE(files.isReadableFileAtPath(path("nowhere")));
    EXPECT_FALSE(files.isDeletableFileAtPath(path("nowhere")));
}

TEST_F(FileManagerTest, AttributesOfFilesAndFolders)
{
    write("file", "12345");
    makeFolder("folder");
    const timespec times[2] = { { 1'500'000'000, 250'000'000 }, { 1'500'000'000, 250'000'000 } };
    // Access and modification times are set to 1500000000 s plus 250000000 ns, so the date must
    // keep the .25 fraction.
    ASSERT_EQ(::utimensat(AT_FDCWD, path("file").c_str(), times, 0), 0);

    const ns::Value file = files.attributesOfItemAtPath(path("file"));
    EXPECT_EQ(file[ns::kFileType].asText(), ns::kFileTypeRegular);
    EXPECT_EQ(file[ns::kFileSize].asInteger(), 5);
    EXPECT_DOUBLE_EQ(file[ns::kFileModificationDate].asDate().secondsSince1970, 1'500'000'000.25);
    EXPECT_EQ(file[ns::kFilePosixPermissions].asInteger(), 0644);
    EXPECT_EQ(files.fileSizeAtPath(path("file")), 5u);

    EXPECT_EQ(files.attributesOfItemAtPath(path("folder"))[ns::kFileType].asText(), ns::kFileTypeDirectory);

    std::string error;
    EXPECT_TRUE(files.attributesOfItemAtPath(path("missing"), &error).isNull());
    EXPECT_FALSE(error.empty());
    // A missing file reports size 0, the same as an empty file, so size alone cannot tell them
    // apart.
    EXPECT_EQ(files.fileSizeAtPath(path("missing")), 0u);
}

TEST_F(FileManagerTest, SizesBeyondFourGibibytesStay64Bit)
{
    makeFolder("big");
    makeSparse("big/video.mp4", kFiveGiB + 7);
    EXPECT_EQ(files.fileSizeAtPath(path("big/video.mp4")), kFiveGiB + 7);
    // The attribute is read as a signed 64-bit integer, so the expected size is cast to match.
    EXPECT_EQ(files.attributesOfItemAtPath(path("big/video.mp4"))[ns::kFileSize].asInteger(),
        static_cast<std::int64_t>(kFiveGiB + 7));
    // The folder holds only this file, so its size equals the file's.
    EXPECT_EQ(files.folderSizeAtPath(path("big")), kFiveGiB + 7);
}

TEST_F(FileManagerTest, CreateFileReplacesAndContentsReadBack)
{
    ASSERT_TRUE(files.createFileAtPath(path("file"), ns::Data { 1, 2, 3 }));
    // Creating over an existing file replaces its contents wholly; it does not just overwrite the
    // start.
    ASSERT_TRUE(files.createFileAtPath(path("file"), ns::Data { 9 }));
    EXPECT_EQ(files.contentsAtPath(path("file")), (ns::Data { 9 }));
    ASSERT_TRUE(files.createFileAtPath(path("empty"), {}));
    EXPECT_EQ(files.contentsAtPath(path("empty")), ns::Data {});

    std::string error;
    EXPECT_FALSE(files.createFileAtPath(path("no-folder/file"), ns::Data { 1 }, &error));
    EXPECT_FALSE(error.empty());
    // A missing file gives no value, unlike an empty file, which gives empty data.
    EXPECT_FALSE(files.contentsAtPath(path("missing")).has_value());
}

TEST_F(FileManagerTest, ListsNamesOnlySortedAndNotRecursive)
{
    makeFolder("folder/sub");
    write("folder/b", "");
    write("folder/a", "");
    write("folder/sub/deeper", "");
    // Only direct children are listed, by name and sorted; sub's own contents do not appear.
    EXPECT_EQ(files.contentsOfDirectoryAtPath(path("folder")), (std::vector<std::string> { "a", "b", "sub" }));

    std::string error;
    EXPECT_TRUE(files.contentsOfDirectoryAtPath(path("missing"), &error).empty());
    EXPECT_FALSE(error.empty());
    // A regular file lists nothing.
    EXPECT_TRUE(files.contentsOfDirectoryAtPath(path("folder/a")).empty());
    EXPECT_TRUE(files.subpathsAtPath(path("missing")).empty());
}

TEST_F(FileManagerTest, FolderSizeAddsRegularFilesAndDoesNotFollowLinks)
{
    makeFolder("outside");
    makeSparse("outside/huge", kFiveGiB);
    makeFolder("tree/a/b");
    write("tree/one", "123");
    write("tree/a/two", "12345");
    write("tree/a/b/three", "1234567");
    link(path("outside/huge"), "tree/a/huge-link");
    link(path("outside"), "tree/outside-link");

    // 3 + 5 + 7 = 15. Only regular files count and neither link is followed, so the 5 GiB file
    // outside is left out on both routes.
    EXPECT_EQ(files.folderSizeAtPath(path("tree")), 15u);
    EXPECT_EQ(files.folderSizeAtPath(path("tree/a/b")), 7u);
    EXPECT_EQ(files.folderSizeAtPath(path("missing")), 0u);
    // A file is not a folder, so it sums to 0, not to its own size.
    EXPECT_EQ(files.folderSizeAtPath(path("tree/one")), 0u);

    // Counting every entry adds the folders' and links' own sizes, still without following the links.
    std::uint64_t everyEntry = 0;
    for (const auto& entry : files.subpathsAtPath(path("tree")))
        everyEntry += files.fileSizeAtPath(path("tree/" + entry));
    const std::uint64_t counted = files.folderSizeAtPath(path("tree"), ns::FolderSizeCounting::EveryEntry);
    EXPECT_EQ(counted, everyEntry);
    // More than 15, because folder and link entries add their own sizes.
    EXPECT_GT(counted, 15u);
    EXPECT_LT(counted, kFiveGiB);
}

TEST_F(FileManagerTest, FreeSpaceFitsInTotalSpace)
{
    const std::uint64_t free = files.freeSpaceAtPath(container.home());
    const std::uint64_t total = files.totalSpaceAtPath(container.home());
    EXPECT_GT(free, 0u);
    EXPECT_GT(total, 0u);
    EXPECT_LE(free, total);
    // A path that does not exist reports zero for both, rather than the space of its nearest
    // existing folder.
    EXPECT_EQ(files.freeSpaceAtPath(path("missing/deeper")), 0u);
    EXPECT_EQ(files.totalSpaceAtPath(path("missing/deeper")), 0u);
}

} // namespace
