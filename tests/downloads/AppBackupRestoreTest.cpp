// A backup of an installed application, end to end below the screens: the phone archives the application's
// folder, the backup places the package in the download folder, and the same package brought back through the
// package import (Documents/Inbox) arrives in the download folder holding the same files.

#include "InstallTestSupport.h"

#include "core/AppFilePathHelper.h"
#include "device/ApplicationArchiver.h"
#include "device/InstalledApplications.h"
#include "device/PhoneMedia.h"
#include "device/ZipArchive.h"
#include "downloads/DownloadManager.h"
#include "downloads/ImportIPAManager.h"
#include "downloads/screens/InstalledAppBackups.h"
#include "foundation/FileIO.h"
#include "foundation/FileManager.h"
#include "foundation/Log.h"
#include "foundation/PathText.h"
#include "foundation/PropertyList.h"
#include "foundation/Sandbox.h"
#include "localservices/StoreRecords.h"
#include "models/AppUpdateInfo.h"
#include "models/Notices.h"
#include "support/ChildProcess.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <map>
#include <optional>
#include <string>

namespace app_backup_tests {

using install_tests::InstallFixture;
using install_tests::NoticeRecorder;
using localservices::StoreRecords;

constexpr const char* kIdentifier = "com.zelvano.sample.notes";
constexpr const char* kFolderId = "3BB427C1-A1DA-459D-AAD1-245C92010B38";

// Paths below the application's folder (or the package) with a file's bytes, or nothing for a folder.
using Tree = std::map<std::string, std::optional<std::string>>;

// The application's folder: its bundle, and data in nested folders, one named in Chinese, with a file large
// enough to be deflated in many pieces.
Tree notesFolder()
{
    std::string notes;
    for (int line = 0; notes.size() < 400 * 1024; ++line)
        notes += "笔记 " + std::to_string(line % 31) + "\n";
    return {
        { "Notes.app", std::nullopt },
        { "Notes.app/Notes", "\x7f" "ELF the program" },
        { "Documents", std::nullopt },
        { "Documents/笔记本", std::nullopt },
        { "Documents/笔记本/第一本.txt", notes },
        { "Library", std::nullopt },
        { "Library/Caches", std::nullopt },
        { "tmp", std::nullopt },
    };
}

// A package read through the archive reader, while the object lives.
class PackageFile {
public:
    explicit PackageFile(const std::string& path)
        : m_file(path, std::ios::binary)
        , m_archive(sizeOf(m_file), [this](std::uint64_t position, std::uint8_t* buffer, std::size_t length) {
            m_file.clear();
            m_file.seekg(static_cast<std::streamoff>(position));
            return static_cast<bool>(m_file.read(reinterpret_cast<char*>(buffer), static_cast<std::streamsize>(length)));
        })
    {
    }

    const device::ZipArchive& archive() const { return m_archive; }

    // Calls `visit` with each entry of the central directory; false when the package cannot be read.
    bool forEachEntry(const device::ZipArchive::EntryVisitor& visit) const
    {
        const auto endRecord = m_archive.findEndRecord();
        return endRecord && m_archive.forEachEntry(*endRecord, visit);
    }

private:
    static std::uint64_t sizeOf(std::ifstream& file)
    {
        file.seekg(0, std::ios::end);
        return file ? static_cast<std::uint64_t>(file.tellg()) : 0;
    }

    std::ifstream m_file;
    device::ZipArchive m_archive;
};

// The package's entries as the archive reader gives them (folder names without their final '/'); nothing
// when the package cannot be read or an entry's contents are refused.
std::optional<Tree> packageTree(const std::string& path)
{
    const PackageFile package(path);
    Tree tree;
    bool contentsRead = true;
    const bool walked = package.forEachEntry([&](const device::ZipEntry& entry) {
        std::string contents;
        contentsRead = package.archive().readContents(entry.header, [&contents](const std::uint8_t* bytes, std::size_t length) {
            contents.append(reinterpret_cast<const char*>(bytes), length);
            return true;
        });
        if (entry.name.ends_with("/"))
            tree.emplace(entry.name.substr(0, entry.name.size() - 1), std::nullopt);
        else
            tree.emplace(entry.name, contents);
        return contentsRead;
    });
    return walked && contentsRead ? std::optional(tree) : std::nullopt;
}

class AppBackupRestoreTest : public InstallFixture {
protected:
    explicit AppBackupRestoreTest(double watchdogSeconds = kWatchdogSeconds)
        : InstallFixture(watchdogSeconds)
    {
        ImportIPAManager::getInstance();
        DownloadManager::getInstance();
    }

