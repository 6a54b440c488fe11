#include "device/ZipWriter.h"

#include "device/ZipArchive.h"
#include "foundation/FileIO.h"
#include "foundation/LittleEndian.h"
#include "foundation/Text.h"

#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <initializer_list>
#include <utility>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace device {

namespace {

// The version needed to extract an entry (or the archive) that uses the 64-bit records (4.5), and any other (2.0).
constexpr std::uint16_t kVersionNeeded = 20;
constexpr std::uint16_t kVersionNeededZip64 = 45;
// The upper byte of "made by" names the system whose attributes the external attributes hold: 3, Unix. A
// reader then takes the names as they are, where it would convert those of an archive made on MS-DOS from an
// old code page. The lower byte is the version the record needs.
constexpr std::uint16_t kMadeByUnix = 3 << 8;
constexpr std::size_t kLongestName = 0xFFFF;
// The MS-DOS attribute of a folder, in the low byte of the external attributes.
constexpr std::uint32_t kDosFolderAttribute = 0x10;
// The mode of the bytes added from memory: a regular file that all may read.
constexpr std::uint32_t kDataMode = S_IFREG | 0644;

bool isPlainAscii(const std::string& text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Only a name that is UTF-8 is marked so: one in another encoding is left as raw bytes, which readers take as
// they are, where a reader that trusts the mark would refuse it (or the whole archive).
std::uint16_t nameFlags(const std::string& name)
{
    return !isPlainAscii(name) && ns::isValidUTF8(name) ? zip::kUTF8NameFlag : 0;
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

// A size or offset as a classic field states it: itself below 4 GiB, else the mark that defers it to the
// 64-bit records.
std::uint32_t classicField(std::uint64_t value)
{
    return value < zip::kZip64Field ? static_cast<std::uint32_t>(value) : zip::kZip64Field;
}

// The Zip64 extra field holding the values, or nothing when there are none.
ns::Data zip64Extra(const std::vector<std::uint64_t>& values)
{
    ns::Data bytes;
    if (values.empty())
        return bytes;
    ns::appendLittleEndian16(bytes, zip::kZip64ExtraId);
    ns::appendLittleEndian16(bytes, static_cast<std::uint16_t>(8 * values.size()));
    for (const std::uint64_t value : values)
        ns::appendLittleEndian64(bytes, value);
    return bytes;
}

// The fields a local header and a central directory entry share, from the version needed on, with the sizes
// as that header states them and the length of the extra field that follows its name.
template <class Record>
void appendCommonFields(ns::Data& bytes, const Record& record, std::uint16_t versionNeeded,
    std::uint32_t compressedSize, std::uint32_t size, const ns::Data& extra)
{
    ns::appendLittleEndian16(bytes, versionNeeded);
    ns::appendLittleEndian16(bytes, record.flags);
    ns::appendLittleEndian16(bytes, record.method);
    ns::appendLittleEndian16(bytes, record.dosTime);
    ns::appendLittleEndian16(bytes, record.dosDate);
    ns::appendLittleEndian32(bytes, record.crc32);
    ns::appendLittleEndian32(bytes, compressedSize);
    ns::appendLittleEndian32(bytes, size);
    ns::appendLittleEndian16(bytes, static_cast<std::uint16_t>(record.name.size()));
    ns::appendLittleEndian16(bytes, static_cast<std::uint16_t>(extra.size()));
}

// A local header with the Zip64 field holds both sizes there; one without it states sizes below 4 GiB (the
// writer makes sure of it). Either way its length is the same before and after the data are written.
template <class Record>
ns::Data localHeader(const Record& record)
{
    const ns::Data extra = record.localZip64 ? zip64Extra({ record.size, record.compressedSize }) : ns::Data();
    ns::Data bytes;
    ns::appendLittleEndian32(bytes, ZipLocalHeader::kSignature);
    if (record.localZip64)
        appendCommonFields(bytes, record, kVersionNeededZip64, zip::kZip64Field, zip::kZip64Field, extra);
    else
        appendCommonFields(bytes, record, kVersionNeeded, static_cast<std::uint32_t>(record.compressedSize),
            static_cast<std::uint32_t>(record.size), extra);
    bytes.insert(bytes.end(), record.name.begin(), record.name.end());
    bytes.insert(bytes.end(), extra.begin(), extra.end());
    return bytes;
}

// A central header defers each size or offset of 4 GiB or more to its Zip64 extra field, in the field's order.
template <class Record>
void appendCentralHeader(ns::Data& bytes, const Record& record)
{
    std::vector<std::uint64_t> deferred;
    for (const std::uint64_t value : { record.size, record.compressedSize, record.localHeaderOffset }) {
        if (value >= zip::kZip64Field)
            deferred.push_back(value);
    }
    const ns::Data extra = zip64Extra(deferred);
    const std::uint16_t versionNeeded = record.localZip64 || !extra.empty() ? kVersionNeededZip64 : kVersionNeeded;
    ns::appendLittleEndian32(bytes, ZipCentralHeader::kSignature);
    ns::appendLittleEndian16(bytes, kMadeByUnix | versionNeeded);
    appendCommonFields(
        bytes, record, versionNeeded, classicField(record.compressedSize), classicField(record.size), extra);
    ns::appendLittleEndian16(bytes, 0); // comment
    ns::appendLittleEndian16(bytes, 0); // disk
    ns::appendLittleEndian16(bytes, 0); // internal attributes
    ns::appendLittleEndian32(bytes, record.externalAttributes);
    ns::appendLittleEndian32(bytes, classicField(record.localHeaderOffset));
    bytes.insert(bytes.end(), record.name.begin(), record.name.end());
    bytes.insert(bytes.end(), extra.begin(), extra.end());
}

// The ZIP64 end record and its locator, which follow the central directory.
void appendZip64EndRecords(
    ns::Data& bytes, std::uint64_t entries, std::uint64_t directorySize, std::uint64_t directoryOffset)
{
    ns::appendLittleEndian32(bytes, Zip64EndRecord::kSignature);
    ns::appendLittleEndian64(bytes, Zip64EndRecord::kLength - Zip64EndRecord::kSizeFieldEnd);
    ns::appendLittleEndian16(bytes, kMadeByUnix | kVersionNeededZip64);
    ns::appendLittleEndian16(bytes, kVersionNeededZip64);
    ns::appendLittleEndian32(bytes, 0); // this disk
    ns::appendLittleEndian32(bytes, 0); // the central directory's disk
    ns::appendLittleEndian64(bytes, entries); // on this disk
    ns::appendLittleEndian64(bytes, entries);
    ns::appendLittleEndian64(bytes, directorySize);
    ns::appendLittleEndian64(bytes, directoryOffset);

    ns::appendLittleEndian32(bytes, Zip64EndLocator::kSignature);
    ns::appendLittleEndian32(bytes, 0); // the ZIP64 end record's disk
    ns::appendLittleEndian64(bytes, directoryOffset + directorySize);
    ns::appendLittleEndian32(bytes, 1); // disks
}

// The end record, after the ZIP64 records where the count, the size or the offset needs them.
ns::Data endRecords(std::uint64_t entries, std::uint64_t directorySize, std::uint64_t directoryOffset)
{
    ns::Data bytes;
    if (entries >= zip::kZip64EntryCount || directorySize >= zip::kZip64Field || directoryOffset >= zip::kZip64Field)
        appendZip64EndRecords(bytes, entries, directorySize, directoryOffset);
    const auto classicCount = static_cast<std::uint16_t>(std::min<std::uint64_t>(entries, zip::kZip64EntryCount));
    ns::appendLittleEndian32(bytes, ZipEndRecord::kSignature);
    ns::appendLittleEndian16(bytes, 0); // this disk
    ns::appendLittleEndian16(bytes, 0); // the central directory's disk
    ns::appendLittleEndian16(bytes, classicCount); // on this disk
    ns::appendLittleEndian16(bytes, classicCount);
    ns::appendLittleEndian32(bytes, classicField(directorySize));
    ns::appendLittleEndian32(bytes, classicField(directoryOffset));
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

// A raw deflate stream (no zlib header), ended when it goes out of scope; reset for each entry, so that its
// buffers are made once for all the entries.
class ZipWriter::Deflater {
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

    // Makes the stream ready for a new entry; false when it cannot be.
    bool restart() { return m_ready && deflateReset(&m_stream) == Z_OK; }
    z_stream& stream() { return m_stream; }

private:
    z_stream m_stream {};
    bool m_ready = false;
};

ZipWriter::ZipWriter(std::string path)
    : m_path(std::move(path))
    , m_piece(ZipArchive::kContentPieceLength)
    , m_deflated(ZipArchive::kContentPieceLength)
    , m_deflater(std::make_unique<Deflater>())
{
    ns::removeAtomicWriteLeftovers(m_path);
    m_fd = ns::createAtomicWriteTemporary(m_path, m_temporaryPath);
    fileStep(m_fd >= 0);
}

ZipWriter::~ZipWriter()
{
    abandon();
}

void ZipWriter::setShouldStop(std::function<bool()> shouldStop)
{
    m_shouldStop = std::move(shouldStop);
}

bool ZipWriter::addFolder(const std::string& name, const std::string& sourcePath)
{
    if (!isOpen())
        return false;
    struct stat info {};
    if (::lstat(sourcePath.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
        return giveUp(Failure::CannotRead);
    const ns::Data nothing;
    DataSource empty(nothing);
    return addEntry(recordFor(name, info.st_mode, info.st_mtime), empty, 0);
}

bool ZipWriter::addFile(const std::string& name, const std::string& sourcePath)
{
    if (!isOpen())
        return false;
    struct stat info {};
    const int fd = openRegularFile(sourcePath, info);
    if (fd < 0)
        return giveUp(Failure::CannotRead);
    FileSource file(fd);
    return addEntry(recordFor(name, info.st_mode, info.st_mtime), file, static_cast<std::uint64_t>(info.st_size));
}

bool ZipWriter::addData(const std::string& name, const ns::Data& contents)
{
    DataSource data(contents);
    // 1970 is before the format's first date: the entry is dated 1 January 1980.
    return addEntry(recordFor(name, kDataMode, 0), data, contents.size());
}

ZipWriter::Record ZipWriter::recordFor(const std::string& name, std::uint32_t mode, std::time_t modified)
{
    const DosStamp stamp = dosStamp(modified);
    Record record;
    record.name = name;
    record.flags = nameFlags(name);
    record.dosTime = stamp.time;
    record.dosDate = stamp.date;
    record.externalAttributes = externalAttributes(mode);
    return record;
}

bool ZipWriter::addEntry(Record record, Source& source, std::uint64_t expectedSize)
{
    if (!isOpen())
        return false;
    if (record.name.size() > kLongestName)
        return giveUp(Failure::TooLarge);
    record.localHeaderOffset = m_length;
    record.localZip64 = expectedSize >= zip::kZip64Field;
    bool written = write(localHeader(record)) && writeData(record, source);
    // A file that grew past what a header without the Zip64 field can state is written again with the field.
    if (written && !record.localZip64 && record.size >= zip::kZip64Field) {
        record.localZip64 = true;
        written = restartAt(record.localHeaderOffset, source) && write(localHeader(record))
            && writeData(record, source);
    }
    // The header is written again once the data have given its checksum and sizes.
    if (!written || !writeAt(record.localHeaderOffset, localHeader(record)))
        return giveUp(Failure::CannotWrite);
    m_records.push_back(std::move(record));
    return true;
}

bool ZipWriter::writeData(Record& record, Source& source)
{
    const std::uint64_t dataStart = m_length;
    if (!writeDeflated(record, source))
        return false;
    if (record.compressedSize < record.size)
        return true;
    // Deflating made it no smaller: the bytes as they are, in place of the deflated ones.
    return restartAt(dataStart, source) && writeStored(record, source);
}

bool ZipWriter::writeDeflated(Record& record, Source& source)
{
    if (!m_deflater->restart())
        return fail(Failure::CannotWrite);
    z_stream& stream = m_deflater->stream();
    uLong crc = crc32(0, nullptr, 0);
    std::uint64_t size = 0;
    std::uint64_t compressedSize = 0;
    for (int flush = Z_NO_FLUSH; flush != Z_FINISH;) {
        const ssize_t count = readPiece(source);
        if (count < 0)
            return false;
        size += static_cast<std::uint64_t>(count);
        crc = crc32(crc, m_piece.data(), static_cast<uInt>(count));
        flush = count == 0 ? Z_FINISH : Z_NO_FLUSH;
        stream.next_in = m_piece.data();
        stream.avail_in = static_cast<uInt>(count);
        do {
            stream.next_out = m_deflated.data();
            stream.avail_out = static_cast<uInt>(m_deflated.size());
            if (deflate(&stream, flush) == Z_STREAM_ERROR)
                return fail(Failure::CannotWrite);
            const std::size_t produced = m_deflated.size() - stream.avail_out;
            if (!write(m_deflated.data(), produced))
                return false;
            compressedSize += produced;
        } while (stream.avail_out == 0);
    }
    record.method = zip::kMethodDeflated;
    record.crc32 = static_cast<std::uint32_t>(crc);
    record.size = size;
    // Deflated data no smaller than the contents are written again as they are (writeData), so their count
    // need only show that.
    record.compressedSize = std::min(compressedSize, size);
    return true;
}

bool ZipWriter::writeStored(Record& record, Source& source)
{
    uLong crc = crc32(0, nullptr, 0);
    std::uint64_t size = 0;
    for (;;) {
        const ssize_t count = readPiece(source);
        if (count < 0)
            return false;
        if (count == 0)
            break;
        size += static_cast<std::uint64_t>(count);
        if (!write(m_piece.data(), static_cast<std::size_t>(count)))
            return false;
        crc = crc32(crc, m_piece.data(), static_cast<uInt>(count));
    }
    record.method = zip::kMethodStored;
    record.crc32 = static_cast<std::uint32_t>(crc);
    record.size = size;
    record.compressedSize = size;
    return true;
}

ssize_t ZipWriter::readPiece(Source& source)
{
    if (stopAsked()) {
        fail(Failure::Stopped);
        return -1;
    }
    const ssize_t count = source.read(m_piece.data(), m_piece.size());
    if (count < 0)
        fail(Failure::CannotRead);
    return count;
}

bool ZipWriter::restartAt(std::uint64_t position, Source& source)
{
    const auto at = static_cast<off_t>(position);
    if (!fileStep(::ftruncate(m_fd, at) == 0 && ::lseek(m_fd, at, SEEK_SET) == at))
        return false;
    m_length = position;
    return source.rewind() || fail(Failure::CannotRead);
}

bool ZipWriter::write(const void* bytes, std::size_t length)
{
    errno = 0;
    if (!fileStep(ns::writeAllToDescriptor(m_fd, bytes, length)))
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
    errno = 0;
    return fileStep(::lseek(m_fd, at, SEEK_SET) == at && ns::writeAllToDescriptor(m_fd, bytes.data(), bytes.size())
        && ::lseek(m_fd, end, SEEK_SET) == end);
}

bool ZipWriter::finish()
{
    if (!isOpen())
        return false;
    if (stopAsked())
        return giveUp(Failure::Stopped);
    const std::uint64_t directoryOffset = m_length;
    ns::Data directory;
    for (const Record& record : m_records)
        appendCentralHeader(directory, record);
    const bool written = write(directory) && write(endRecords(m_records.size(), directory.size(), directoryOffset))
        && fileStep(::fchmod(m_fd, 0644) == 0) && fileStep(::fsync(m_fd) == 0)
        && fileStep(::close(std::exchange(m_fd, -1)) == 0)
        && fileStep(::rename(m_temporaryPath.c_str(), m_path.c_str()) == 0);
    if (!written)
        return giveUp(Failure::CannotWrite);
    m_temporaryPath.clear();
    m_records.clear();
    return true;
}

bool ZipWriter::fileStep(bool succeeded)
{
    return succeeded || fail(writeFailureOf(errno));
}

bool ZipWriter::fail(Failure failure)
{
    if (m_failure == Failure::None)
        m_failure = failure;
    return false;
}

bool ZipWriter::giveUp(Failure failure)
{
    fail(failure);
    abandon();
    return false;
}

void ZipWriter::abandon()
{
    if (m_fd >= 0)
        ::close(std::exchange(m_fd, -1));
    if (!m_temporaryPath.empty())
        ::unlink(std::exchange(m_temporaryPath, std::string()).c_str());
    m_records.clear();
}

} // namespace device
