/*
 * Carries out file and folder operations for a shared FileManager with POSIX and Linux calls,
 * reporting failures through fail(), which turns an errno code into "operation path: message" when
 * the caller passed an error string. listFolder gives sorted names; walkFolder builds on it for
 * subpaths and folder sizes. copyTree copies regular files, links and folders recursively and
 * serves both copies and moves across file systems. Moves try renameat2 with RENAME_NOREPLACE
 * first, then a check followed by a plain rename, then copy and remove.
 */
#include "foundation/FileManager.h"

#include "foundation/FileIO.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <memory>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <system_error>
#include <unistd.h>

namespace ns {

namespace {

bool fail(std::string* error, const char* operation, const std::string& path, int code)
{
    // The message is built only when the caller asked for one; the answer is always false, so
    // callers can return it directly.
    if (error)
        *error = std::string(operation) + " " + path + ": " + std::generic_category().message(code);
    return false;
}

std::string joinPath(const std::string& folder, const std::string& name)
{
    if (folder.empty())
        return name;
    // A folder already ending in "/" gets no second slash: "/" and "a" give "/a", "x" and "a" give
    // "x/a".
    return folder.back() == '/' ? folder + name : folder + "/" + name;
}

std::string withoutTrailingSlashes(std::string path)
{
    // Stops at one character, so "/" and "///" both become "/".
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

std::string parentFolder(const std::string& path)
{
    const std::string trimmed = withoutTrailingSlashes(path);
    const auto slash = trimmed.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    // The parent of "a/b/" is "a", of "/a" is "/", and of "a" is ".".
    return slash == 0 ? "/" : trimmed.substr(0, slash);
}

std::optional<std::string> resolvedPath(const std::string& path)
{
    // realpath with a null buffer allocates its result with malloc, so the unique_ptr frees it; a
    // path that does not exist answers nothing.
    std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(path.c_str(), nullptr), &std::free);
    if (!resolved)
        return std::nullopt;
    return std::string(resolved.get());
}

// The sorted entry names of a folder, or nothing (with errno's code) when it cannot be listed.
std::optional<std::vector<std::string>> listFolder(const std::string& path, int& code)
{
    DIR* folder = ::opendir(path.c_str());
    if (!folder) {
        code = errno;
        return std::nullopt;
    }
    std::vector<std::string> names;
    // readdir answers null both at the end and on an error, so errno is cleared before each call
    // and read afterwards to tell them apart.
    errno = 0;
    while (const dirent* entry = ::readdir(folder)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..")
            names.push_back(name);
        errno = 0;
    }
    code = errno;
    ::closedir(folder);
    if (code != 0)
        return std::nullopt;
    // readdir's order depends on the file system; sorting gives callers the same order every time.
    std::sort(names.begin(), names.end());
    return names;
}

// Depth-first walk below a folder: each entry's relative path and its own (not followed) status, sorted per
// folder; linked folders are reported but not entered.
void walkFolder(const std::string& folder, const std::string& relative,
    const std::function<void(const std::string&, const struct stat&)>& visit)
{
    int code = 0;
    // The root is listed as given and deeper folders by joining the relative path, so each
    // reported path is relative to the walk's root, which itself is never visited.
    const auto names = listFolder(relative.empty() ? folder : joinPath(folder, relative), code);
    if (!names)
        return;
    for (const auto& name : *names) {
        const std::string entry = relative.empty() ? name : relative + "/" + name;
        struct stat info {};
        // lstat reports a link to a folder as a link, so it is never entered and a link loop
        // cannot recurse; an entry that vanished or cannot be read is skipped without ending the
        // walk.
        if (::lstat(joinPath(folder, entry).c_str(), &info) != 0)
            continue;
        visit(entry, info);
        if (S_ISDIR(info.st_mode))
            walkFolder(folder, entry, visit);
    }
}

bool isFolder(const std::string& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Copies one regular file to a target that must not exist yet; a failed copy removes its partial target.
bool copyFile(const std::string& from, const std::string& to, mode_t mode, int& code)
{
    const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) {
        code = errno;
        return false;
    }
    // O_EXCL fails with EEXIST rather than overwrite an existing target; the mask keeps only
    // permission bits, which the umask may narrow further.
    const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode & 07777);
    if (out < 0) {
        code = errno;
        ::close(in);
        return false;
    }
    bool ok = true;
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(in, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got == 0)
            break;
        if (got < 0 || !writeAllToDescriptor(out, buffer, static_cast<std::size_t>(got))) {
            code = errno;
            ok = false;
            break;
        }
    }
    ::close(in);
    // A failed close can report a write error the writes did not, so it fails the copy too, but
    // its code replaces nothing when an earlier step already failed.
    if (::close(out) != 0 && ok) {
        code = errno;
        ok = false;
    }
    // Only a target this call created is unlinked, since O_EXCL refused any existing one.
    if (!ok)
        ::unlink(to.c_str());
    return ok;
}