    static std::string packagePath()
    {
        return *AppFilePathHelper::getInstance().getIpaFilePathWith(StoreRecords::kNotesId, "2.0");
    }

    // The package at the path dropped into the inbox and imported into the download folder again.
    void importFromInbox(const std::string& package, NoticeRecorder& notices)
    {
        const std::string inbox = ns::stringByAppendingPathComponent(ns::Sandbox::documentsPath(), "Inbox");
        ASSERT_TRUE(ns::FileManager::defaultManager().createDirectoryAtPath(inbox, true));
        ASSERT_TRUE(ns::FileManager::defaultManager().moveItemAtPath(package, inbox + "/随手笔记.ipa"));
        ASSERT_TRUE(ImportIPAManager::getInstance().checkImprtIPA());
        EXPECT_TRUE(ImportIPAManager::getInstance().importIPA());
        ASSERT_TRUE(spinUntil([&] { return notices.count(notice::kAppReInstalledStart) == 1; }, "the import"));
    }

    // What the package must hold: the folder with its bundle as the payload and the rest as the container,
    // each file with its bytes, and the phone's information list in the bundle.
    static void expectTheFolderIn(const std::string& package)
    {
        auto tree = packageTree(package);
        ASSERT_TRUE(tree) << package << " reads whole";
        const auto info = tree->find("Payload/Notes.app/Info.plist");
        ASSERT_TRUE(info != tree->end() && info->second);
        const ns::Value list = ns::PropertyList::dictionaryWithContentsOfData(ns::Data(info->second->begin(), info->second->end()));
        EXPECT_EQ(list["CFBundleIdentifier"].stringValue(), kIdentifier);
        tree->erase(info);
        std::vector<std::string> names;
        std::vector<std::string> expectedNames;
        for (const auto& [path, contents] : *tree)
            names.push_back(path);
        for (const auto& [path, contents] : notesFolder()) {
            const std::string name = (path.starts_with("Notes.app") ? "Payload/" : "Container/") + path;
            expectedNames.push_back(name);
            EXPECT_TRUE(tree->count(name) && tree->at(name) == contents) << name << " holds other bytes";
        }
        std::sort(expectedNames.begin(), expectedNames.end());
        EXPECT_EQ(names, expectedNames);
    }
};

TEST_F(AppBackupRestoreTest, ABackupAndItsImportBothHoldTheApplicationsFolder)
{
    const std::string folder = device::InstalledApplications::applicationsFolder() + "/" + kFolderId;
    for (const auto& [path, contents] : notesFolder()) {
        const std::string local = folder + "/" + path;
        if (contents)
            ASSERT_TRUE(ns::writeFileAtomically(local, std::string_view(*contents)));
        else
            ASSERT_TRUE(ns::FileManager::defaultManager().createDirectoryAtPath(local, true));
    }
    setPhoneApplications({ { kIdentifier,
        ns::Dictionary { { "Name", "随手笔记" }, { "Version", "2.0" }, { "Path", std::string("/var/mobile/Applications/") + kFolderId } } } });

    // The backup.
    NoticeRecorder notices({ notice::kAppArchiveFinished, notice::kAppReInstalledStart });
    const auto backups = ns::alloc<InstalledAppBackups>()->init();
    const auto entry = app(StoreRecords::kNotesId, kIdentifier, "2.0");
    backups->requestBackup(entry);
    ASSERT_TRUE(spinUntil([&] {
        return notices.count(notice::kAppArchiveFinished) == 1 && !backups->isArchiving() && backups->archiveArray().empty();
    }, "the backup"));
    expectTheFolderIn(packagePath());

    // The restore.
    ASSERT_NO_FATAL_FAILURE(importFromInbox(packagePath(), notices));
    expectTheFolderIn(packagePath());
}

// A file past 4 GiB in the application's data: the phone's archive holds it with the 64-bit (ZIP64) records, the
// system's unzip accepts the archive, and the package import brings it back whole. The file is sparse (one
// hole), so it takes no room on the disk, and its zeros deflate to a few megabytes.
class LargeAppBackupTest : public AppBackupRestoreTest {
protected:
    // The archive deflates, unzip and the reader inflate, 4 GiB each: close to a minute on two cores, more on
    // one or beside other tests.
    LargeAppBackupTest()
        : AppBackupRestoreTest(400)
    {
    }

