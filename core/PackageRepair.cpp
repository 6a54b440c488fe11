#include "core/PackageRepair.h"

#include "device/ZipArchive.h"
#include "foundation/FileIO.h"
#include "foundation/FileManager.h"
#include "foundation/Format.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <functional>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr std::size_t kMarkerLength = PackageRepair::kStoreMarker.size();

// An open file descriptor, closed when it goes out of scope.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    ~FileDescriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int get() const { return m_fd; }
    bool isOpen() const { return m_fd >= 0; }
    // Closes now, answering whether the close reported no error.
    bool close()
    {
        const int fd = m_fd;
        m_fd = -1;
        return fd < 0 || ::close(fd) == 0;
    }

private:
    int m_fd;
};

// Opens a regular file; a folder or a device counts as a file that cannot be opened.
int openRegularFile(const std::string& path, int flags, std::uint64_t& size)
{
    const int fd = ::open(path.c_str(), flags | O_CLOEXEC);
    if (fd < 0)
        return -1;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return -1;
    }
    size = static_cast<std::uint64_t>(info.st_size);
    return fd;
}

// Repeats the step (a read or write of the rest, given how many bytes are done) until `length` bytes are
// done; an interrupted step is tried again. False when a step fails or moves nothing.
template <class Step>
bool transferAll(std::size_t length, const Step& step)
{
    std::size_t done = 0;
    while (done < length) {
        const ssize_t moved = step(done);
        if (moved < 0 && errno == EINTR)
            continue;
        if (moved <= 0)
            return false;
        done += static_cast<std::size_t>(moved);
    }
    return true;
}

// Reads exactly `length` bytes at `position`; false when they are not all inside the file or the read
// comes up short.
bool readAt(int fd, std::uint64_t fileSize, std::uint64_t position, void* buffer, std::size_t length)
{
    if (position > fileSize || length > fileSize - position)
        return false;
    auto* bytes = static_cast<std::uint8_t*>(buffer);
    return transferAll(length, [&](std::size_t done) {
        return ::pread(fd, bytes + done, length - done, static_cast<off_t>(position + done));
    });
}

bool writeAt(int fd, std::uint64_t position, const void* buffer, std::size_t length)
{
    const auto* bytes = static_cast<const std::uint8_t*>(buffer);
    return transferAll(length, [&](std::size_t done) {
        return ::pwrite(fd, bytes + done, length - done, static_cast<off_t>(position + done));
    });
}

enum class WalkEnd {
    Marked,    // the end record was reached and its comment is the marker
    NotMarked, // not an archive, an archive whose comment is not the marker, or a walk that meets other bytes
    Malformed, // a header or the comment runs past the end of the file
    Failed,    // the method visitor could not do its work
};

struct WalkResult {
    WalkEnd end = WalkEnd::NotMarked;
    device::ZipEndRecord endRecord {}; // of a marked archive
};

// Called with the position and value of every compression method field, local headers first; answers
// false to stop the walk.
using MethodVisitor = std::function<bool(std::uint64_t position, std::uint16_t method)>;

// The archive in an open file of the given size.
device::ZipArchive archiveInFile(int fd, std::uint64_t fileSize)
{
    return device::ZipArchive(fileSize,
        [fd, fileSize](std::uint64_t position, std::uint8_t* buffer, std::size_t length) {
            return readAt(fd, fileSize, position, buffer, length);
        });
}

