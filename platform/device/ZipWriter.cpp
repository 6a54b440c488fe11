#include "device/ZipWriter.h"

#include "device/ZipArchive.h"
#include "foundation/FileIO.h"
#include "foundation/LittleEndian.h"

#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <utility>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace device {

namespace {

constexpr std::uint16_t kVersionNeeded = 20;
// The upper byte names the system whose attributes the external attributes hold: 3, Unix. A reader then takes
// the names as they are, where it would convert those of an archive made on MS-DOS from an old code page.
constexpr std::uint16_t kVersionMadeBy = (3 << 8) | kVersionNeeded;
constexpr std::uint16_t kMostEntries = 0xFFFF;
constexpr std::size_t kLongestName = 0xFFFF;
// The MS-DOS attribute of a folder, in the low byte of the external attributes.
constexpr std::uint32_t kDosFolderAttribute = 0x10;
// The mode of the bytes added from memory: a regular file that all may read.
constexpr std::uint32_t kDataMode = S_IFREG | 0644;

bool isPlainAscii(const std::string& text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// A time as MS-DOS dates and times hold it: local time in two-second steps, from 1980 to 2107.
struct DosStamp {
    std::uint16_t time = 0;
    std::uint16_t date = (1 << 5) | 1; // 1 January 1980
};

DosStamp dosStamp(std::time_t seconds)
{
    std::tm local {};
    if (!::localtime_r(&seconds, &local) || local.tm_year < 80)
        return {};
    if (local.tm_year > 207)
        return { (23 << 11) | (59 << 5) | 29, static_cast<std::uint16_t>((127 << 9) | (12 << 5) | 31) };
    return { static_cast<std::uint16_t>((local.tm_hour << 11) | (local.tm_min << 5) | (local.tm_sec / 2)),
        static_cast<std::uint16_t>(((local.tm_year - 80) << 9) | ((local.tm_mon + 1) << 5) | local.tm_mday) };
}

// Unix mode bits in the upper half, the MS-DOS folder attribute in the lowest byte.
std::uint32_t externalAttributes(std::uint32_t mode)
{
    return (mode << 16) | (S_ISDIR(mode) ? kDosFolderAttribute : 0);
}

} // namespace

// Where an entry's bytes come from; it can be read again from the start.
class ZipWriter::Source {
public:
    virtual ~Source() = default;
    // Reads up to `capacity` further bytes: how many, 0 at the end, -1 when the read fails.
    virtual ssize_t read(std::uint8_t* buffer, std::size_t capacity) = 0;
    virtual bool rewind() = 0;
};

namespace {

class FileSource final : public ZipWriter::Source {
public:
    explicit FileSource(int fd) : m_fd(fd) {}
    ~FileSource() override
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    FileSource(const FileSource&) = delete;
    FileSource& operator=(const FileSource&) = delete;

    ssize_t read(std::uint8_t* buffer, std::size_t capacity) override
    {
        for (;;) {
            const ssize_t count = ::read(m_fd, buffer, capacity);
            if (count >= 0 || errno != EINTR)
                return count;
        }
    }
    bool rewind() override { return ::lseek(m_fd, 0, SEEK_SET) == 0; }

private:
    int m_fd;
};

class DataSource final : public ZipWriter::Source {
public:
    explicit DataSource(const ns::Data& data) : m_data(data) {}

    ssize_t read(std::uint8_t* buffer, std::size_t capacity) override
    {
        const std::size_t count = std::min(capacity, m_data.size() - m_position);
        std::copy_n(m_data.begin() + static_cast<std::ptrdiff_t>(m_position), count, buffer);
        m_position += count;
        return static_cast<ssize_t>(count);
    }
    bool rewind() override
    {
        m_position = 0;
        return true;
    }

private:
    const ns::Data& m_data;
    std::size_t m_position = 0;
};

// A raw deflate stream (no zlib header), ended when it goes out of scope.
class Deflater {
public:
    Deflater()
    {
        m_ready = deflateInit2(&m_stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) == Z_OK;
    }
    ~Deflater()
    {
        if (m_ready)
            deflateEnd(&m_stream);
    }
    Deflater(const Deflater&) = delete;
    Deflater& operator=(const Deflater&) = delete;