    static constexpr const char* kLargeName = "Documents/视频/large.mov";
    // Past 4 GiB, and not a whole number of the writer's pieces.
    static constexpr std::uint64_t kLargeSize = (std::uint64_t { 4 } << 30) + 12345;

    // Makes a file of `size` zeros that holds no blocks on the disk.
    static bool makeSparseFile(const std::string& path, std::uint64_t size)
    {
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0)
            return false;
        const bool made = ::ftruncate(fd, static_cast<off_t>(size)) == 0;
        return ::close(fd) == 0 && made;
    }

    // The size of the package's entry of that name as its central header says, and whether its contents read
    // back (size and checksum checked by the reader) as nothing but zeros.
    struct LargeEntry {
        std::uint64_t size = 0;
        bool allZeros = false;
    };
    static std::optional<LargeEntry> largeEntryIn(const std::string& path, const std::string& name)
    {
        const PackageFile package(path);
        std::optional<device::ZipCentralHeader> found;
        if (!package.forEachEntry([&](const device::ZipEntry& entry) {
                if (entry.name == name)
                    found = entry.header;
                return !found;
            }) || !found)
            return std::nullopt;
        static const std::array<std::uint8_t, device::ZipArchive::kContentPieceLength> zeros {};
        const bool allZeros = package.archive().readContents(*found, [](const std::uint8_t* bytes, std::size_t length) {
            return std::memcmp(bytes, zeros.data(), length) == 0;
        });
        return LargeEntry { found->size, allZeros };
    }
};

TEST_F(LargeAppBackupTest, AFilePastFourGibibytesIsBackedUpAndImportedWhole)
{
    const std::string folder = device::InstalledApplications::applicationsFolder() + "/" + kFolderId;
    ns::FileManager& files = ns::FileManager::defaultManager();
    ASSERT_TRUE(files.createDirectoryAtPath(folder + "/Notes.app", true));
    ASSERT_TRUE(files.createDirectoryAtPath(ns::stringByDeletingLastPathComponent(folder + "/" + kLargeName), true));
    ASSERT_TRUE(ns::writeFileAtomically(folder + "/Notes.app/Notes", std::string_view("\x7f" "ELF the program")));
    ASSERT_TRUE(makeSparseFile(folder + "/" + kLargeName, kLargeSize));
    setPhoneApplications({ { kIdentifier,
        ns::Dictionary { { "Name", "随手笔记" }, { "Version", "2.0" },
            { "Path", std::string("/var/mobile/Applications/") + kFolderId } } } });

    // The backup, as the phone makes it. The system's unzip checks every entry of it (through a link of its
    // own, as the import moves the package) while the import goes on.
    ASSERT_TRUE(device::ApplicationArchiver::archive(kIdentifier));
    ASSERT_TRUE(files.removeItemAtPath(folder + "/" + kLargeName));
    const std::string archive = *device::PhoneMedia::localPath(*device::ApplicationArchiver::archivePath(kIdentifier));
    const std::string tested = container().scratch() + "/tested.zip";
    ASSERT_EQ(::link(archive.c_str(), tested.c_str()), 0);
    testing_support::ChildProcess unzip({ "/usr/bin/env", "LC_ALL=C.UTF-8", "unzip", "-tq", tested });
    ASSERT_TRUE(unzip.started());

    // The restore.
    ns::LogCapture log;
    NoticeRecorder notices({ notice::kAppReInstalledStart });
    ASSERT_NO_FATAL_FAILURE(importFromInbox(archive, notices));

    const auto large = largeEntryIn(packagePath(), std::string("Container/") + kLargeName);
    ASSERT_TRUE(large) << "the imported package holds the large file";
    EXPECT_EQ(large->size, kLargeSize);
    EXPECT_TRUE(large->allZeros) << "its contents read back whole, with their size and checksum";
    EXPECT_FALSE(log.contains("malformed")) << "the import's repair walks the 64-bit records";

    ASSERT_TRUE(unzip.waitForExit(300));
    EXPECT_EQ(unzip.exitStatus(), 0) << unzip.output();
}

} // namespace app_backup_tests
