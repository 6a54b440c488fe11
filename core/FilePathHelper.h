#pragma once
// The application's Documents and Caches folders, with file and folder operations, folder sizes, a size
// text and the free and total space of the file system that holds Documents.
//
// The two folders come from the sandbox when their paths lie inside an application container (they
// contain "Application"); otherwise the fixed folders kFallbackDocumentPath and kFallbackCachePath stand
// in, which are not made here (creating a sub-folder below one makes it). The paths are read once, when
// the instance is made, and never change after that. Every file operation uses the helper's own file
// manager and reports failure as false, an empty list or 0, without a log line.
//
// Threads: any thread may call getInstance and every operation; operations run on the calling thread.

#include "foundation/Object.h"

#include <cstdint>
#include <string>
#include <vector>

namespace ns {
class FileManager;
}

class FilePathHelper : public ns::Object {
public:
    static constexpr const char* kFallbackDocumentPath = "/User/Library/Zelvano/Documents/";
    static constexpr const char* kFallbackCachePath = "/User/Library/Zelvano/Library/";

    FilePathHelper(const FilePathHelper&) = delete;
    FilePathHelper& operator=(const FilePathHelper&) = delete;

    // The one instance, made on the first call. A shared instance: after a reset for tests the next one reads
    // the sandbox's folders again (tests install a fresh container each).
    static FilePathHelper& getInstance();

    std::string getAPPDocumentPath() const;
    std::string getAPPCachePath() const;

    // Names (not paths) of the entries directly in Documents, or in the folder, whose path extension is
    // exactly the given one, in listing order.
    std::vector<std::string> getAllFileInDocument(const std::string& extension) const;
    std::vector<std::string> getFilesInDirectory(const std::string& folder, const std::string& extension) const;
    // Names of the entries directly in the folder that are folders; empty when it cannot be listed.
    std::vector<std::string> getSubDirectoryInDirectory(const std::string& folder) const;

    // Both make the folder at the given full path with any missing parents (the names say nothing about
    // where); true when it was made or was already there.
    bool createDirectoryInCache(const std::string& path) const;
    bool createDirectoryInDocument(const std::string& path) const;
    // Makes an empty file at the path, replacing an existing file.
    bool createFileAtPath(const std::string& path) const;
    // True when no folder is at the path (nothing is done) or when it was removed with its contents.
    bool deleteDirectory(const std::string& path) const;
    // Removes whatever is at the path.
    bool deleteFile(const std::string& path) const;
    // Both fail when anything exists at the destination, leaving it as it was.
    bool copyItemAtPath(const std::string& from, const std::string& to) const;
    bool moveItemAtPath(const std::string& from, const std::string& to) const;
    // Something that is not a folder exists at the path.
    bool isFileExist(const std::string& path) const;
    bool isDirectoryExist(const std::string& path) const;

    // The sum of the size of every entry of a deep walk of the folder (files and sub-folders alike);
    // 0 when the walk finds nothing.
    double getDirectorySizeForPath(const std::string& folder) const;
    // The same sum over the application's container (the folder that holds Documents).
    double getApplicationSize() const;
    // The same sum as a size text: whole GB, MB, KB or bytes with at least two digits ("00B", "01KB").
    std::string getApplicationSize(const std::string& folder) const;
    // The size text of a byte count, as getApplicationSize(folder) writes it.
    static std::string sizeText(std::uint64_t bytes);

    // Free and total bytes of the file system that holds Documents; 0 when it reports nothing.
    double getFileSystemFreeSize() const;
    double getFileSystemTotalSize() const;

private:
    // Reads the two folders' paths.
    FilePathHelper();

    std::string m_appDocumentPath;
    std::string m_appCachePath;
    ns::Ref<ns::FileManager> m_fileManager;
};
