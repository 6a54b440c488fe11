#include "device/ZipWriter.h"

#include "ArchiveReadBack.h"

#include "device/ZipArchive.h"
#include "foundation/FileIO.h"
#include "foundation/FileManager.h"
#include "support/TempContainer.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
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

// Each kind of entry reads back through our reader and the system's unzip as it went in: nested folders, a
// name that is not ASCII (marked UTF-8 in both headers, and only it), a file over several pieces (deflated),
// bytes that do not deflate and an empty file (stored), and bytes from memory.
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
        const bool ascii = expected.name.find("资料") == std::string::npos;
        EXPECT_EQ(entry.centralFlags, ascii ? 0 : device::zip::kUTF8NameFlag);
        EXPECT_EQ(entry.localFlags, entry.centralFlags);
        EXPECT_TRUE(entry.localHeaderAgrees);
    }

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

} // namespace zip_writer_tests