// Copies a file, link or folder tree to a target that must not exist yet; on failure whatever this call made
// at the target is removed again.
bool copyTree(const std::string& from, const std::string& to, int& code)
{
    struct stat info {};
    if (::lstat(from.c_str(), &info) != 0) {
        code = errno;
        return false;
    }
    if (S_ISREG(info.st_mode))
        return copyFile(from, to, info.st_mode, code);
    if (S_ISLNK(info.st_mode)) {
        std::string target(PATH_MAX, '\0');
        const ssize_t length = ::readlink(from.c_str(), target.data(), target.size());
        // A link target of PATH_MAX bytes or more could be cut short by readlink, so a length that
        // fills the whole buffer is reported as ENAMETOOLONG.
        if (length < 0 || static_cast<std::size_t>(length) >= target.size()) {
            code = length < 0 ? errno : ENAMETOOLONG;
            return false;
        }
        target.resize(static_cast<std::size_t>(length));
        // The link is recreated with the same target text, not as a copy of the file it points to.
        if (::symlink(target.c_str(), to.c_str()) != 0) {
            code = errno;
            return false;
        }
        return true;
    }
    // Sockets, devices and FIFOs are not copied; ENOTSUP gives the reason.
    if (!S_ISDIR(info.st_mode)) {
        code = ENOTSUP;
        return false;
    }
    // Made writable first so the children can be copied in; the source's permissions follow at the end.
    if (::mkdir(to.c_str(), (info.st_mode & 07777) | S_IRWXU) != 0) {
        code = errno;
        return false;
    }
    const auto names = listFolder(from, code);
    bool ok = names.has_value();
    if (ok) {
        for (const auto& name : *names) {
            // Stops at the first child that fails and keeps its code; the removal below takes away
            // what was copied so far.
            if (!copyTree(joinPath(from, name), joinPath(to, name), code)) {
                ok = false;
                break;
            }
        }
    }
    // This chmod gives the folder the source's exact bits, removing the owner permissions added at
    // mkdir when the source lacked them.
    if (ok && ::chmod(to.c_str(), info.st_mode & 07777) != 0) {
        code = errno;
        ok = false;
    }
    if (!ok) {
        std::error_code ignored;
        // The error_code form of remove_all does not throw, and its own failure is ignored so that
        // code keeps the first reason.
        std::filesystem::remove_all(to, ignored);
    }
    return ok;
}

const char* fileTypeName(mode_t mode)
{
    if (S_ISDIR(mode))
        return kFileTypeDirectory;
    if (S_ISREG(mode))
        return kFileTypeRegular;
    if (S_ISLNK(mode))
        return kFileTypeSymbolicLink;
    if (S_ISSOCK(mode))
        return kFileTypeSocket;
    if (S_ISCHR(mode))
        return kFileTypeCharacterSpecial;
    if (S_ISBLK(mode))
        return kFileTypeBlockSpecial;
    // FIFOs, among others, end up here.
    return kFileTypeUnknown;
}

Date dateOf(const struct statx_timestamp& time)
{
    // Seconds plus nanoseconds as a fraction: tv_sec 10 and tv_nsec 500000000 give 10.5.
    return Date { static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_nsec) / 1e9 };
}

} // namespace

FileManager& FileManager::defaultManager()
{
    // A function-local static is initialised once, on the first call, even when several threads
    // make it together; the reference is held for the rest of the process.
    static const Ref<FileManager> shared = alloc<FileManager>();
    return *shared;
}

bool FileManager::fileExistsAtPath(const std::string& path) const
{
    struct stat info {};
    // stat follows links, so a link to a missing file answers false.
    return ::stat(path.c_str(), &info) == 0;
}

bool FileManager::fileExistsAtPath(const std::string& path, bool& isDirectory) const
{
    struct stat info {};
    const bool exists = ::stat(path.c_str(), &info) == 0;
    // isDirectory is written on every call, false when the path does not exist.
    isDirectory = exists && S_ISDIR(info.st_mode);
    return exists;
}

