#include "device/ApplicationArchiver.h"

#include "ArchiveReadBack.h"

#include "device/InstalledApplications.h"
#include "device/PhoneMedia.h"
#include "device/ZipArchive.h"
#include "foundation/FileIO.h"
#include "foundation/FileManager.h"
#include "foundation/PropertyList.h"
#include "foundation/Value.h"
#include "support/TempContainer.h"
#include "support/UnreadableItem.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace application_archiver_tests {

using archive_read_back::ReadEntry;

constexpr const char* kIdentifier = "com.example.reader";
constexpr const char* kFolderId = "FAAEDB9E-2FBF-4968-8701-1B4EE8A8FC75";

// An archive's entries by name: a file's contents, or nothing for a folder.
using Tree = std::map<std::string, std::optional<std::string>>;

std::string pattern(const std::string& line, std::size_t count)
{
    std::string text;
    for (std::size_t index = 0; index < count; ++index)
        text += line + std::to_string(index % 13) + "\n";
    return text;
}

class ApplicationArchiverTest : public ::testing::Test {
protected:
    static std::string archiveFile(const std::string& identifier)
    {
        return *device::PhoneMedia::localPath(*device::ApplicationArchiver::archivePath(identifier));
    }
    static std::string applicationFolder() { return device::InstalledApplications::applicationsFolder() + "/" + kFolderId; }

    // Lists the application on the phone, in its folder when `withFolder`.
    static void listApplication(bool withFolder)
    {
        ns::Dictionary entry { { device::InstalledApplications::kNameKey, "星澜阅读" },
            { device::InstalledApplications::kVersionKey, "1.0" } };
        if (withFolder)
            entry.emplace(device::InstalledApplications::kPathKey, std::string("/var/mobile/Applications/") + kFolderId);
        ASSERT_TRUE(device::InstalledApplications::write({ { kIdentifier, entry } }));
    }

    // Makes the application's folder as the tree says (paths relative to the folder).
    static void makeFolder(const Tree& tree)
    {
        ns::FileManager& files = ns::FileManager::defaultManager();
        for (const auto& [path, contents] : tree) {
            const std::string local = applicationFolder() + "/" + path;
            if (!contents) {
                ASSERT_TRUE(files.createDirectoryAtPath(local, true));
                continue;
            }
            ASSERT_TRUE(files.createDirectoryAtPath(local.substr(0, local.rfind('/')), true));
            ASSERT_TRUE(ns::writeFileAtomically(local, std::string_view(*contents)));
        }
    }

    static Tree treeOf(const std::vector<ReadEntry>& entries)
    {
        Tree tree;
        for (const ReadEntry& entry : entries) {
            const bool folder = entry.name.ends_with("/");
            EXPECT_TRUE(entry.contents) << entry.name << " reads back";
            EXPECT_TRUE(!folder || entry.contents == "") << entry.name;
            tree.emplace(folder ? entry.name.substr(0, entry.name.size() - 1) : entry.name,
                folder ? std::nullopt : entry.contents);
        }
        return tree;
    }

    // Compares names first and then each file's bytes, so that a difference does not print whole files.
    static void expectSameTree(const Tree& tree, const Tree& expected)
    {
        const auto namesOf = [](const Tree& of) {
            std::vector<std::string> names;
            for (const auto& [name, contents] : of)
                names.push_back(name + (contents ? "" : "/"));
            return names;
        };
        ASSERT_EQ(namesOf(tree), namesOf(expected));
        for (const auto& [name, contents] : expected)
            EXPECT_TRUE(tree.at(name) == contents) << name << " holds other bytes";
    }

    static ns::Value infoIn(const Tree& tree, const std::string& name)
    {
        const auto found = tree.find(name);
        if (found == tree.end() || !found->second)
            return {};
        return ns::PropertyList::dictionaryWithContentsOfData(ns::Data(found->second->begin(), found->second->end()));
    }

    testing_support::TempContainer m_container;
};

