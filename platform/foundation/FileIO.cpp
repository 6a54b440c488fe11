/*
 * Reads whole files with read() loops and writes them atomically through a temporary file beside
 * the target, made by mkostemp, then written, set to mode 0644, fsynced, closed and renamed over
 * the target. The temporary name is the target path, kAtomicWriteMarker and six letters or digits.
 * atomicWriteTarget recognises that pattern, and removeLeftovers uses it to unlink the regular
 * files a killed write left behind, either for one path or for a whole folder.
 */
#include "foundation/FileIO.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ns {

namespace {

// What mkstemp() fills with six letters or digits.
constexpr std::string_view kRandomPartTemplate = "XXXXXX";

bool isLetterOrDigit(char c)
{
    // Checks ASCII ranges directly, so the locale has no say in what counts.
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// Unlinks the regular files in the folder that are atomic-write leftovers of a target the filter accepts.
template <class TargetFilter>
void removeLeftovers(const std::string& folder, const TargetFilter& acceptsTarget)
{
    DIR* listing = ::opendir(folder.c_str());
    if (!listing)
        return;
    while (const dirent* entry = ::readdir(listing)) {
        // Entries such as "." and ".." are too short and yield an empty target, as does any name
        // without the marker and six letters or digits; all are skipped.
        const std::string_view target = atomicWriteTarget(entry->d_name);
        if (target.empty() || !acceptsTarget(target))
            continue;
        const std::string leftover = folder + "/" + entry->d_name;
        struct stat info {};
        // lstat, not stat, so a link or folder whose name carries the pattern is left alone.
        if (::lstat(leftover.c_str(), &info) == 0 && S_ISREG(info.st_mode))
            ::unlink(leftover.c_str());
    }
    ::closedir(listing);
}

} // namespace

std::optional<Data> readFile(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return std::nullopt;
    }
    Data bytes;
    // The fstat size only reserves space; the loop reads until read answers 0, so a file that
    // changes size meanwhile is still read to its end.
    bytes.reserve(static_cast<std::size_t>(info.st_size));
    std::uint8_t buffer[65536];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            ::close(fd);
            return std::nullopt;
        }
        if (got == 0)
            break;
        bytes.insert(bytes.end(), buffer, buffer + got);
    }
    ::close(fd);
    return bytes;
}

std::optional<std::string> readTextFile(const std::string& path)
{
    auto bytes = readFile(path);
    if (!bytes)
        return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
}

bool writeAllToDescriptor(int fd, const void* bytes, std::size_t length)
{
    const auto* cursor = static_cast<const std::uint8_t*>(bytes);
    while (length > 0) {
        const ssize_t wrote = ::write(fd, cursor, length);
        if (wrote < 0 && errno == EINTR)
            continue;
        // A write of 0 bytes with bytes still to go counts as failure, so the loop cannot spin
        // without progress.
        if (wrote <= 0)
            return false;
        cursor += wrote;
        length -= static_cast<std::size_t>(wrote);
    }
    return true;
}

std::string atomicWriteTemporaryPath(std::string_view path, std::string_view randomPart)
{
    std::string temporary(path);
    temporary += kAtomicWriteMarker;
    temporary += randomPart;
    return temporary;
}

int createAtomicWriteTemporary(const std::string& path, std::string& temporaryPath)
{
    std::string temporary = atomicWriteTemporaryPath(path, kRandomPartTemplate);
    // mkostemp fills the trailing XXXXXX in the string's own buffer; temporaryPath is set only on
    // success, so on failure it keeps what the caller had.
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd >= 0)
        temporaryPath = std::move(temporary);
    return fd;
}

bool writeFileAtomically(const std::string& path, const void* bytes, std::size_t length)
{
    std::string temporary;
    const int fd = createAtomicWriteTemporary(path, temporary);
    if (fd < 0)
        return false;
    // mkostemp makes the file readable and writable by its owner only; fchmod widens that to 0644
    // before the rename, and fsync puts the bytes on storage before the target name points at
    // them.
    bool ok = writeAllToDescriptor(fd, bytes, length) && ::fchmod(fd, 0644) == 0 && ::fsync(fd) == 0;
    // close runs even when an earlier step failed, so the descriptor is always released, and a
    // failing close also fails the write.
    ok = ::close(fd) == 0 && ok;
    // The rename runs only after writing, flushing and closing all succeeded; otherwise the
    // temporary is unlinked and the target keeps its old contents.
    ok = ok && std::rename(temporary.c_str(), path.c_str()) == 0;
    if (!ok)
        ::unlink(temporary.c_str());
    return ok;
}

std::string_view atomicWriteTarget(std::string_view fileName)
{
    // The suffix is the 7-character marker plus 6: "a.zvtmp-Ab3xYz" (14 characters) gives markerAt
    // 1 and target "a"; a name of 13 characters or fewer has no room for a target and answers
    // empty.
    const std::size_t suffixLength = kAtomicWriteMarker.size() + kRandomPartTemplate.size();
    if (fileName.size() <= suffixLength)
        return {};
    const std::size_t markerAt = fileName.size() - suffixLength;
    const std::string_view randomPart = fileName.substr(markerAt + kAtomicWriteMarker.size());
    if (fileName.substr(markerAt, kAtomicWriteMarker.size()) != kAtomicWriteMarker
        || !std::all_of(randomPart.begin(), randomPart.end(), isLetterOrDigit))
        return {};
    return fileName.substr(0, markerAt);
}

void removeAtomicWriteLeftovers(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    // Only the name after the last slash is compared, since readdir gives bare names; a path
    // ending in "/" has an empty name and removes nothing.
    const std::string_view targetName
        = slash == std::string::npos ? std::string_view(path) : std::string_view(path).substr(slash + 1);
    if (targetName.empty())
        return;
    // A bare name is in the working folder; "/name" is in the root.
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    removeLeftovers(folder, [&](std::string_view target) { return target == targetName; });
}

void removeAtomicWriteLeftoversInFolder(const std::string& folder)
{
    // An empty folder means the working folder, as a path without a slash does above.
    removeLeftovers(folder.empty() ? std::string(".") : folder, [](std::string_view) { return true; });
}

bool writeFileAtomically(const std::string& path, const Data& data)
{
    return writeFileAtomically(path, data.data(), data.size());
}

bool writeFileAtomically(const std::string& path, std::string_view text)
{
    return writeFileAtomically(path, text.data(), text.size());
}

} // namespace ns