bool FileManager::isReadableFileAtPath(const std::string& path) const
{
    return ::access(path.c_str(), R_OK) == 0;
}

bool FileManager::isWritableFileAtPath(const std::string& path) const
{
    return ::access(path.c_str(), W_OK) == 0;
}

bool FileManager::isDeletableFileAtPath(const std::string& path) const
{
    struct stat info {};
    // Removing an item needs write and search permission on its parent folder, not on the item;
    // lstat only checks that the item exists, even as a dangling link.
    return ::lstat(path.c_str(), &info) == 0 && ::access(parentFolder(path).c_str(), W_OK | X_OK) == 0;
}

bool FileManager::createDirectoryAtPath(const std::string& path, bool withIntermediateDirectories, std::string* error) const
{
    const std::string folder = withoutTrailingSlashes(path);
    // Only an empty path gets here, since "/" stays "/".
    if (folder.empty())
        return fail(error, "cannot create folder", path, ENOENT);
    if (!withIntermediateDirectories) {
        if (::mkdir(folder.c_str(), 0755) != 0)
            return fail(error, "cannot create folder", path, errno);
        return true;
    }
    // Starts at index 1 so a leading slash makes no empty first part: "/a/b/c" tries "/a" and then
    // "/a/b", and "/a/b/c" itself is made below.
    for (std::size_t slash = folder.find('/', 1); slash != std::string::npos; slash = folder.find('/', slash + 1)) {
        const std::string parent = folder.substr(0, slash);
        if (::mkdir(parent.c_str(), 0755) == 0)
            continue;
        const int code = errno;
        // EEXIST is passed over even when the existing parent is a file; the final mkdir then
        // fails. Other errors are passed over when the parent is already a folder.
        if (code != EEXIST && !isFolder(parent))
            return fail(error, "cannot create folder", parent, code);
    }
    if (::mkdir(folder.c_str(), 0755) != 0) {
        const int code = errno;
        // An existing folder counts as success; an existing file at the path does not.
        if (code != EEXIST || !isFolder(folder))
            return fail(error, "cannot create folder", path, code);
    }
    return true;
}

bool FileManager::createFileAtPath(const std::string& path, const Data& contents, std::string* error) const
{
    // errno is cleared first so that a failure that leaves errno untouched is reported as EIO, not
    // with a stale code.
    errno = 0;
    if (!writeFileAtomically(path, contents))
        return fail(error, "cannot write", path, errno == 0 ? EIO : errno);
    return true;
}

std::optional<Data> FileManager::contentsAtPath(const std::string& path) const
{
    return readFile(path);
}

bool FileManager::copyItemAtPath(const std::string& from, const std::string& to, std::string* error) const
{
    struct stat source {};
    if (::lstat(from.c_str(), &source) != 0)
        return fail(error, "cannot copy", from, errno);
    if (S_ISDIR(source.st_mode)) {
        // A folder copied into itself would keep finding the copy it is making.
        const auto resolvedSource = resolvedPath(from);
        const auto resolvedTargetFolder = resolvedPath(parentFolder(to));
        // Both sides are resolved so that links, "." and ".." cannot hide the nesting, and the
        // appended "/" keeps "/a/bc" from counting as inside "/a/b"; when either side cannot be
        // resolved, the check is skipped.
        if (resolvedSource && resolvedTargetFolder
            && (*resolvedTargetFolder == *resolvedSource || resolvedTargetFolder->starts_with(*resolvedSource + "/")))
            return fail(error, "cannot copy", from + " into itself at " + to, EINVAL);
    }
    int code = 0;
    if (!copyTree(from, to, code))
        return fail(error, "cannot copy", from + " to " + to, code);
    return true;
}

bool FileManager::moveItemAtPath(const std::string& from, const std::string& to, std::string* error) const
{
    // RENAME_NOREPLACE makes the kernel refuse an existing target in the same step as the rename.
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    int code = errno;
    if (code == EINVAL || code == ENOSYS || code == ENOTSUP) {
        // A file system that cannot refuse a replacement in the rename itself: look first.
        struct stat target {};
        if (::lstat(to.c_str(), &target) == 0)
            return fail(error, "cannot move", from + " to " + to, EEXIST);
        if (::rename(from.c_str(), to.c_str()) == 0)
            return true;
        code = errno;
    }
    // Only EXDEV, a move to another file system, goes on to copy and remove; any other error from
    // either rename is reported.
    if (code != EXDEV)
        return fail(error, "cannot move", from + " to " + to, code);
    // The copy refuses an existing target and removes its partial work on failure, so a failed
    // move leaves the source whole.
    if (!copyTree(from, to, code))
        return fail(error, "cannot move", from + " to " + to, code);
    std::error_code removal;
    std::filesystem::remove_all(from, removal);
    // After a successful copy, a failed removal leaves the item in both places, and the message
    // says so.
    if (removal)
        return fail(error, "moved but cannot remove", from, removal.value());
    return true;
}

