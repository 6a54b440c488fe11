// A backup of an application with a file past 4 GiB in its data: the phone's archive holds it with the 64-bit
// (ZIP64) records, the system's unzip accepts the archive, and the package import brings it back whole. The
// file is sparse (one hole), so it takes no room on the disk, and its zeros deflate to a few megabytes.

#include "InstallTestSupport.h"

#include "core/AppFilePathHelper.h"
#include "device/ApplicationArchiver.h"
#include "device/InstalledApplications.h"
#include "device/PhoneMedia.h"
#include "device/ZipArchive.h"
#include "downloads/DownloadManager.h"
#include "downloads/ImportIPAManager.h"
#include "foundation/FileIO.h"
#include "foundation/FileManager.h"
#include "foundation/Log.h"
#include "foundation/PathText.h"
#include "foundation/Sandbox.h"
#include "localservices/StoreRecords.h"
#include "models/Notices.h"
#include "support/ChildProcess.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <optional>
#include <string>
#include <unistd.h>

namespace large_app_backup_tests {

using install_tests::InstallFixture;
using install_tests::NoticeRecorder;
using localservices::StoreRecords;

constexpr const char* kIdentifier = "com.zelvano.sample.notes";
constexpr const char* kFolderId = "7C0E5D0A-41F2-4C33-9A57-2E5B1F0C6D18";
constexpr const char* kLargeName = "Documents/视频/large.mov";
// Past 4 GiB, and not a whole number of the writer's pieces.
constexpr std::uint64_t kLargeSize = (std::uint64_t { 4 } << 30) + 12345;

// Makes a file of `size` zeros that holds no blocks on the disk.
bool makeSparseFile(const std::string& path, std::uint64_t size)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    const bool made = ::ftruncate(fd, static_cast<off_t>(size)) == 0;
    return ::close(fd) == 0 && made;
}

// What the package holds under a name: the entry's size as its central header says and whether its
// contents read back (size and checksum checked by the reader) as nothing but zeros.
struct LargeEntry {
    std::uint64_t size = 0;
    bool allZeros = false;
};

std::optional<LargeEntry> largeEntryIn(const std::string& package, const std::string& name)
{
    std::ifstream file(package, std::ios::binary);
    file.seekg(0, std::ios::end);
    const device::ZipArchive archive(static_cast<std::uint64_t>(file.tellg()),
        [&file](std::uint64_t position, std::uint8_t* buffer, std::size_t length) {
            file.clear();
            file.seekg(static_cast<std::streamoff>(position));
            return static_cast<bool>(file.read(reinterpret_cast<char*>(buffer), static_cast<std::streamsize>(length)));
        });
    const auto endRecord = archive.findEndRecord();
    std::optional<device::ZipCentralHeader> found;
    if (!endRecord || !archive.forEachEntry(*endRecord, [&](const device::ZipEntry& entry) {
            if (entry.name == name)
                found = entry.header;
            return !found;
        }) || !found)
        return std::nullopt;
    static const std::array<std::uint8_t, device::ZipArchive::kContentPieceLength> zeros {};
    const bool allZeros = archive.readContents(*found, [](const std::uint8_t* bytes, std::size_t length) {
        return std::memcmp(bytes, zeros.data(), length) == 0;
    });
    return LargeEntry { found->size, allZeros };
}

class LargeAppBackupTest : public InstallFixture {
protected:
    // The archive deflates, unzip and the reader inflate, 4 GiB each: close to a minute on two cores, more on
    // one or beside other tests.
    static constexpr double kWatchdogSeconds = 400;

    LargeAppBackupTest()
        : InstallFixture(kWatchdogSeconds)
    {
        ImportIPAManager::getInstance();
        DownloadManager::getInstance();
    }

    static std::string packagePath()
    {
        return *AppFilePathHelper::getInstance().getIpaFilePathWith(StoreRecords::kNotesId, "2.0");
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

    // The restore: the package dropped into the inbox is imported into the download folder.
    ns::LogCapture log;
    NoticeRecorder notices({ notice::kAppReInstalledStart });
    const std::string inbox = ns::stringByAppendingPathComponent(ns::Sandbox::documentsPath(), "Inbox");
    ASSERT_TRUE(files.createDirectoryAtPath(inbox, true));
    ASSERT_TRUE(files.moveItemAtPath(archive, inbox + "/随手笔记.ipa"));
    ASSERT_TRUE(ImportIPAManager::getInstance().checkImprtIPA());
    EXPECT_TRUE(ImportIPAManager::getInstance().importIPA());
    ASSERT_TRUE(spinUntil([&] { return notices.count(notice::kAppReInstalledStart) == 1; }, "the import"));

    const auto large = largeEntryIn(packagePath(), std::string("Container/") + kLargeName);
    ASSERT_TRUE(large) << "the imported package holds the large file";
    EXPECT_EQ(large->size, kLargeSize);
    EXPECT_TRUE(large->allZeros) << "its contents read back whole, with their size and checksum";
    EXPECT_FALSE(log.contains("malformed")) << "the import's repair walks the 64-bit records";

    ASSERT_TRUE(unzip.waitForExit(300));
    EXPECT_EQ(unzip.exitStatus(), 0) << unzip.output();
}

} // namespace large_app_backup_tests
