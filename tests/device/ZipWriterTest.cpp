#include "device/ZipWriter.h"

#include "ArchiveReadBack.h"

#include "device/ZipArchive.h"
#include "foundation/FileIO.h"
#include "foundation/FileManager.h"
#include "support/TempContainer.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstddef>
#include <functional>
#include <iterator>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <random>
#include <string>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace zip_writer_tests {

using archive_read_back::ReadEntry;

// Bytes that deflate hardly at all.
std::string noise(std::size_t length)
{
    std::mt19937 random(41);
    std::string bytes(length, '\0');
    for (char& byte : bytes)
        byte = static_cast<char>(random() & 0xFF);
    return bytes;
}

// Bytes that deflate well, over several of the writer's pieces.
std::string lines(std::size_t count)
{
    std::string text;
    for (std::size_t line = 0; line < count; ++line)
        text += "line " + std::to_string(line % 97) + " of the notes\n";
    return text;
}

class ZipWriterTest : public ::testing::Test {
protected:
    // Writes the file below the scratch folder (its folders made) and answers its path.
    std::string makeFile(const std::string& relative, const std::string& contents)
    {
        const std::string path = m_container.scratch() + "/" + relative;
        EXPECT_TRUE(ns::FileManager::defaultManager().createDirectoryAtPath(
            path.substr(0, path.rfind('/')), true));
        EXPECT_TRUE(ns::writeFileAtomically(path, std::string_view(contents)));
        return path;
    }
    std::string archivePath() const { return m_container.home() + "/out/archive.zip"; }
    // What the archive's folder holds besides nothing: its files' names.
    std::vector<std::string> archiveFolder() const
    {
        return ns::FileManager::defaultManager().contentsOfDirectoryAtPath(m_container.home() + "/out");
    }

    void SetUp() override { ASSERT_TRUE(ns::FileManager::defaultManager().createDirectoryAtPath(m_container.home() + "/out", true)); }

    testing_support::TempContainer m_container;
};

// Each kind of entry reads back through our reader and the system's unzip as it went in: nested folders, names
// in Chinese (marked UTF-8 in both headers, and only they) and one in Latin-1 (not UTF-8: left unmarked), a file
// over several pieces (deflated), bytes that do not deflate and an empty file (stored), and bytes from memory.
// Nothing of it needs the 64-bit records, and none are written.
TEST_F(ZipWriterTest, EveryEntryReadsBackWithItsBytesItsMethodAndItsNameMarking)
{
    struct Added {
        std::string name;
        std::optional<std::string> contents; // nothing: a folder
        std::uint16_t method;
        bool fromMemory = false;
    };
    const std::vector<Added> added {
        { "a/", std::nullopt, device::zip::kMethodStored },
        { "a/b/", std::nullopt, device::zip::kMethodStored },
        { "a/b/c/notes.txt", lines(20000), device::zip::kMethodDeflated },
        { "a/b/noise.bin", noise(100 * 1024), device::zip::kMethodStored },
        { "a/empty", "", device::zip::kMethodStored },
        { "资料/", std::nullopt, device::zip::kMethodStored },
        { "资料/笔记 一.txt", "星澜 " + lines(3), device::zip::kMethodDeflated },
        { "top.txt", "short", device::zip::kMethodStored },
        { "caf\xe9 cr\xe8me.txt", "Latin-1 " + lines(3), device::zip::kMethodDeflated },
        { "made/Info.plist", lines(40), device::zip::kMethodDeflated, true },
    };
    {
        device::ZipWriter writer(archivePath());
        ASSERT_TRUE(writer.isOpen());
        for (const Added& entry : added) {
            SCOPED_TRACE(entry.name);
            if (!entry.contents) {
                const std::string folder = m_container.scratch() + "/" + entry.name;
                ASSERT_TRUE(ns::FileManager::defaultManager().createDirectoryAtPath(folder, true));
                ASSERT_TRUE(writer.addFolder(entry.name, folder));
            } else if (entry.fromMemory) {
                ASSERT_TRUE(writer.addData(entry.name, ns::Data(entry.contents->begin(), entry.contents->end())));
            } else {
                ASSERT_TRUE(writer.addFile(entry.name, makeFile(entry.name, *entry.contents)));
            }
        }
        EXPECT_TRUE(archiveFolder().size() == 1 && archiveFolder()[0] != "archive.zip")
            << "the archive is made under a temporary name";
        ASSERT_TRUE(writer.finish());
    }
    EXPECT_EQ(archiveFolder(), std::vector<std::string> { "archive.zip" });

    const auto entries = archive_read_back::readArchive(archivePath());
    ASSERT_TRUE(entries);
    ASSERT_EQ(entries->size(), added.size());
    std::vector<std::string> names;
    for (std::size_t index = 0; index < added.size(); ++index) {
        const Added& expected = added[index];
        const ReadEntry& entry = (*entries)[index];
        SCOPED_TRACE(expected.name);
        names.push_back(expected.name);
        EXPECT_EQ(entry.name, expected.name);
        EXPECT_EQ(entry.contents, expected.contents.value_or(""));
        EXPECT_EQ(entry.method, expected.method);
        const bool chinese = expected.name.find("资料") != std::string::npos;
        EXPECT_EQ(entry.centralFlags, chinese ? device::zip::kUTF8NameFlag : 0);
        EXPECT_EQ(entry.localFlags, entry.centralFlags);
        EXPECT_TRUE(entry.localHeaderAgrees);
        EXPECT_FALSE(entry.hasExtraField);
    }
    EXPECT_FALSE(archive_read_back::hasZip64EndRecord(archivePath()));

    const auto tested = archive_read_back::runUnzip({ "-t", archivePath() });
    EXPECT_EQ(tested.status, 0) << tested.output;
    EXPECT_EQ(archive_read_back::unzipListedNames(archivePath()), names);
}

