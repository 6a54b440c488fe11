#include "device/ApplicationArchiver.h"

#include "device/InstalledApplications.h"
#include "device/PhoneMedia.h"
#include "device/ZipWriter.h"
#include "foundation/FileManager.h"
#include "foundation/Log.h"
#include "foundation/PathText.h"
#include "foundation/PropertyList.h"
#include "foundation/Value.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <optional>
#include <set>
#include <vector>

namespace device {

namespace {

constexpr const char* kPayloadFolder = "Payload/";
constexpr const char* kContainerFolder = "Container/";
constexpr const char* kInfoFileName = "Info.plist";

// The application's folder name in the package when the phone has no bundle folder for it: its name when that
// is one path component, else its identifier.
std::string bundleFolderName(const std::string& name, const std::string& identifier)
{
    const bool usable = !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
    return (usable ? name : identifier) + ".app";
}

// The type bits of the item's own mode (a link answers for itself); 0 when it is missing.
mode_t itemType(const std::string& path)
{
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0 ? status.st_mode & S_IFMT : 0;
}

// Why the writer failed (CannotWrite when it names no reason).
ArchiveFailure failureOf(const ZipWriter& writer)
{
    return writer.failure() == ArchiveFailure::None ? ArchiveFailure::CannotWrite : writer.failure();
}

// The failure in the words of the log.
std::string reasonForLog(const ArchiveResult& result)
{
    switch (result.failure) {
    case ArchiveFailure::CannotRead:
        return "\"" + result.unreadable + "\" in its folder cannot be read";
    case ArchiveFailure::NoRoom:
        return "the disk is full";
    case ArchiveFailure::TooLarge:
        return "an entry is too large for the format";
    case ArchiveFailure::Stopped:
        return "it was stopped";
    default:
        return "it could not be written";
    }
}

// What the package holds of one application: its folder on the phone, where there is one, and the information
// list the phone keeps for it.
class ApplicationPackage {
public:
    ApplicationPackage(ZipWriter& writer, const ns::Data& info)
        : m_writer(writer)
        , m_info(info)
    {
    }

    // Every folder and regular file below the application's folder, depth first in name order, its bundles
    // first (links and other special files left out); false when the folder or an item below it cannot be
    // read, or an entry cannot be written.
    bool addFolder(const std::string& folder)
    {
        m_folder = folder;
        auto names = itemType(folder) == S_IFDIR ? listed(folder) : std::nullopt;
        if (!names)
            return unreadable("", true);
        for (const std::string& name : *names) {
            if (name.ends_with(".app") && itemType(joined(folder, name)) == S_IFDIR)
                m_bundles.insert(name);
        }
        std::stable_partition(names->begin(), names->end(), [this](const std::string& name) { return m_bundles.contains(name); });
        return std::all_of(names->begin(), names->end(), [this](const std::string& name) { return addItem(name); });
    }

    // When no bundle was added (no folder, or none in it): the information list alone, in a bundle folder of
    // the given name.
    bool addInfoUnlessBundled(const std::string& bundleName)
    {
        return !m_bundles.empty() || written(m_writer.addData(std::string(kPayloadFolder) + bundleName + "/" + kInfoFileName, m_info), "", false);
    }

    // Why an add or the archive's end failed.
    ArchiveResult failure() const
    {
        return m_failure.failure != ArchiveFailure::None ? m_failure : ArchiveResult { failureOf(m_writer) };
    }

private:
    static std::string joined(const std::string& folder, const std::string& path) { return folder + "/" + path; }

    // The folder's entry names in order; nothing when it cannot be listed.
    static std::optional<std::vector<std::string>> listed(const std::string& folder)
    {
        std::string error;
        auto names = ns::FileManager::defaultManager().contentsOfDirectoryAtPath(folder, &error);
        if (!error.empty())
            return std::nullopt;
        return names;
    }

    bool isInBundle(const std::string& path) const { return m_bundles.contains(path.substr(0, path.find('/'))); }

    // The bundles go into the package's payload, all else of the folder into its container.
    std::string entryName(const std::string& path) const
    {
        return (isInBundle(path) ? kPayloadFolder : kContainerFolder) + path;
    }

    // The item at `path` (relative to the application's folder), and a folder's items after it.
    bool addItem(const std::string& path)
    {
        const std::string local = joined(m_folder, path);
        const mode_t type = itemType(local);
        if (type == 0)
            return unreadable(path, false); // it vanished, or cannot be looked at
        if (type == S_IFREG)
            return written(m_writer.addFile(entryName(path), local), path, false);
        if (type != S_IFDIR) {
            ns::log("ApplicationArchiver: " + local + " is neither a file nor a folder, left out of the archive");
            return true;
        }
        // A folder is listed before its entry is written: one that cannot be listed fails the archive as an
        // unreadable file does, rather than going in empty.
        const auto names = listed(local);
        if (!names)
            return unreadable(path, true);
        if (!written(m_writer.addFolder(entryName(path) + "/", local), path, true))
            return false;
        // A bundle without an information list of its own gets the phone's.
        const bool bundleWithoutInfo = m_bundles.contains(path) && itemType(joined(local, kInfoFileName)) != S_IFREG;
        if (bundleWithoutInfo && !written(m_writer.addData(entryName(path) + "/" + kInfoFileName, m_info), path, true))
            return false;
        return std::all_of(names->begin(), names->end(), [&](const std::string& name) { return addItem(path + "/" + name); });
    }

