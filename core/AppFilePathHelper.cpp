#include "core/AppFilePathHelper.h"

#include "core/FilePathHelper.h"
#include "core/PackageRepair.h"
#include "device/ApplicationArchiver.h"
#include "device/PhoneMedia.h"
#include "foundation/Digest.h"
#include "foundation/FileIO.h"
#include "foundation/FileManager.h"
#include "foundation/Format.h"
#include "foundation/PathText.h"
#include "foundation/SharedInstance.h"
#include "models/AppUpdateInfo.h"

namespace {

constexpr const char* kInboxFolderName = "Inbox";
constexpr const char* kPackageExtension = "ipa";
// An item's file names: its id in decimal, a "-", then its version. The id holds digits only, so the first
// "-" ends it and no two items share a name (without it, id 12 of version "3" and id 1 of version "23" would).
constexpr const char* kDownloadFileFormat = "%@-%@.mp4";
constexpr const char* kTemporaryFileFormat = "%@-%@.tmp";

// A version becomes part of a file name: it must be empty (a missing version is stored as an empty text)
// or one path component that cannot climb out of the folder.
bool isSafeVersion(const std::string& version)
{
    return version.empty() || ns::isSinglePathComponent(version);
}

// The file system must hold the whole name, and also the longer name of the temporary file under which a
// copy is written before it takes the name.
bool fitsAsFileName(const std::string& name)
{
    return ns::isSinglePathComponent(ns::atomicWriteTemporaryPath(name));
}

// The text's bytes up to its first zero byte.
std::string_view bytesBeforeZero(const std::string& text)
{
    return std::string_view(text).substr(0, text.find('\0'));
}

// The folders where the app makes files under an atomic write's temporary name: Documents (the settings, the
// seed database, packages the user put there, repaired in place), every folder below Documents/Inbox (packages
// handed over by other applications, repaired in place), the install folder (install copies), the download
// folder (the copies of backups and imported packages) and the phone's archive folder (the backups' archives).
std::vector<std::string> foldersOfTemporaries(
    const std::string& documents, const std::string& installFolder, const std::string& downloadFolder)
{
    std::vector<std::string> folders { documents, installFolder, downloadFolder };
    if (const auto archives = device::PhoneMedia::localPath(device::ApplicationArchiver::kArchiveFolder))
        folders.push_back(*archives);
    const std::string inbox = ns::stringByAppendingPathComponent(documents, kInboxFolderName);
    folders.push_back(inbox);
    const ns::FileManager& files = ns::FileManager::defaultManager();
    for (const std::string& relative : files.subpathsAtPath(inbox)) {
        // Its own type: a link to a folder elsewhere is not followed.
        const std::string item = ns::stringByAppendingPathComponent(inbox, relative);
        if (files.attributesOfItemAtPath(item)[ns::kFileType].stringValue() == ns::kFileTypeDirectory)
            folders.push_back(item);
    }
    return folders;
}

} // namespace

AppFilePathHelper::AppFilePathHelper()
{
    FilePathHelper& paths = FilePathHelper::getInstance();
    m_baseRoot = paths.getAPPDocumentPath();
    m_cacheRoot = paths.getAPPCachePath();
    m_workingRoot = ns::stringByAppendingPathComponent(m_baseRoot, kWorkingFolderName);
    m_zipIpaRoot = ns::stringByAppendingPathComponent(m_baseRoot, kPackageFolderName);
    for (const std::string& folder : { m_workingRoot, m_zipIpaRoot }) {
        if (!paths.isDirectoryExist(folder))
            paths.createDirectoryInDocument(folder);
    }
    if (const std::string downloads = getCacheIpaRootDirectory(); !paths.isDirectoryExist(downloads))
        paths.createDirectoryInCache(downloads);
    // Nothing is written yet: every temporary file of an atomic write in these folders was left by a process
    // killed part-way through it.
    for (const std::string& folder : foldersOfTemporaries(m_baseRoot, m_zipIpaRoot, getCacheIpaRootDirectory()))
        PackageRepair::removeLeftTemporaries(folder);
    AppUpdateInfo::setDownloadFileRemover(&AppFilePathHelper::deleteIpaFileWith);
}

AppFilePathHelper& AppFilePathHelper::getInstance()
{
    return ns::SharedInstance<AppFilePathHelper>::get([] { return ns::Ref<AppFilePathHelper>(new AppFilePathHelper()); });
}