// Nothing appears under the archive's name until it is whole: a writer given up, or one whose entry failed,
// leaves the file that was there (or none) and no temporary file.
TEST_F(ZipWriterTest, AnArchiveNotFinishedLeavesTheOldFileAndNoTemporary)
{
    const std::string file = makeFile("file.txt", lines(10));
    {
        device::ZipWriter writer(archivePath());
        ASSERT_TRUE(writer.addFile("file.txt", file));
    }
    EXPECT_TRUE(archiveFolder().empty());

    ASSERT_TRUE(ns::writeFileAtomically(archivePath(), std::string_view("the old archive")));
    {
        device::ZipWriter writer(archivePath());
        ASSERT_TRUE(writer.addFile("file.txt", file));
        EXPECT_FALSE(writer.addFile("missing.txt", m_container.scratch() + "/missing.txt"));
        EXPECT_FALSE(writer.isOpen());
        EXPECT_FALSE(writer.addData("late", ns::Data { 1 }));
        EXPECT_FALSE(writer.finish());
    }
    EXPECT_EQ(archiveFolder(), std::vector<std::string> { "archive.zip" });
    EXPECT_EQ(ns::readTextFile(archivePath()), "the old archive");

    // A folder named as a file, and a file named as a folder, are refused too.
    device::ZipWriter writer(archivePath());
    EXPECT_FALSE(writer.addFolder("file.txt/", file));
    device::ZipWriter other(archivePath());
    EXPECT_FALSE(other.addFile("scratch", m_container.scratch()));
}

// More entries than the end record's 16-bit count holds: the count goes into the ZIP64 end record and its
// locator, the entries themselves stay as they were (no extra fields), and our reader and the system's unzip
// both read the whole archive.
TEST_F(ZipWriterTest, MoreEntriesThanTheClassicCountHoldsGoIntoTheZip64EndRecord)
{
    constexpr std::size_t kEntries = 0x10000 + 1;
    const auto nameOf = [](std::size_t index) { return "n/" + std::to_string(index); };
    {
        device::ZipWriter writer(archivePath());
        std::size_t added = 0;
        while (added < kEntries && writer.addData(nameOf(added), ns::Data { static_cast<std::uint8_t>(added) }))
            ++added;
        ASSERT_EQ(added, kEntries);
        ASSERT_TRUE(writer.finish());
    }
    EXPECT_TRUE(archive_read_back::hasZip64EndRecord(archivePath()));
    const auto entries = archive_read_back::readArchive(archivePath());
    ASSERT_TRUE(entries);
    ASSERT_EQ(entries->size(), kEntries);
    std::size_t whole = 0;
    for (std::size_t index = 0; index < kEntries; ++index) {
        const ReadEntry& entry = (*entries)[index];
        const bool same = entry.name == nameOf(index) && entry.localHeaderAgrees && !entry.hasExtraField
            && entry.contents == std::string(1, static_cast<char>(index));
        whole += same ? 1 : 0;
    }
    EXPECT_EQ(whole, kEntries);

    const auto tested = archive_read_back::runUnzip({ "-tq", archivePath() });
    EXPECT_EQ(tested.status, 0) << tested.output;
}

