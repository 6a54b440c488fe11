#include "foundation/FileIO.h"

#include <cerrno>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ns {

namespace {

// The temporary file of an atomic write is the target's path, a dot and six letters or digits from mkstemp().
constexpr std::string_view kAtomicWriteRandomPart = "XXXXXX";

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
        if (wrote <= 0)
            return false;
        cursor += wrote;
        length -= static_cast<std::size_t>(wrote);
    }
    return true;
}

bool writeFileAtomically(const std::string& path, const void* bytes, std::size_t length)
{
    std::string temporary = path + "." + std::string(kAtomicWriteRandomPart);
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0)
        return false;
    bool ok = writeAllToDescriptor(fd, bytes, length) && ::fchmod(fd, 0644) == 0 && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    ok = ok && std::rename(temporary.c_str(), path.c_str()) == 0;
    if (!ok)
        ::unlink(temporary.c_str());
    return ok;
}

std::string_view atomicWriteTarget(std::string_view fileName)
{
    if (fileName.size() <= kAtomicWriteRandomPart.size() + 1)
        return {};
    const std::size_t dot = fileName.size() - kAtomicWriteRandomPart.size() - 1;
    if (fileName[dot] != '.')
        return {};
    for (const char c : fileName.substr(dot + 1))
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
            return {};
    return fileName.substr(0, dot);
}

void removeAtomicWriteLeftovers(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "./" : path.substr(0, slash + 1);
    const std::string_view targetName = slash == std::string::npos ? std::string_view(path)
                                                                   : std::string_view(path).substr(slash + 1);
    if (targetName.empty())
        return;
    DIR* listing = ::opendir(folder.c_str());
    if (!listing)
        return;
    while (const dirent* entry = ::readdir(listing)) {
        if (atomicWriteTarget(entry->d_name) != targetName)
            continue;
        const std::string leftover = folder + entry->d_name;
        struct stat info {};
        if (::lstat(leftover.c_str(), &info) == 0 && S_ISREG(info.st_mode))
            ::unlink(leftover.c_str());
    }
    ::closedir(listing);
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