// Walks the archive from its first byte: the run of local headers, each followed by its data, then the run of
// central headers right after them, then the ZIP64 end record and its locator where the archive has them, then
// the end record.
WalkResult walkArchive(const device::ZipArchive& archive, const MethodVisitor& visitMethod)
{
    std::uint64_t position = 0;
    std::optional<std::uint32_t> signature = archive.signatureAt(position);
    if (!signature)
        return { WalkEnd::Malformed };
    // Visits each header of the run of one kind that starts at the position; afterwards the position and the
    // signature are those of the record after the run. Answers how the walk ended when it cannot go on.
    const auto walkHeaders = [&](std::uint32_t kind, const auto& headerAt) -> std::optional<WalkEnd> {
        while (*signature == kind) {
            const auto header = headerAt(position);
            if (!header)
                return WalkEnd::Malformed;
            if (!visitMethod(header->methodPosition(), header->method))
                return WalkEnd::Failed;
            position = header->end();
            signature = archive.signatureAt(position);
            if (!signature)
                return WalkEnd::Malformed;
        }
        return std::nullopt;
    };
    const auto localHeaderAt = [&archive](std::uint64_t at) { return archive.localHeaderAt(at); };
    const auto centralHeaderAt = [&archive](std::uint64_t at) { return archive.centralHeaderAt(at); };
    if (const auto stopped = walkHeaders(device::ZipLocalHeader::kSignature, localHeaderAt))
        return { *stopped };
    if (const auto stopped = walkHeaders(device::ZipCentralHeader::kSignature, centralHeaderAt))
        return { *stopped };
    if (*signature == device::Zip64EndRecord::kSignature) {
        const auto zip64 = archive.zip64EndRecordAt(position);
        const auto locator = zip64 ? archive.zip64EndLocatorAt(zip64->end()) : std::nullopt;
        if (!locator)
            return { WalkEnd::Malformed };
        position = locator->end();
        signature = archive.signatureAt(position);
        if (!signature)
            return { WalkEnd::Malformed };
    }

    if (*signature != device::ZipEndRecord::kSignature)
        return { WalkEnd::NotMarked };
    const auto record = archive.endRecordAt(position);
    if (!record)
        return { WalkEnd::Malformed };
    if (record->commentLength != kMarkerLength)
        return { WalkEnd::NotMarked };
    const auto comment = archive.bytesAt(record->commentPosition(), kMarkerLength);
    if (!comment)
        return { WalkEnd::Malformed };
    if (!std::equal(comment->begin(), comment->end(), PackageRepair::kStoreMarker.begin()))
        return { WalkEnd::NotMarked };
    return { WalkEnd::Marked, *record };
}

std::atomic<PackageRepair::WriteObserver> g_packageRepairWriteObserver { nullptr };

// Counts the writes of one call and tells the test observer, when there is one, after each.
class RepairWriteSteps {
public:
    void noteWrite()
    {
        ++m_writes;
        if (const PackageRepair::WriteObserver observer = g_packageRepairWriteObserver.load())
            observer(m_writes);
    }

private:
    int m_writes = 0;
};

bool writeStepAt(int fd, std::uint64_t position, const void* buffer, std::size_t length, RepairWriteSteps& steps)
{
    if (!writeAt(fd, position, buffer, length))
        return false;
    steps.noteWrite();
    return true;
}

void putPackageField16(std::uint8_t (&bytes)[2], std::uint16_t value)
{
    bytes[0] = static_cast<std::uint8_t>(value & 0xFF);
    bytes[1] = static_cast<std::uint8_t>(value >> 8);
}

// Raises every non-zero method field and writes the repaired comment over the marker, in a file that nobody
// else sees yet. False when a write fails or the walk does not meet the marked end record where it was found.
bool repairMarkedFile(int fd, std::uint64_t fileSize, const device::ZipEndRecord& endRecord, RepairWriteSteps& steps)
{
    const auto raiseMethod = [fd, &steps](std::uint64_t position, std::uint16_t method) {
        if (method == device::zip::kMethodStored)
            return true;
        std::uint8_t bytes[2];
        putPackageField16(bytes, static_cast<std::uint16_t>(method + 1));
        return writeStepAt(fd, position, bytes, sizeof bytes, steps);
    };
    const WalkResult repaired = walkArchive(archiveInFile(fd, fileSize), raiseMethod);
    if (repaired.end != WalkEnd::Marked || repaired.endRecord.position != endRecord.position)
        return false;
    std::uint8_t lengthBytes[2];
    putPackageField16(lengthBytes, static_cast<std::uint16_t>(PackageRepair::kRepairedComment.size()));
    return writeStepAt(fd, endRecord.commentLengthPosition(), lengthBytes, sizeof lengthBytes, steps)
        && writeStepAt(fd, endRecord.commentPosition(), PackageRepair::kRepairedComment.data(),
            PackageRepair::kRepairedComment.size(), steps);
}