std::string AppFilePathHelper::getWorkingRootDirectory() const
{
    return m_workingRoot;
}

std::string AppFilePathHelper::getZipIpaRootDirectory() const
{
    return m_zipIpaRoot;
}

std::string AppFilePathHelper::getCacheIpaRootDirectory() const
{
    return ns::stringByAppendingPathComponent(m_cacheRoot, kPackageFolderName);
}

std::optional<std::string> AppFilePathHelper::fileName(
    std::uint64_t appId, const std::string& version, const char* format)
{
    // The version itself is not written out: it may hold any byte.
    if (!isSafeVersion(version)) {
        ns::logFormat("AppFilePathHelper: refused the version of item %@: it is not one path component", appId);
        return std::nullopt;
    }
    std::string name = ns::format(format, appId, version);
    if (!fitsAsFileName(name)) {
        ns::logFormat("AppFilePathHelper: refused the version of item %@: the file name would be too long", appId);
        return std::nullopt;
    }
    return name;
}

std::optional<std::string> AppFilePathHelper::downloadFolderPath(
    std::uint64_t appId, const std::string& version, const char* format) const
{
    const auto name = fileName(appId, version, format);
    const std::string folder = getCacheIpaRootDirectory();
    if (!name || !FilePathHelper::getInstance().isDirectoryExist(folder))
        return std::nullopt;
    return ns::stringByAppendingPathComponent(folder, *name);
}

std::optional<std::string> AppFilePathHelper::getIpaFilePathWith(std::uint64_t appId, const std::string& version) const
{
    return downloadFolderPath(appId, version, kDownloadFileFormat);
}

void AppFilePathHelper::deleteIpaFileWith(std::uint64_t appId, const std::string& version)
{
    const FilePathHelper& files = FilePathHelper::getInstance();
    if (const auto path = getInstance().getIpaFilePathWith(appId, version); path && files.isFileExist(*path))
        files.deleteFile(*path);
}

std::optional<std::string> AppFilePathHelper::getIpaTempFilePathWith(std::uint64_t appId, const std::string& version) const
{
    return downloadFolderPath(appId, version, kTemporaryFileFormat);
}

std::optional<std::string> AppFilePathHelper::getInstallIpaPathWith(std::uint64_t appId, const std::string& version) const
{
    const auto name = fileName(appId, version, kDownloadFileFormat);
    if (!name)
        return std::nullopt;
    const std::string installPath = ns::stringByAppendingPathComponent(m_zipIpaRoot, *name);
    // An install copy is put in place whole and already repaired, so one that is there is kept as it is.
    if (FilePathHelper::getInstance().isFileExist(installPath))
        return installPath;
    const auto downloadPath = getIpaFilePathWith(appId, version);
    // The log lines name the item by its id only: the version is never written out.
    const std::string nameForLog = ns::format("AppFilePathHelper: the download of item %@", appId);
    if (!downloadPath)
        ns::logFormat("%@ is not there to install", nameForLog);
    else
        PackageRepair::copyRepaired(*downloadPath, installPath, nameForLog);
    return installPath;
}

std::int32_t AppFilePathHelper::handleZipFile(const std::string& path) const
{
    return PackageRepair::repairFile(path);
}

std::vector<std::string> AppFilePathHelper::getAllIpaPathsInDocument() const
{
    const ns::FileManager& files = ns::FileManager::defaultManager();
    std::vector<std::string> paths;
    for (const std::string& name : files.contentsOfDirectoryAtPath(m_baseRoot)) {
        if (ns::pathExtension(name) == kPackageExtension)
            paths.push_back(ns::stringByAppendingPathComponent(m_baseRoot, name));
    }
    const std::string inbox = ns::stringByAppendingPathComponent(m_baseRoot, kInboxFolderName);
    for (const std::string& relative : files.subpathsAtPath(inbox)) {
        if (ns::pathExtension(relative) == kPackageExtension)
            paths.push_back(ns::stringByAppendingPathComponent(inbox, relative));
    }
    return paths;
}

std::string AppFilePathHelper::md5(const std::string& text)
{
    return ns::md5Hex(bytesBeforeZero(text));
}

std::string AppFilePathHelper::sha1(const std::string& text)
{
    return ns::sha1Hex(bytesBeforeZero(text));
}
