#pragma once
// File and folder operations with the platform's semantics: every failing operation answers false, null or
// an empty result (and, when asked, an error text through the last parameter); nothing throws. Copy and move
// refuse an existing target and leave both items as they were. Items are looked at without following a final
// symbolic link except where the platform follows it (existence, readability, contents). Sizes are 64-bit.
// The manager holds no state: the shared one and any made with ns::alloc may be used from any thread.

#include "foundation/Object.h"
#include "foundation/Value.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ns {

// Attribute keys and file types of attributesOfItemAtPath().
inline constexpr const char* kFileSize = "NSFileSize";
inline constexpr const char* kFileType = "NSFileType";
inline constexpr const char* kFileModificationDate = "NSFileModificationDate";
inline constexpr const char* kFileCreationDate = "NSFileCreationDate";
inline constexpr const char* kFilePosixPermissions = "NSFilePosixPermissions";
inline constexpr const char* kFileTypeDirectory = "NSFileTypeDirectory";
inline constexpr const char* kFileTypeRegular = "NSFileTypeRegular";
inline constexpr const char* kFileTypeSymbolicLink = "NSFileTypeSymbolicLink";
inline constexpr const char* kFileTypeSocket = "NSFileTypeSocket";
inline constexpr const char* kFileTypeCharacterSpecial = "NSFileTypeCharacterSpecial";
inline constexpr const char* kFileTypeBlockSpecial = "NSFileTypeBlockSpecial";
inline constexpr const char* kFileTypeUnknown = "NSFileTypeUnknown";

// What a folder size adds up: the regular files only, or the size attribute of every entry of the deep walk
// (files, sub-folders and links alike, each link counted as itself).
enum class FolderSizeCounting { RegularFiles, EveryEntry };

class FileManager : public Object {
public:
    // The process-wide manager.
    static FileManager& defaultManager();

    // Existence follows symbolic links: a link to nothing does not exist.
    bool fileExistsAtPath(const std::string& path) const;
    bool fileExistsAtPath(const std::string& path, bool& isDirectory) const;
    bool isReadableFileAtPath(const std::string& path) const;
    bool isWritableFileAtPath(const std::string& path) const;
    // The item exists and its folder lets it be removed.
    bool isDeletableFileAtPath(const std::string& path) const;

    // Without intermediates the parent must exist and the folder must not; with them, missing parents are
    // made and an existing folder is success (an existing file is not).
    [[nodiscard]] bool createDirectoryAtPath(
        const std::string& path, bool withIntermediateDirectories, std::string* error = nullptr) const;
    // Writes the file atomically, replacing an existing one.
    [[nodiscard]] bool createFileAtPath(const std::string& path, const Data& contents, std::string* error = nullptr) const;
    std::optional<Data> contentsAtPath(const std::string& path) const;

    // Copies a file, a link (as a link) or a folder tree; fails when anything exists at the target, when the
    // target's folder is missing, or when the target lies inside the copied folder. A failed copy leaves no
    // partial target behind.
    [[nodiscard]] bool copyItemAtPath(const std::string& from, const std::string& to, std::string* error = nullptr) const;
    // Renames the item, or copies and removes it across file systems; fails when anything exists at the target.
    [[nodiscard]] bool moveItemAtPath(const std::string& from, const std::string& to, std::string* error = nullptr) const;
    // Removes a file, a link (not what it points to) or a folder with everything below it; false when missing.
    [[nodiscard]] bool removeItemAtPath(const std::string& path, std::string* error = nullptr) const;

    // Names directly in the folder, without "." and "..", sorted; empty when the folder cannot be listed.
    std::vector<std::string> contentsOfDirectoryAtPath(const std::string& path, std::string* error = nullptr) const;
    // Paths relative to the folder of everything below it, depth first, each folder's entries sorted; linked
    // folders are listed but not entered.
    std::vector<std::string> subpathsAtPath(const std::string& path) const;

    // The item's attributes as a dictionary under the kFile... keys; null when the item is missing. A final
    // link answers for itself. The creation date is present only where the file system records one.
    Value attributesOfItemAtPath(const std::string& path, std::string* error = nullptr) const;
    // The item's byte size (a final link answers for itself); 0 when missing.
    std::uint64_t fileSizeAtPath(const std::string& path) const;
    // The sum of sizes below the folder, found by a deep walk that does not enter linked folders; 0 when the
    // folder is missing or empty.
    std::uint64_t folderSizeAtPath(
        const std::string& path, FolderSizeCounting counting = FolderSizeCounting::RegularFiles) const;

    // Bytes available to the application and the whole size of the file system holding the path;
    // 0 when the file system cannot be asked.
    std::uint64_t freeSpaceAtPath(const std::string& path) const;
    std::uint64_t totalSpaceAtPath(const std::string& path) const;
};

} // namespace ns