// The application's folder as the phone has it: a bundle whose name is not ASCII, data in nested folders
// with names that are not ASCII either, large files that deflate and a file that does not, empty folders,
// and a link, which is not followed.
const Tree& readerFolder()
{
    static const Tree tree {
        { "星澜阅读.app", std::nullopt },
        { "星澜阅读.app/星澜阅读", pattern("\x7f" "ELF program ", 30000) },
        { "星澜阅读.app/Assets.car", [] {
             std::string bytes;
             for (std::uint32_t value = 1; bytes.size() < 70000; value = value * 1103515245u + 12345u)
                 bytes.push_back(static_cast<char>(value >> 24));
             return bytes;
         }() },
        { "星澜阅读.app/zh-Hans.lproj", std::nullopt },
        { "星澜阅读.app/zh-Hans.lproj/说明.strings", "\"title\" = \"星澜阅读\";\n" },
        { "Documents", std::nullopt },
        { "Documents/library.sqlite", std::string(300 * 1024, '\0') + "SQLite format 3" },
        { "Documents/books", std::nullopt },
        { "Documents/books/卷一", std::nullopt },
        { "Documents/books/卷一/chapter1.txt", pattern("第一章 ", 500) },
        { "Library", std::nullopt },
        { "Library/Caches", std::nullopt },
        { "Library/Preferences", std::nullopt },
        { "Library/Preferences/com.example.reader.plist", "<plist/>" },
        { "tmp", std::nullopt },
    };
    return tree;
}