bool FileManager::removeItemAtPath(const std::string& path, std::string* error) const
{
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0)
        return fail(error, "cannot remove", path, errno);
    // A link to a folder is unlinked as a link; the folder it points to is untouched.
    if (!S_ISDIR(info.st_mode)) {
        if (::unlink(path.c_str()) != 0)
            return fail(error, "cannot remove", path, errno);
        return true;
    }
    std::error_code code;
    std::filesystem::remove_all(path, code);
    if (code)
        return fail(error, "cannot remove", path, code.value());
    return true;
}

std::vector<std::string> FileManager::contentsOfDirectoryAtPath(const std::string& path, std::string* error) const
{
    int code = 0;
    auto names = listFolder(path, code);
    if (!names) {
        // A failure and an empty folder both answer an empty list; only the error string tells
        // them apart.
        fail(error, "cannot list", path, code);
        return {};
    }
    return std::move(*names);
}

std::vector<std::string> FileManager::subpathsAtPath(const std::string& path) const
{
    std::vector<std::string> paths;
    // Paths come depth-first, each folder before its contents and every folder's entries sorted:
    // "a", "a/x", "b".
    walkFolder(path, {}, [&paths](const std::string& relative, const struct stat&) { paths.push_back(relative); });
    return paths;
}

Value FileManager::attributesOfItemAtPath(const std::string& path, std::string* error) const
{
    struct statx info {};
    // AT_SYMLINK_NOFOLLOW describes a link itself; STATX_BTIME is only requested, and the returned
    // mask tells whether the file system supplied it.
    if (::statx(AT_FDCWD, path.c_str(), AT_SYMLINK_NOFOLLOW, STATX_BASIC_STATS | STATX_BTIME, &info) != 0) {
        fail(error, "cannot read attributes of", path, errno);
        return {};
    }
    Dictionary attributes {
        { kFileSize, static_cast<std::int64_t>(info.stx_size) },
        { kFileType, fileTypeName(info.stx_mode) },
        { kFileModificationDate, dateOf(info.stx_mtime) },
        { kFilePosixPermissions, static_cast<std::int64_t>(info.stx_mode & 07777) },
    };
    if (info.stx_mask & STATX_BTIME)
        attributes.emplace(kFileCreationDate, dateOf(info.stx_btime));
    return attributes;
}

std::uint64_t FileManager::fileSizeAtPath(const std::string& path) const
{
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0)
        return 0;
    // A link's own size, the length of its target text; a missing item answers 0, like an empty
    // file.
    return static_cast<std::uint64_t>(info.st_size);
}

std::uint64_t FileManager::folderSizeAtPath(const std::string& path, FolderSizeCounting counting) const
{
    std::uint64_t total = 0;
    walkFolder(path, {}, [&total, counting](const std::string&, const struct stat& info) {
        // EveryEntry also adds the sizes that folders, links and other entries report for
        // themselves; otherwise only regular files count.
        if (counting == FolderSizeCounting::EveryEntry || S_ISREG(info.st_mode))
            total += static_cast<std::uint64_t>(info.st_size);
    });
    return total;
}

std::uint64_t FileManager::freeSpaceAtPath(const std::string& path) const
{
    struct statvfs info {};
    if (::statvfs(path.c_str(), &info) != 0)
        return 0;
    // f_bavail counts the blocks free to unprivileged users, in units of f_frsize: 1000 blocks of
    // 4096 bytes give 4096000.
    return static_cast<std::uint64_t>(info.f_bavail) * static_cast<std::uint64_t>(info.f_frsize);
}

std::uint64_t FileManager::totalSpaceAtPath(const std::string& path) const
{
    struct statvfs info {};
    if (::statvfs(path.c_str(), &info) != 0)
        return 0;
    // f_blocks is the file system's total in the same units; a failed statvfs answers 0, as in
    // freeSpaceAtPath.
    return static_cast<std::uint64_t>(info.f_blocks) * static_cast<std::uint64_t>(info.f_frsize);
}

} // namespace ns