    // The writer's answer for the item; on failure its reason is kept, naming the item when it could not be read.
    bool written(bool added, const std::string& path, bool isFolder)
    {
        if (added)
            return true;
        m_failure.failure = failureOf(m_writer);
        if (m_failure.failure == ArchiveFailure::CannotRead) {
            m_failure.unreadable = path;
            m_failure.unreadableIsFolder = isFolder;
        }
        return false;
    }

    bool unreadable(const std::string& path, bool isFolder)
    {
        m_failure = { ArchiveFailure::CannotRead, path, isFolder };
        return false;
    }

    ZipWriter& m_writer;
    const ns::Data& m_info;
    std::string m_folder;
    std::set<std::string> m_bundles; // the bundle folders directly in the application's folder
    ArchiveResult m_failure;
};

std::optional<std::string> localArchivePath(const std::string& identifier)
{
    const auto phonePath = ApplicationArchiver::archivePath(identifier);
    return phonePath ? PhoneMedia::localPath(*phonePath) : std::nullopt;
}

} // namespace

bool ApplicationArchiver::isArchivableIdentifier(const std::string& identifier)
{
    const bool allowed = std::all_of(identifier.begin(), identifier.end(), [](unsigned char c) {
        return std::isalnum(c) || c == '.' || c == '-' || c == '_';
    });
    return allowed && !identifier.empty() && identifier != "." && identifier.find("..") == std::string::npos;
}

std::optional<std::string> ApplicationArchiver::archivePath(const std::string& identifier)
{
    if (!isArchivableIdentifier(identifier)) {
        ns::log("ApplicationArchiver: \"" + identifier + "\" cannot name an archive");
        return std::nullopt;
    }
    return ns::stringByAppendingPathComponent(kArchiveFolder, identifier + ".zip");
}

ArchiveResult ApplicationArchiver::archive(const std::string& identifier, const ShouldStop& shouldStop)
{
    const auto path = localArchivePath(identifier);
    if (!path)
        return { ArchiveFailure::Unavailable };
    const auto applications = InstalledApplications::read();
    if (!applications || applications->find(identifier) == applications->end()) {
        ns::log("ApplicationArchiver: the phone lists no application \"" + identifier + "\"");
        return { ArchiveFailure::Unavailable };
    }
    const ns::Value& entry = applications->find(identifier)->second;
    const auto textOf = [&entry](const char* key) { return entry[key].isText() ? entry[key].asText() : std::string(); };
    const std::string version = textOf(InstalledApplications::kVersionKey);
    const std::string name = textOf(InstalledApplications::kNameKey);
    const std::string folder = textOf(InstalledApplications::kPathKey);
    if (version.empty()) {
        ns::log("ApplicationArchiver: the phone lists \"" + identifier + "\" without a version");
        return { ArchiveFailure::Unavailable };
    }
    ns::Dictionary info { { "CFBundleIdentifier", identifier }, { "CFBundleVersion", version } };
    if (!name.empty())
        info.emplace("CFBundleDisplayName", name);
    const auto plist = ns::PropertyList::write(ns::Value(info), ns::PropertyList::Format::Xml);
    if (!plist || !ns::FileManager::defaultManager().createDirectoryAtPath(ns::stringByDeletingLastPathComponent(*path), true)) {
        ns::log("ApplicationArchiver: the archive of \"" + identifier + "\" could not be written");
        return { ArchiveFailure::CannotWrite };
    }
    ZipWriter writer(*path);
    writer.setShouldStop(shouldStop);
    ApplicationPackage package(writer, *plist);
    if ((folder.empty() || package.addFolder(folder)) && package.addInfoUnlessBundled(bundleFolderName(name, identifier))
        && writer.finish())
        return {};
    const ArchiveResult failure = package.failure();
    ns::log("ApplicationArchiver: no archive of \"" + identifier + "\": " + reasonForLog(failure));
    return failure;
}

bool ApplicationArchiver::removeArchive(const std::string& identifier)
{
    const auto path = localArchivePath(identifier);
    if (!path)
        return false;
    ns::FileManager& files = ns::FileManager::defaultManager();
    return !files.fileExistsAtPath(*path) || files.removeItemAtPath(*path);
}

} // namespace device