// Each way an archive fails says why (failure()), and leaves the file that was under the path and no
// temporary file: a source file or folder that cannot be read, a name the format cannot hold, and a stop asked
// for part-way through a file of many pieces or before the directory is written.
TEST_F(ZipWriterTest, EachFailureSaysWhyAndLeavesTheOldFileAndNoTemporary)
{
    using Failure = device::ZipWriter::Failure;
    const std::string pieces = makeFile("pieces.txt", lines(40000)); // a dozen pieces
    struct Case {
        const char* name;
        std::function<bool(device::ZipWriter&)> add;
        Failure failure;
    };
    int asks = 0;
    const std::vector<Case> cases {
        { "missing file",
            [&](device::ZipWriter& w) { return w.addFile("missing", m_container.scratch() + "/missing"); },
            Failure::CannotRead },
        { "folder as a file", [&](device::ZipWriter& w) { return w.addFile("scratch", m_container.scratch()); },
            Failure::CannotRead },
        { "missing folder", [&](device::ZipWriter& w) { return w.addFolder("gone/", m_container.scratch() + "/gone"); },
            Failure::CannotRead },
        { "name too long", [&](device::ZipWriter& w) { return w.addFile(std::string(0x10000, 'n'), pieces); },
            Failure::TooLarge },
        { "stop part-way",
            [&](device::ZipWriter& w) {
                w.setShouldStop([&asks] { return ++asks == 3; });
                return w.addFile("pieces.txt", pieces);
            },
            Failure::Stopped },
        { "stop before the directory",
            [&](device::ZipWriter& w) {
                w.setShouldStop([] { return true; });
                return w.finish();
            },
            Failure::Stopped },
    };
    ASSERT_TRUE(ns::writeFileAtomically(archivePath(), std::string_view("the old archive")));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        device::ZipWriter writer(archivePath());
        ASSERT_TRUE(writer.addData("first.txt", ns::Data { 'a' }));
        EXPECT_EQ(writer.failure(), Failure::None);
        EXPECT_FALSE(c.add(writer));
        EXPECT_EQ(writer.failure(), c.failure);
        EXPECT_FALSE(writer.isOpen());
        EXPECT_EQ(archiveFolder(), std::vector<std::string> { "archive.zip" }) << "no temporary file is left";
        EXPECT_FALSE(writer.addData("late", ns::Data { 1 }));
        EXPECT_EQ(writer.failure(), c.failure) << "the first reason stays";
    }
    EXPECT_EQ(asks, 3) << "nothing is asked once the stop is seen";
    EXPECT_EQ(ns::readTextFile(archivePath()), "the old archive");
}

// The stop predicate is asked before every piece an entry's data are read in, so a stop is seen within one.
TEST_F(ZipWriterTest, TheStopPredicateIsAskedBeforeEveryPiece)
{
    const std::string contents = noise(20 * device::ZipArchive::kContentPieceLength);
    const std::string file = makeFile("noise.bin", contents);
    device::ZipWriter writer(archivePath());
    std::size_t asks = 0;
    writer.setShouldStop([&asks] {
        ++asks;
        return false;
    });
    ASSERT_TRUE(writer.addFile("noise.bin", file));
    EXPECT_GE(asks, contents.size() / device::ZipArchive::kContentPieceLength);
    ASSERT_TRUE(writer.finish());
    EXPECT_EQ(writer.failure(), device::ZipWriter::Failure::None);
}

// From now on in this process, a write to a file it opened (a descriptor from 3 on) fails as on a full disk:
// a seccomp filter answers ENOSPC in the kernel's place. For a child process that ends with _exit.
bool failWritesAsOnAFullDisk()
{
    constexpr std::uint32_t kFirstFileDescriptor = 3;
    sock_filter filter[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_write, 2, 0),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_pwrite64, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, args[0])),
        BPF_JUMP(BPF_JMP | BPF_JGE | BPF_K, kFirstFileDescriptor, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | ENOSPC),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    const sock_fprog program { static_cast<unsigned short>(std::size(filter)), filter };
    return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 && ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
}

// A write the disk has no room for fails the archive with NoRoom (told apart from other write failures), and
// leaves the old file and no temporary. The disk is made full in a child process.
TEST_F(ZipWriterTest, AFullDiskFailsTheArchiveWithNoRoom)
{
    ASSERT_TRUE(ns::writeFileAtomically(archivePath(), std::string_view("the old archive")));
    constexpr int kNotRun = 100;
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        device::ZipWriter writer(archivePath());
        if (!writer.isOpen() || !failWritesAsOnAFullDisk() || writer.addData("notes.txt", ns::Data { 'n' }))
            ::_exit(kNotRun);
        ::_exit(static_cast<int>(writer.failure()));
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), static_cast<int>(device::ZipWriter::Failure::NoRoom));
    EXPECT_EQ(archiveFolder(), std::vector<std::string> { "archive.zip" });
    EXPECT_EQ(ns::readTextFile(archivePath()), "the old archive");
}

} // namespace zip_writer_tests
