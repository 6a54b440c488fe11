#include "device/ApplicationArchiver.h"

#include "device/InstalledApplications.h"
#include "device/PhoneMedia.h"
#include "device/ZipArchive.h"
#include "foundation/FileIO.h"
#include "foundation/FileManager.h"
#include "foundation/LittleEndian.h"
#include "foundation/Log.h"
#include "foundation/PathText.h"
#include "foundation/PropertyList.h"
#include "foundation/Value.h"

#include <zlib.h>

#include <algorithm>
#include <cctype>

namespace device {

namespace {

constexpr std::uint16_t kVersionNeeded = 20;
constexpr std::uint16_t kUTF8NamesFlag = 0x0800;
// 1 January 1980, the earliest date the format holds: the archive is the same whenever it is made.
constexpr std::uint16_t kDosDate = (0 << 9) | (1 << 5) | 1;

// A ZIP archive of one stored entry.
ns::Data storedArchive(const std::string& name, const ns::Data& contents)
{
    const auto crc = static_cast<std::uint32_t>(crc32(0, contents.data(), static_cast<uInt>(contents.size())));
    const auto size = static_cast<std::uint32_t>(contents.size());
    const auto nameLength = static_cast<std::uint16_t>(name.size());
    const auto appendCommonFields = [&](ns::Data& bytes) {
        ns::appendLittleEndian16(bytes, kVersionNeeded);
        ns::appendLittleEndian16(bytes, kUTF8NamesFlag);
        ns::appendLittleEndian16(bytes, zip::kMethodStored);
        ns::appendLittleEndian16(bytes, 0); // time
        ns::appendLittleEndian16(bytes, kDosDate);
        ns::appendLittleEndian32(bytes, crc);
        ns::appendLittleEndian32(bytes, size); // compressed
        ns::appendLittleEndian32(bytes, size);
        ns::appendLittleEndian16(bytes, nameLength);
        ns::appendLittleEndian16(bytes, 0); // extra field
    };

    ns::Data bytes;
    ns::appendLittleEndian32(bytes, ZipLocalHeader::kSignature);
    appendCommonFields(bytes);
    bytes.insert(bytes.end(), name.begin(), name.end());
    bytes.insert(bytes.end(), contents.begin(), contents.end());

    const auto centralOffset = static_cast<std::uint32_t>(bytes.size());
    ns::appendLittleEndian32(bytes, ZipCentralHeader::kSignature);
    ns::appendLittleEndian16(bytes, kVersionNeeded); // made by
    appendCommonFields(bytes);
    ns::appendLittleEndian16(bytes, 0); // comment
    ns::appendLittleEndian16(bytes, 0); // disk
    ns::appendLittleEndian16(bytes, 0); // internal attributes
    ns::appendLittleEndian32(bytes, 0); // external attributes
    ns::appendLittleEndian32(bytes, 0); // offset of the local header
    bytes.insert(bytes.end(), name.begin(), name.end());
    const auto centralSize = static_cast<std::uint32_t>(bytes.size() - centralOffset);

    ns::appendLittleEndian32(bytes, ZipEndRecord::kSignature);
    ns::appendLittleEndian16(bytes, 0); // this disk
    ns::appendLittleEndian16(bytes, 0); // the central directory's disk
    ns::appendLittleEndian16(bytes, 1); // entries on this disk
    ns::appendLittleEndian16(bytes, 1); // entries
    ns::appendLittleEndian32(bytes, centralSize);
    ns::appendLittleEndian32(bytes, centralOffset);
    ns::appendLittleEndian16(bytes, 0); // comment
    return bytes;
}

// The application's folder name in the package: its name when that is one path component, else its
// identifier.
std::string bundleFolderName(const std::string& name, const std::string& identifier)
{
    const bool usable = !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
    return (usable ? name : identifier) + ".app";
}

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
    if (version.empty()) {
        ns::log("ApplicationArchiver: the phone lists \"" + identifier + "\" without a version");
        return false;
    }
    ns::Dictionary info { { "CFBundleIdentifier", identifier }, { "CFBundleVersion", version } };
    if (!name.empty())
        info.emplace("CFBundleDisplayName", name);
    const auto plist = ns::PropertyList::write(ns::Value(info), ns::PropertyList::Format::Xml);
    const std::string entryName = "Payload/" + bundleFolderName(name, identifier) + "/Info.plist";
    if (!plist || !ns::FileManager::defaultManager().createDirectoryAtPath(ns::stringByDeletingLastPathComponent(*path), true)
        || !ns::writeFileAtomically(*path, storedArchive(entryName, *plist))) {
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