// A backup holds every folder and file of the application's folder with the same bytes: the bundle as the
// package's payload, with the phone's information list added, and the rest as its container. Each name that
// is not ASCII, and only such a name, is marked UTF-8 in both its headers, so that the system's unzip shows it
// as it is.
TEST_F(ApplicationArchiverTest, TheArchiveHoldsTheApplicationsFolderByteForByte)
{
    listApplication(true);
    makeFolder(readerFolder());
    ASSERT_EQ(::symlink("/etc/passwd", (applicationFolder() + "/Documents/passwd").c_str()), 0);
    ASSERT_TRUE(device::ApplicationArchiver::archive(kIdentifier));

    const auto entries = archive_read_back::readArchive(archiveFile(kIdentifier));
    ASSERT_TRUE(entries);
    Tree tree = treeOf(*entries);
    const ns::Value info = infoIn(tree, "Payload/星澜阅读.app/Info.plist");
    EXPECT_EQ(info["CFBundleIdentifier"].stringValue(), kIdentifier);
    EXPECT_EQ(info["CFBundleVersion"].stringValue(), "1.0");
    EXPECT_EQ(info["CFBundleDisplayName"].stringValue(), "星澜阅读");
    tree.erase("Payload/星澜阅读.app/Info.plist");
    Tree expected;
    for (const auto& [path, contents] : readerFolder())
        expected.emplace((path.starts_with("星澜阅读.app") ? "Payload/" : "Container/") + path, contents);
    expectSameTree(tree, expected);

    std::vector<std::string> names;
    for (const ReadEntry& entry : *entries) {
        SCOPED_TRACE(entry.name);
        names.push_back(entry.name);
        const bool ascii = std::all_of(entry.name.begin(), entry.name.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
        EXPECT_EQ(entry.centralFlags, ascii ? 0 : device::zip::kUTF8NameFlag);
        EXPECT_EQ(entry.localFlags, entry.centralFlags);
        EXPECT_TRUE(entry.localHeaderAgrees);
        if (entry.name.ends_with("library.sqlite")) {
            EXPECT_EQ(entry.method, device::zip::kMethodDeflated);
        }
        if (entry.name.ends_with("Assets.car")) {
            EXPECT_EQ(entry.method, device::zip::kMethodStored);
        }
    }
    EXPECT_EQ(archive_read_back::unzipListedNames(archiveFile(kIdentifier)), names);
    const auto tested = archive_read_back::runUnzip({ "-t", archiveFile(kIdentifier) });
    EXPECT_EQ(tested.status, 0) << tested.output;
}

// A bundle's own information list is kept as it is; an application listed without a folder is archived as
// its information list alone, in a bundle folder named after it.
TEST_F(ApplicationArchiverTest, ABundlesOwnInformationStaysAndAnApplicationWithoutAFolderGetsTheListsAlone)
{
    listApplication(true);
    makeFolder({ { "Reader.app/Info.plist", "the bundle's own" }, { "Reader.app/Reader", "program" } });
    ASSERT_TRUE(device::ApplicationArchiver::archive(kIdentifier));
    auto entries = archive_read_back::readArchive(archiveFile(kIdentifier));
    ASSERT_TRUE(entries);
    EXPECT_EQ(treeOf(*entries), (Tree { { "Payload/Reader.app", std::nullopt },
                                    { "Payload/Reader.app/Info.plist", "the bundle's own" },
                                    { "Payload/Reader.app/Reader", "program" } }));

    listApplication(false);
    ASSERT_TRUE(device::ApplicationArchiver::archive(kIdentifier));
    entries = archive_read_back::readArchive(archiveFile(kIdentifier));
    ASSERT_TRUE(entries);
    ASSERT_EQ(entries->size(), 1u);
    EXPECT_EQ((*entries)[0].name, "Payload/星澜阅读.app/Info.plist");
    const ns::Value info = infoIn(treeOf(*entries), "Payload/星澜阅读.app/Info.plist");
    EXPECT_EQ(info["CFBundleIdentifier"].stringValue(), kIdentifier);
    EXPECT_EQ(info["CFBundleVersion"].stringValue(), "1.0");
}

// An application whose folder the phone cannot read is not archived, and an archive made before stays.
TEST_F(ApplicationArchiverTest, AFolderThatCannotBeReadLeavesTheArchiveThatWasThere)
{
    listApplication(false);
    ASSERT_TRUE(device::ApplicationArchiver::archive(kIdentifier));
    const auto before = ns::readFile(archiveFile(kIdentifier));
    ASSERT_TRUE(before);

    listApplication(true);
    EXPECT_FALSE(device::ApplicationArchiver::archive(kIdentifier)) << "the folder is missing";
    EXPECT_EQ(ns::readFile(archiveFile(kIdentifier)), before);
    EXPECT_EQ(ns::FileManager::defaultManager().contentsOfDirectoryAtPath(device::PhoneMedia::folder() + "/ApplicationArchives"),
        std::vector<std::string> { std::string(kIdentifier) + ".zip" });
}

// A folder of the application that cannot be read fails the archive as a file that cannot be read does, naming
// it, where it used to go into the archive empty; the archive made before stays, with no temporary file
// beside it.
TEST_F(ApplicationArchiverTest, AFolderThatCannotBeReadFailsTheArchiveAsAFileDoes)
{
    listApplication(false);
    ASSERT_TRUE(device::ApplicationArchiver::archive(kIdentifier));
    const auto before = ns::readFile(archiveFile(kIdentifier));
    ASSERT_TRUE(before);
    listApplication(true);
    makeFolder(readerFolder());

    struct Case {
        const char* what;
        std::string path;
        bool isFolder;
    };
    const Case cases[] = {
        { "a file", "Documents/books/卷一/chapter1.txt", false },
        { "a folder", "Documents/books/卷一", true },
        { "a folder of the bundle", "星澜阅读.app/zh-Hans.lproj", true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        device::ArchiveResult result;
        {
            testing_support::UnreadableItem unreadable(applicationFolder() + "/" + c.path);
            result = device::ApplicationArchiver::archive(kIdentifier);
        }
        EXPECT_FALSE(result);
        EXPECT_EQ(result.failure, device::ArchiveFailure::CannotRead);
        EXPECT_EQ(result.unreadable, c.path);
        EXPECT_EQ(result.unreadableIsFolder, c.isFolder);
        EXPECT_EQ(ns::readFile(archiveFile(kIdentifier)), before);
        EXPECT_EQ(ns::FileManager::defaultManager().contentsOfDirectoryAtPath(device::PhoneMedia::folder() + "/ApplicationArchives"),
            std::vector<std::string> { std::string(kIdentifier) + ".zip" });
    }
    EXPECT_TRUE(device::ApplicationArchiver::archive(kIdentifier)) << "readable again";
}

} // namespace application_archiver_tests
