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

// What the package holds of one application: its folder on the phone, where there is one, and the information
// list the phone keeps for it.
class ApplicationPackage {
public:
    ApplicationPackage(ZipWriter& writer, const ns::Data& info)
        : m_writer(writer)
        , m_info(info)
    {
    }

    // Every folder and regular file below the application's folder, its bundles first (links and other
    // special files left out); false when the folder is missing, or an item vanishes or cannot be written.
    bool addFolder(const std::string& folder)
    {
        ns::FileManager& files = ns::FileManager::defaultManager();
        if (itemType(folder) != S_IFDIR)
            return false;
        for (const std::string& name : files.contentsOfDirectoryAtPath(folder)) {
            if (name.ends_with(".app") && itemType(joined(folder, name)) == S_IFDIR)
                m_bundles.insert(name);
        }
        std::vector<std::string> paths = files.subpathsAtPath(folder);
        std::stable_partition(paths.begin(), paths.end(), [this](const std::string& path) { return isInBundle(path); });
        return std::all_of(paths.begin(), paths.end(), [&](const std::string& path) { return addItem(folder, path); });
    }

    // When no bundle was added (no folder, or none in it): the information list alone, in a bundle folder of
    // the given name.
    bool addInfoUnlessBundled(const std::string& bundleName)
    {
        return !m_bundles.empty() || m_writer.addData(std::string(kPayloadFolder) + bundleName + "/" + kInfoFileName, m_info);
    }

private:
    static std::string joined(const std::string& folder, const std::string& path) { return folder + "/" + path; }

    bool isInBundle(const std::string& path) const { return m_bundles.contains(path.substr(0, path.find('/'))); }

    // The bundles go into the package's payload, all else of the folder into its container.
    std::string entryName(const std::string& path) const
    {
        return (isInBundle(path) ? kPayloadFolder : kContainerFolder) + path;
    }

    bool addItem(const std::string& folder, const std::string& path)
    {
        const std::string local = joined(folder, path);
        const mode_t type = itemType(local);
        if (type == 0)
            return false;
        if (type == S_IFREG)
            return m_writer.addFile(entryName(path), local);
        if (type != S_IFDIR) {
            ns::log("ApplicationArchiver: " + local + " is neither a file nor a folder, left out of the archive");
            return true;
        }
        if (!m_writer.addFolder(entryName(path) + "/", local))
            return false;
        // A bundle without an information list of its own gets the phone's.
        const bool bundleWithoutInfo = m_bundles.contains(path) && itemType(joined(local, kInfoFileName)) != S_IFREG;
        return !bundleWithoutInfo || m_writer.addData(entryName(path) + "/" + kInfoFileName, m_info);
    }

    ZipWriter& m_writer;
    const ns::Data& m_info;
    std::set<std::string> m_bundles; // the bundle folders directly in the application's folder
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

bool ApplicationArchiver::archive(const std::string& identifier)
{
    const auto path = localArchivePath(identifier);
    if (!path)
        return false;
    const auto applications = InstalledApplications::read();
    if (!applications || applications->find(identifier) == applications->end()) {
        ns::log("ApplicationArchiver: the phone lists no application \"" + identifier + "\"");
        return false;
    }
    const ns::Value& entry = applications->find(identifier)->second;
    const auto textOf = [&entry](const char* key) { return entry[key].isText() ? entry[key].asText() : std::string(); };
    const std::string version = textOf(InstalledApplications::kVersionKey);
    const std::string name = textOf(InstalledApplications::kNameKey);
    const std::string folder = textOf(InstalledApplications::kPathKey);
    if (version.empty()) {
        ns::log("ApplicationArchiver: the phone lists \"" + identifier + "\" without a version");
        return false;
    }
    ns::Dictionary info { { "CFBundleIdentifier", identifier }, { "CFBundleVersion", version } };
    if (!name.empty())
        info.emplace("CFBundleDisplayName", name);
    const auto plist = ns::PropertyList::write(ns::Value(info), ns::PropertyList::Format::Xml);
    if (!plist || !ns::FileManager::defaultManager().createDirectoryAtPath(ns::stringByDeletingLastPathComponent(*path), true)) {
        ns::log("ApplicationArchiver: the archive of \"" + identifier + "\" could not be written");
        return false;
    }
    ZipWriter writer(*path);
    ApplicationPackage package(writer, *plist);
    if (!folder.empty() && !package.addFolder(folder)) {
        ns::log("ApplicationArchiver: the folder of \"" + identifier + "\" could not be archived");
        return false;
    }
    if (!package.addInfoUnlessBundled(bundleFolderName(name, identifier)) || !writer.finish()) {
        ns::log("ApplicationArchiver: the archive of \"" + identifier + "\" could not be written");
        return false;
    }
    return true;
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
