/*
 * Wraps a POSIX file descriptor in a reference-counted handle. The three openers go through
 * open(), which refuses folders, and every other method checks for a closed descriptor (-1) before
 * calling read, write, lseek, ftruncate or fsync. Reads go through readUpTo, which copies from a
 * 64 KiB stack buffer. closeFile() sets the descriptor to -1, so the destructor's call after an
 * explicit close does nothing.
 */
#include "foundation/FileHandle.h"

#include "foundation/FileIO.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

namespace ns {

namespace {

constexpr std::size_t kChunk = 65536;
// Offsets above this would turn negative when cast to off_t, so seeks and truncations past it
// answer false before reaching the system.
constexpr std::uint64_t kLargestOffset = static_cast<std::uint64_t>(std::numeric_limits<off_t>::max());

// Reads up to length bytes, growing the result only by what the file gives (a huge length costs nothing).
Data readUpTo(int fd, std::size_t length)
{
    Data bytes;
    if (fd < 0)
        return bytes;
    // Each read asks for the smaller of the buffer and what is still wanted: a length of 100 takes
    // one read of 100 bytes, and the huge length from readDataToEndOfFile reads 65536 at a time.
    std::uint8_t buffer[kChunk];
    while (bytes.size() < length) {
        const ssize_t got = ::read(fd, buffer, std::min(sizeof buffer, length - bytes.size()));
        // An interrupted read is retried; end of file (0) or any other error ends the loop with
        // the bytes read so far.
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        bytes.insert(bytes.end(), buffer, buffer + got);
    }
    return bytes;
}

} // namespace

Ref<FileHandle> FileHandle::fileHandleForReadingAtPath(const std::string& path)
{
    return open(path, O_RDONLY);
}

Ref<FileHandle> FileHandle::fileHandleForWritingAtPath(const std::string& path)
{
    return open(path, O_WRONLY);
}

Ref<FileHandle> FileHandle::fileHandleForUpdatingAtPath(const std::string& path)
{
    return open(path, O_RDWR);
}

Ref<FileHandle> FileHandle::open(const std::string& path, int flags)
{
    // O_CLOEXEC keeps the descriptor out of any program started by exec.
    const int fd = ::open(path.c_str(), flags | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    struct stat info {};
    // open() succeeds on a folder for reading, so fstat is needed to refuse it; the descriptor is
    // closed before answering null.
    if (::fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
        ::close(fd);
        return nullptr;
    }
    return alloc<FileHandle>(Passkey {}, fd);
}

FileHandle::FileHandle(Passkey, int fd)
    : m_fd(fd)
{
}

FileHandle::~FileHandle()
{
    closeFile();
}

Data FileHandle::readDataOfLength(std::size_t length)
{
    return readUpTo(m_fd, length);
}

Data FileHandle::readDataToEndOfFile()
{
    return readUpTo(m_fd, std::numeric_limits<std::size_t>::max());
}

bool FileHandle::writeData(const Data& data)
{
    return writeData(data.data(), data.size());
}

bool FileHandle::writeData(const void* bytes, std::size_t length)
{
    return m_fd >= 0 && writeAllToDescriptor(m_fd, bytes, length);
}

bool FileHandle::seekToFileOffset(std::uint64_t offset)
{
    return m_fd >= 0 && offset <= kLargestOffset && ::lseek(m_fd, static_cast<off_t>(offset), SEEK_SET) >= 0;
}

std::uint64_t FileHandle::seekToEndOfFile()
{
    if (m_fd < 0)
        return 0;
    const off_t end = ::lseek(m_fd, 0, SEEK_END);
    // A failed lseek answers 0, the same as an empty file or a closed handle.
    return end < 0 ? 0 : static_cast<std::uint64_t>(end);
}

std::uint64_t FileHandle::offsetInFile() const
{
    if (m_fd < 0)
        return 0;
    const off_t offset = ::lseek(m_fd, 0, SEEK_CUR);
    return offset < 0 ? 0 : static_cast<std::uint64_t>(offset);
}

bool FileHandle::truncateFileAtOffset(std::uint64_t offset)
{
    // The && chain stops at the first false step, so the offset moves only after ftruncate
    // succeeded.
    return m_fd >= 0 && offset <= kLargestOffset && ::ftruncate(m_fd, static_cast<off_t>(offset)) == 0
        && ::lseek(m_fd, static_cast<off_t>(offset), SEEK_SET) >= 0;
}

bool FileHandle::synchronizeFile()
{
    return m_fd >= 0 && ::fsync(m_fd) == 0;
}

void FileHandle::closeFile()
{
    if (m_fd < 0)
        return;
    ::close(m_fd);
    m_fd = -1;
}

} // namespace ns