// Copies the first `size` bytes of one open file into another, from the start.
bool copyPackageContents(int from, std::uint64_t size, int to, RepairWriteSteps& steps)
{
    std::uint8_t buffer[65536];
    for (std::uint64_t position = 0; position < size;) {
        const auto length = static_cast<std::size_t>(std::min<std::uint64_t>(sizeof buffer, size - position));
        if (!readAt(from, size, position, buffer, length) || !writeStepAt(to, position, buffer, length, steps))
            return false;
        position += length;
    }
    return true;
}

// Writes the source's copy, repaired when `found` says it is marked, to a temporary file beside the target and
// renames it into place (over the target, or only where nothing is yet). On failure the temporary file is
// removed and the target left as it was.
bool publishPackageCopy(
    int source, std::uint64_t size, const WalkResult& found, const std::string& target, bool replaceTarget)
{
    struct stat sourceInfo {};
    if (::fstat(source, &sourceInfo) != 0)
        return false;
    std::string temporary;
    FileDescriptor copy(ns::createAtomicWriteTemporary(target, temporary));
    if (!copy.isOpen())
        return false;
    RepairWriteSteps steps;
    bool written = ::fchmod(copy.get(), sourceInfo.st_mode & 07777) == 0
        && copyPackageContents(source, size, copy.get(), steps)
        && (found.end != WalkEnd::Marked || repairMarkedFile(copy.get(), size, found.endRecord, steps))
        && ::fsync(copy.get()) == 0;
    written = copy.close() && written;
    if (written) {
        written = replaceTarget ? ::rename(temporary.c_str(), target.c_str()) == 0
                                : ns::FileManager::defaultManager().moveItemAtPath(temporary, target);
    }
    if (!written)
        ::unlink(temporary.c_str());
    return written;
}

// The repair of `source` into `target`: in place (`replaceTarget`, the two paths the same, nothing written when
// the file is not marked) or as a new copy that is made in any case.
std::int32_t repairPackageInto(
    const std::string& source, const std::string& target, const std::string& nameForLog, bool replaceTarget)
{
    ns::removeAtomicWriteLeftovers(target);
    std::uint64_t fileSize = 0;
    FileDescriptor reader(openRegularFile(source, O_RDONLY, fileSize));
    if (!reader.isOpen()) {
        ns::logFormat("%@ open error", nameForLog);
        return -1;
    }
    std::uint8_t first[4];
    if (!readAt(reader.get(), fileSize, 0, first, sizeof first)) {
        ns::log("file size not large than 4.");
        return -1;
    }

    const WalkResult found
        = walkArchive(archiveInFile(reader.get(), fileSize), [](std::uint64_t, std::uint16_t) { return true; });
    if (found.end == WalkEnd::Malformed)
        ns::logFormat("%@ is a truncated or malformed package archive, left unchanged", nameForLog);
    if (replaceTarget && found.end != WalkEnd::Marked)
        return 0;
    if (!publishPackageCopy(reader.get(), fileSize, found, target, replaceTarget)) {
        ns::logFormat("%@ write error", nameForLog);
        return -1;
    }
    return 0;
}

} // namespace

std::int32_t PackageRepair::repairFile(const std::string& path)
{
    return repairPackageInto(path, path, path, true);
}

std::int32_t PackageRepair::copyRepaired(
    const std::string& source, const std::string& target, const std::string& nameForLog)
{
    return repairPackageInto(source, target, nameForLog, false);
}

void PackageRepair::removeLeftTemporaries(const std::string& folder)
{
    ns::removeAtomicWriteLeftoversInFolder(folder);
}

void PackageRepair::setWriteObserverForTesting(WriteObserver observer)
{
    g_packageRepairWriteObserver.store(observer);
}