    bool isReady() const { return m_ready; }
    z_stream& stream() { return m_stream; }

private:
    z_stream m_stream {};
    bool m_ready = false;
};

// The fields a local header and a central directory entry share, from the version needed on.
template <class Record>
void appendCommonFields(ns::Data& bytes, const Record& record)
{
    ns::appendLittleEndian16(bytes, kVersionNeeded);
    ns::appendLittleEndian16(bytes, record.flags);
    ns::appendLittleEndian16(bytes, record.method);
    ns::appendLittleEndian16(bytes, record.dosTime);
    ns::appendLittleEndian16(bytes, record.dosDate);
    ns::appendLittleEndian32(bytes, record.crc32);
    ns::appendLittleEndian32(bytes, record.compressedSize);
    ns::appendLittleEndian32(bytes, record.size);
    ns::appendLittleEndian16(bytes, static_cast<std::uint16_t>(record.name.size()));
    ns::appendLittleEndian16(bytes, 0); // extra field
}

template <class Record>
ns::Data localHeader(const Record& record)
{
    ns::Data bytes;
    ns::appendLittleEndian32(bytes, ZipLocalHeader::kSignature);
    appendCommonFields(bytes, record);
    bytes.insert(bytes.end(), record.name.begin(), record.name.end());
    return bytes;
}

template <class Record>
void appendCentralHeader(ns::Data& bytes, const Record& record)
{
    ns::appendLittleEndian32(bytes, ZipCentralHeader::kSignature);
    ns::appendLittleEndian16(bytes, kVersionMadeBy);
    appendCommonFields(bytes, record);
    ns::appendLittleEndian16(bytes, 0); // comment
    ns::appendLittleEndian16(bytes, 0); // disk
    ns::appendLittleEndian16(bytes, 0); // internal attributes
    ns::appendLittleEndian32(bytes, record.externalAttributes);
    ns::appendLittleEndian32(bytes, record.localHeaderOffset);
    bytes.insert(bytes.end(), record.name.begin(), record.name.end());
}

ns::Data endRecord(std::uint16_t entries, std::uint32_t directorySize, std::uint32_t directoryOffset)
{
    ns::Data bytes;
    ns::appendLittleEndian32(bytes, ZipEndRecord::kSignature);
    ns::appendLittleEndian16(bytes, 0); // this disk
    ns::appendLittleEndian16(bytes, 0); // the central directory's disk
    ns::appendLittleEndian16(bytes, entries); // on this disk
    ns::appendLittleEndian16(bytes, entries);
    ns::appendLittleEndian32(bytes, directorySize);
    ns::appendLittleEndian32(bytes, directoryOffset);
    ns::appendLittleEndian16(bytes, 0); // comment
    return bytes;
}

// Opens the regular file at the path, not through a link; -1 for anything else.
int openRegularFile(const std::string& path, struct stat& info)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return -1;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

} // namespace

ZipWriter::ZipWriter(std::string path)
    : m_path(std::move(path))
{
    ns::removeAtomicWriteLeftovers(m_path);
    m_fd = ns::createAtomicWriteTemporary(m_path, m_temporaryPath);
}

ZipWriter::~ZipWriter()
{
    abandon();
}

bool ZipWriter::addFolder(const std::string& name, const std::string& sourcePath)
{
    struct stat info {};
    if (::lstat(sourcePath.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        abandon();
        return false;
    }
    const ns::Data nothing;
    DataSource empty(nothing);
    return addEntry(recordFor(name, info.st_mode, info.st_mtime), empty);
}

bool ZipWriter::addFile(const std::string& name, const std::string& sourcePath)
{
    struct stat info {};
    const int fd = openRegularFile(sourcePath, info);
    if (fd < 0) {
        abandon();
        return false;
    }
    FileSource file(fd);
    return addEntry(recordFor(name, info.st_mode, info.st_mtime), file);
}

bool ZipWriter::addData(const std::string& name, const ns::Data& contents)
{
    DataSource data(contents);
    // 1970 is before the format's first date: the entry is dated 1 January 1980.
    return addEntry(recordFor(name, kDataMode, 0), data);
}

ZipWriter::Record ZipWriter::recordFor(const std::string& name, std::uint32_t mode, std::time_t modified)
{
    const DosStamp stamp = dosStamp(modified);
    Record record;
    record.name = name;
    record.flags = isPlainAscii(name) ? 0 : zip::kUTF8NameFlag;
    record.dosTime = stamp.time;
    record.dosDate = stamp.date;
    record.externalAttributes = externalAttributes(mode);
    return record;
}

bool ZipWriter::addEntry(Record record, Source& source)
{
    if (!isOpen())
        return false;
    if (record.name.size() > kLongestName || m_records.size() >= kMostEntries || m_length >= zip::kZip64Field) {
        abandon();
        return false;
    }
    record.localHeaderOffset = static_cast<std::uint32_t>(m_length);
    // The header is written again once the data have given its checksum and sizes.
    const bool written = write(localHeader(record)) && writeData(record, source, m_length)
        && writeAt(record.localHeaderOffset, localHeader(record));
    if (!written) {
        abandon();
        return false;
    }
    m_records.push_back(std::move(record));
    return true;
}

bool ZipWriter::writeData(Record& record, Source& source, std::uint64_t dataStart)
{
    if (!writeDeflated(record, source))
        return false;
    if (record.compressedSize < record.size)
        return true;
    // Deflating made it no smaller: the bytes as they are, in place of the deflated ones.
    if (::ftruncate(m_fd, static_cast<off_t>(dataStart)) != 0
        || ::lseek(m_fd, static_cast<off_t>(dataStart), SEEK_SET) != static_cast<off_t>(dataStart) || !source.rewind())
        return false;
    m_length = dataStart;
    return writeStored(record, source);
}

bool ZipWriter::writeDeflated(Record& record, Source& source)
{
    Deflater deflater;
    if (!deflater.isReady())
        return false;
    z_stream& stream = deflater.stream();
    std::vector<std::uint8_t> piece(ZipArchive::kContentPieceLength);
    std::vector<std::uint8_t> deflated(ZipArchive::kContentPieceLength);
    uLong crc = crc32(0, nullptr, 0);
    std::uint64_t size = 0;
    std::uint64_t compressedSize = 0;
    for (int flush = Z_NO_FLUSH; flush != Z_FINISH;) {
        const ssize_t count = source.read(piece.data(), piece.size());
        if (count < 0)
            return false;
        size += static_cast<std::uint64_t>(count);
        if (size >= zip::kZip64Field)
            return false;
        crc = crc32(crc, piece.data(), static_cast<uInt>(count));
        flush = count == 0 ? Z_FINISH : Z_NO_FLUSH;
        stream.next_in = piece.data();
        stream.avail_in = static_cast<uInt>(count);
        do {
            stream.next_out = deflated.data();
            stream.avail_out = static_cast<uInt>(deflated.size());
            if (deflate(&stream, flush) == Z_STREAM_ERROR)
                return false;
            const std::size_t produced = deflated.size() - stream.avail_out;
            if (!write(deflated.data(), produced))
                return false;
            compressedSize += produced;
        } while (stream.avail_out == 0);
    }
    record.method = zip::kMethodDeflated;
    record.crc32 = static_cast<std::uint32_t>(crc);
    record.size = static_cast<std::uint32_t>(size);
    // Deflated data no smaller than the contents are written again as they are (writeData), so their count
    // need only show that.
    record.compressedSize = static_cast<std::uint32_t>(std::min<std::uint64_t>(compressedSize, size));
    return true;
}

bool ZipWriter::writeStored(Record& record, Source& source)
{
    std::vector<std::uint8_t> piece(ZipArchive::kContentPieceLength);
    uLong crc = crc32(0, nullptr, 0);
    std::uint64_t size = 0;
    for (;;) {
        const ssize_t count = source.read(piece.data(), piece.size());
        if (count < 0)
            return false;
        if (count == 0)
            break;
        size += static_cast<std::uint64_t>(count);
        if (size >= zip::kZip64Field || !write(piece.data(), static_cast<std::size_t>(count)))
            return false;
        crc = crc32(crc, piece.data(), static_cast<uInt>(count));
    }
    record.method = zip::kMethodStored;
    record.crc32 = static_cast<std::uint32_t>(crc);
    record.size = static_cast<std::uint32_t>(size);
    record.compressedSize = record.size;
    return true;
}

bool ZipWriter::write(const void* bytes, std::size_t length)
{
    if (!ns::writeAllToDescriptor(m_fd, bytes, length))
        return false;
    m_length += length;
    return true;
}

bool ZipWriter::write(const ns::Data& bytes)
{
    return write(bytes.data(), bytes.size());
}

bool ZipWriter::writeAt(std::uint64_t position, const ns::Data& bytes)
{
    const auto at = static_cast<off_t>(position);
    const auto end = static_cast<off_t>(m_length);
    return ::lseek(m_fd, at, SEEK_SET) == at && ns::writeAllToDescriptor(m_fd, bytes.data(), bytes.size())
        && ::lseek(m_fd, end, SEEK_SET) == end;
}

bool ZipWriter::finish()
{
    if (!isOpen())
        return false;
    const std::uint64_t directoryOffset = m_length;
    ns::Data directory;
    for (const Record& record : m_records)
        appendCentralHeader(directory, record);
    const std::uint64_t directoryEnd = directoryOffset + directory.size();
    bool written = directoryEnd < zip::kZip64Field && write(directory)
        && write(endRecord(static_cast<std::uint16_t>(m_records.size()), static_cast<std::uint32_t>(directory.size()),
            static_cast<std::uint32_t>(directoryOffset)))
        && ::fchmod(m_fd, 0644) == 0 && ::fsync(m_fd) == 0;
    written = ::close(std::exchange(m_fd, -1)) == 0 && written;
    written = written && ::rename(m_temporaryPath.c_str(), m_path.c_str()) == 0;
    if (!written)
        ::unlink(m_temporaryPath.c_str());
    m_records.clear();
    return written;
}

void ZipWriter::abandon()
{
    if (m_fd < 0)
        return;
    ::close(std::exchange(m_fd, -1));
    ::unlink(m_temporaryPath.c_str());
    m_records.clear();
}

} // namespace device
