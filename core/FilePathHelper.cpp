/*
 * Resolves the app's Documents and Caches folders once, when the shared instance is built, and
 * wraps a single file manager for listing, creating, removing, copying and moving entries. It also
 * sums folder sizes, turns byte counts into short size texts and reports the space on the file
 * system that holds Documents. Each method forwards to that file manager and returns its answer
 * unchanged, except deleteDirectory, which checks first, and the size methods, which convert the
 * result.
 */
#include "core/FilePathHelper.h"

#include "foundation/FileManager.h"
#include "foundation/Format.h"
#include "foundation/PathText.h"
#include "foundation/Sandbox.h"
#include "foundation/SharedInstance.h"
#include "foundation/Text.h"

namespace {

// A path outside an application container is not the app's own: the fixed folders stand in for it.
constexpr const char* kContainerMark = "Application";

} // namespace

FilePathHelper::FilePathHelper() : m_fileManager(ns::alloc<ns::FileManager>())
{
    // Each folder is checked on its own, so one can come from the sandbox while the other falls
    // back to its fixed path.
    const std::string documents = ns::Sandbox::documentsPath();
    m_appDocumentPath = ns::contains(documents, kContainerMark) ? documents : kFallbackDocumentPath;
    const std::string caches = ns::Sandbox::cachesPath();
    m_appCachePath = ns::contains(caches, kContainerMark) ? caches : kFallbackCachePath;
}

FilePathHelper& FilePathHelper::getInstance()
{
    return ns::SharedInstance<FilePathHelper>::get([] { return ns::Ref<FilePathHelper>(new FilePathHelper()); });
}

std::string FilePathHelper::getAPPDocumentPath() const
{
    return m_appDocumentPath;
}

std::string FilePathHelper::getAPPCachePath() const
{
    return m_appCachePath;
}

std::vector<std::string> FilePathHelper::getAllFileInDocument(const std::string& extension) const
{
    return getFilesInDirectory(m_appDocumentPath, extension);
}

std::vector<std::string> FilePathHelper::getFilesInDirectory(const std::string& folder, const std::string& extension) const
{
    std::vector<std::string> names;
    // The listing is a temporary that lives until the loop ends, so its names can be moved out
    // instead of copied. Extensions must match exactly, so letter case counts.
    for (std::string& name : m_fileManager->contentsOfDirectoryAtPath(folder)) {
        if (ns::pathExtension(name) == extension)
            names.push_back(std::move(name));
    }
    return names;
}

std::vector<std::string> FilePathHelper::getSubDirectoryInDirectory(const std::string& folder) const
{
    std::vector<std::string> names;
    for (std::string& name : m_fileManager->contentsOfDirectoryAtPath(folder)) {
        bool isFolder = false;
        // The listing returns bare names, so each one is joined to the folder before the test.
        // Otherwise the test would look at a path relative to the current directory.
        if (m_fileManager->fileExistsAtPath(ns::stringByAppendingPathComponent(folder, name), isFolder) && isFolder)
            names.push_back(std::move(name));
    }
    return names;
}

bool FilePathHelper::createDirectoryInCache(const std::string& path) const
{
    return m_fileManager->createDirectoryAtPath(path, true);
}

bool FilePathHelper::createDirectoryInDocument(const std::string& path) const
{
    return m_fileManager->createDirectoryAtPath(path, true);
}

bool FilePathHelper::createFileAtPath(const std::string& path) const
{
    return m_fileManager->createFileAtPath(path, ns::Data {});
}

bool FilePathHelper::deleteDirectory(const std::string& path) const
{
    // If a file, not a folder, is at the path, it is left in place and the result is still true.
    if (!isDirectoryExist(path))
        return true;
    return m_fileManager->removeItemAtPath(path);
}

bool FilePathHelper::deleteFile(const std::string& path) const
{
    return m_fileManager->removeItemAtPath(path);
}

bool FilePathHelper::copyItemAtPath(const std::string& from, const std::string& to) const
{
    return m_fileManager->copyItemAtPath(from, to);
}

bool FilePathHelper::moveItemAtPath(const std::string& from, const std::string& to) const
{
    return m_fileManager->moveItemAtPath(from, to);
}

bool FilePathHelper::isFileExist(const std::string& path) const
{
    bool isFolder = false;
    // fileExistsAtPath fills isFolder only when something exists; when nothing exists the first
    // operand is false and the flag is not read.
    return m_fileManager->fileExistsAtPath(path, isFolder) && !isFolder;
}

bool FilePathHelper::isDirectoryExist(const std::string& path) const
{
    bool isFolder = false;
    return m_fileManager->fileExistsAtPath(path, isFolder) && isFolder;
}

double FilePathHelper::getDirectorySizeForPath(const std::string& folder) const
{
    return static_cast<double>(m_fileManager->folderSizeAtPath(folder, ns::FolderSizeCounting::EveryEntry));
}

double FilePathHelper::getApplicationSize() const
{
    // This measures the parent of whichever Documents path the constructor chose.
    return getDirectorySizeForPath(ns::stringByDeletingLastPathComponent(m_appDocumentPath));
}

std::string FilePathHelper::getApplicationSize(const std::string& folder) const
{
    return sizeText(m_fileManager->folderSizeAtPath(folder, ns::FolderSizeCounting::EveryEntry));
}

// Precision .2 on an unsigned integer pads it to at least two digits. For example, 1536 bytes is
// 1536/1024 = 1, giving "01KB", and 3,500,000 bytes is 3 MB, giving "03MB".
std::string FilePathHelper::sizeText(std::uint64_t bytes)
{
    constexpr std::uint64_t kKB = 1024;
    constexpr std::uint64_t kMB = kKB * 1024;
    constexpr std::uint64_t kGB = kMB * 1024;
    // Whole units only: the remainder is dropped, and at least two digits are written.
    if (bytes >= kGB)
        return ns::format("%.2lluGB", bytes / kGB);
    if (bytes >= kMB)
        return ns::format("%.2lluMB", bytes / kMB);
    if (bytes >= kKB)
        return ns::format("%.2lluKB", bytes / kKB);
    return ns::format("%.2lluB", bytes);
}

double FilePathHelper::getFileSystemFreeSize() const
{
    // Space is measured at the Documents path, so a fallback path reports the file system that
    // holds that path.
    return static_cast<double>(m_fileManager->freeSpaceAtPath(m_appDocumentPath));
}

double FilePathHelper::getFileSystemTotalSize() const
{
    return static_cast<double>(m_fileManager->totalSpaceAtPath(m_appDocumentPath));
}
