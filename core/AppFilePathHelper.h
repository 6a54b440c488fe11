#pragma once
// The locations of downloaded items: the working folder Documents/CacheData, the install folder
// Documents/IPA and the download folder Caches/IPA, all made when the instance is made (a folder
// removed later is not made again). Making the instance (at start-up) also removes the temporary files that
// install copies killed part-way left in the install folder, and registers deleteIpaFileWith as the remover of
// a download record's file (AppUpdateInfo::removeUpdateApp).
//
// An item's files are named by its id in decimal, a "-" and its version: "<id>-<version>.mp4" for the
// download and the install copy, "<id>-<version>.tmp" for the temporary download. These operations are the
// one place that names an item's files. A version comes from outside, so it must be empty or one safe path
// component (no "/", no NUL, not "." or ".."), and the whole file name it makes must be one the file system
// holds, also as the longer name of the temporary file a copy is first written to; for any other version the
// path operations answer nothing and log a line.
//
// Also: the install step (a repaired copy of a finished download put into the install folder), the
// packages the user put into Documents, and MD5 / SHA-1 of a text as lowercase hexadecimal.
//
// Threads: any thread may call getInstance and every operation; the folders' paths never change after
// creation, and file work runs on the calling thread.

#include "foundation/Object.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class AppFilePathHelper : public ns::Object {
public:
    static constexpr const char* kWorkingFolderName = "CacheData";
    static constexpr const char* kPackageFolderName = "IPA";

    AppFilePathHelper(const AppFilePathHelper&) = delete;
    AppFilePathHelper& operator=(const AppFilePathHelper&) = delete;

    // The one instance, made on the first call (which makes the folders). A shared instance: after a reset for
    // tests the next one takes the roots from FilePathHelper again and makes the folders again.
    static AppFilePathHelper& getInstance();

    std::string getWorkingRootDirectory() const; // Documents/CacheData
    std::string getZipIpaRootDirectory() const;  // Documents/IPA
    std::string getCacheIpaRootDirectory() const; // Caches/IPA

    // Caches/IPA/<id>-<version>.mp4, or nothing when Caches/IPA is not there now or the version is refused.
    std::optional<std::string> getIpaFilePathWith(std::uint64_t appId, const std::string& version) const;
    // Deletes Caches/IPA/<id>-<version>.mp4 when it is there.
    static void deleteIpaFileWith(std::uint64_t appId, const std::string& version);
    // Caches/IPA/<id>-<version>.tmp, or nothing in the same cases.
    std::optional<std::string> getIpaTempFilePathWith(std::uint64_t appId, const std::string& version) const;
    // Copies the download file to Documents/IPA/<id>-<version>.mp4, repaired (see PackageRepair::copyRepaired),
    // and answers that path whether or not the copy worked; nothing for a refused version. The copy appears
    // whole or not at all; an install copy already there is kept and not touched again.
    std::optional<std::string> getInstallIpaPathWith(std::uint64_t appId, const std::string& version) const;
    // Undoes the store's marking of a package where it is (see PackageRepair::repairFile): -1 when the file
    // cannot be opened, holds fewer than 4 bytes or, marked, cannot be written back; else 0.
    std::int32_t handleZipFile(const std::string& path) const;
    // Full paths of the files ending ".ipa" directly in Documents, then of those anywhere below
    // Documents/Inbox, in listing order.
    std::vector<std::string> getAllIpaPathsInDocument() const;

    // The digest of the text's bytes up to its first zero byte, as lowercase hexadecimal (32 or 40 digits).
    static std::string md5(const std::string& text);
    static std::string sha1(const std::string& text);

private:
    // Takes the roots from FilePathHelper and makes the folders.
    AppFilePathHelper();
    // The item's file name by the format, or nothing (with a log line) when the version is refused or the name
    // would be too long.
    static std::optional<std::string> fileName(std::uint64_t appId, const std::string& version, const char* format);
    // The item's file by the format in Caches/IPA, or nothing when that folder is not there now or the
    // version is refused.
    std::optional<std::string> downloadFolderPath(std::uint64_t appId, const std::string& version, const char* format) const;

    std::string m_baseRoot;
    std::string m_cacheRoot;
    std::string m_workingRoot;
    std::string m_zipIpaRoot;
};
