// A backup of an installed application, end to end below the screens: the phone archives the application's
// folder, the backup places the package in the download folder, and the same package brought back through the
// package import (Documents/Inbox) arrives in the download folder holding the same files.

#include "InstallTestSupport.h"

#include "core/AppFilePathHelper.h"
#include "device/InstalledApplications.h"
#include "device/ZipArchive.h"
#include "downloads/DownloadManager.h"
#include "downloads/ImportIPAManager.h"
#include "downloads/screens/InstalledAppBackups.h"
#include "foundation/FileIO.h"
#include "foundation/FileManager.h"
#include "foundation/PathText.h"
#include "foundation/PropertyList.h"
#include "foundation/Sandbox.h"
#include "localservices/StoreRecords.h"
#include "models/AppUpdateInfo.h"
#include "models/Notices.h"

#include <gtest/gtest.h>

#include <algorithm>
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

// The package's entries as the archive reader gives them (folder names without their final '/'); nothing
// when the package cannot be read or an entry's contents are refused.
std::optional<Tree> packageTree(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    file.seekg(0, std::ios::end);
    const device::ZipArchive archive(static_cast<std::uint64_t>(file.tellg()),
        [&file](std::uint64_t position, std::uint8_t* buffer, std::size_t length) {
            file.clear();
            file.seekg(static_cast<std::streamoff>(position));
            return static_cast<bool>(file.read(reinterpret_cast<char*>(buffer), static_cast<std::streamsize>(length)));
        });
    const auto endRecord = archive.findEndRecord();
    Tree tree;
    bool contentsRead = true;
    const bool walked = endRecord && archive.forEachEntry(*endRecord, [&](const device::ZipEntry& entry) {
        std::string contents;
        contentsRead = archive.readContents(entry.header, [&contents](const std::uint8_t* bytes, std::size_t length) {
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
    AppBackupRestoreTest()
    {
        ImportIPAManager::getInstance();
        DownloadManager::getInstance();
    }

    static std::string packagePath()
    {
        return *AppFilePathHelper::getInstance().getIpaFilePathWith(StoreRecords::kNotesId, "2.0");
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

    // The restore: the package dropped into the inbox is imported into the download folder again.
    const std::string inbox = ns::stringByAppendingPathComponent(ns::Sandbox::documentsPath(), "Inbox");
    ASSERT_TRUE(ns::FileManager::defaultManager().createDirectoryAtPath(inbox, true));
    ASSERT_TRUE(ns::FileManager::defaultManager().moveItemAtPath(packagePath(), inbox + "/随手笔记.ipa"));
    ASSERT_TRUE(ImportIPAManager::getInstance().checkImprtIPA());
    EXPECT_TRUE(ImportIPAManager::getInstance().importIPA());
    ASSERT_TRUE(spinUntil([&] { return notices.count(notice::kAppReInstalledStart) == 1; }, "the import"));
    expectTheFolderIn(packagePath());
}

} // namespace app_backup_tests
