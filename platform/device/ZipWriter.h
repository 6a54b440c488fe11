#pragma once
// Writes a ZIP archive to a file, entry by entry, holding at most one piece of one entry's data in memory: a
// file is read and deflated (zlib) piece by piece straight into the archive, and stored as it is when
// deflating does not make it smaller. Only the central directory's records wait in memory for finish().
//
// The archive is made under a temporary name beside its path (an atomic write's, ns::atomicWriteTemporaryPath)
// and renamed into place by finish() once it is whole and flushed: a process killed part-way leaves the old
// file or none under the path, never part of an archive. A writer destroyed without finishing, or after a
// failure, removes its temporary file.
//
// The records (ZipArchive reads them): every local header carries its entry's real checksum and sizes (no
// data descriptor follows the data), so the archive can be walked from its first byte; "made by" Unix, with
// the entry's permissions and type in its external attributes and its modification time as local time; a name
// that is not plain ASCII is marked UTF-8 (zip::kUTF8NameFlag) in both its headers, others are not. 64-bit
// records are not written: an entry whose sizes or offset reach 4 GiB, a name of more than 65535 bytes, more
// than 65535 entries or a central directory past 4 GiB fails the archive.
//
// One thread at a time.

#include "foundation/Value.h"

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

namespace device {

class ZipWriter {
public:
    // Starts the archive's temporary file; isOpen() tells whether it could be made.
    explicit ZipWriter(std::string path);
    ~ZipWriter();
    ZipWriter(const ZipWriter&) = delete;
    ZipWriter& operator=(const ZipWriter&) = delete;

    // Whether the archive can still be written: its temporary file was made and nothing has failed.
    bool isOpen() const { return m_fd >= 0; }

    // Each adds one entry named `name` (a path with '/' between its parts; a folder's ends in '/'). False when
    // the entry cannot be written; the archive has then failed, and every later call answers false.
    // A folder, with the permissions and time of the folder at `sourcePath`.
    [[nodiscard]] bool addFolder(const std::string& name, const std::string& sourcePath);
    // The regular file at `sourcePath`, with its permissions and time.
    [[nodiscard]] bool addFile(const std::string& name, const std::string& sourcePath);
    // Bytes made in memory, as a file readable by all, dated 1 January 1980 (the earliest date the format
    // holds), so that an archive made again of the same files is the same.
    [[nodiscard]] bool addData(const std::string& name, const ns::Data& contents);

    // Writes the central directory and the end record, flushes the file and renames it into place (over an
    // older file there). False, with nothing under the path changed, when any of it fails or an entry did.
    [[nodiscard]] bool finish();

    // Where an entry's bytes come from (a file, or memory); defined beside the writer.
    class Source;

private:
    struct Record {
        std::string name;
        std::uint16_t flags = 0;
        std::uint16_t method = 0;
        std::uint16_t dosTime = 0;
        std::uint16_t dosDate = 0;
        std::uint32_t crc32 = 0;
        std::uint32_t compressedSize = 0;
        std::uint32_t size = 0;
        std::uint32_t externalAttributes = 0;
        std::uint32_t localHeaderOffset = 0;
    };

    // A record of the entry's name, flags, time and attributes; the data fill in the rest.
    static Record recordFor(const std::string& name, std::uint32_t mode, std::time_t modified);
    // Writes the entry's local header and its data from the source, then puts the header right.
    bool addEntry(Record record, Source& source);
    // Writes the source deflated, or, when that is not smaller, as it is; fills in the record's method,
    // checksum and sizes.
    bool writeData(Record& record, Source& source, std::uint64_t dataStart);
    bool writeDeflated(Record& record, Source& source);
    bool writeStored(Record& record, Source& source);
    bool write(const void* bytes, std::size_t length);
    bool write(const ns::Data& bytes);
    bool writeAt(std::uint64_t position, const ns::Data& bytes);
    // Closes and removes the temporary file: the archive has failed.
    void abandon();

    std::string m_path;
    std::string m_temporaryPath;
    int m_fd = -1;
    std::uint64_t m_length = 0; // bytes written so far, where the next one goes
    std::vector<Record> m_records;
};

} // namespace device
