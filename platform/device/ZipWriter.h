#pragma once
// Writes a ZIP archive to a file, entry by entry, holding at most one piece of one entry's data in memory: a
// file is read and deflated (zlib) piece by piece straight into the archive, and stored as it is when
// deflating does not make it smaller. Only the central directory's records wait in memory for finish().
//
// The archive is made under a temporary name beside its path (an atomic write's, ns::atomicWriteTemporaryPath)
// and renamed into place by finish() once it is whole and flushed: a process killed part-way leaves the old
// file or none under the path, never part of an archive. A writer destroyed without finishing, or after a
// failure, removes its temporary file. failure() tells why an archive failed, and a caller may ask the writer to
// stop (setShouldStop): the predicate is asked before each piece of at most ZipArchive::kContentPieceLength
// bytes is read, and before the directory is written.
//
// The records (ZipArchive reads them): every local header carries its entry's real checksum and sizes (no
// data descriptor follows the data), so the archive can be walked from its first byte; "made by" Unix, with
// the entry's permissions and type in its external attributes and its modification time as local time; a name
// that is valid UTF-8 and not plain ASCII is marked UTF-8 (zip::kUTF8NameFlag) in both its headers, others
// (ASCII, or bytes in some other encoding) are not.
//
// 64-bit (ZIP64) records are written only where a classic field cannot hold a value, as the common zip tools do:
// a file of 4 GiB or more gets the Zip64 extra field in its local header (its sizes there), reserved before its
// data are read; a central header gets one for each size or offset that reaches 4 GiB; an archive whose entry
// count reaches 65535 or whose central directory's size or offset reaches 4 GiB gets the ZIP64 end record and
// its locator. An entry or archive that uses them says it needs version 4.5; an archive of small files holds
// none. A file that grows past 4 GiB while it is read is written again with its local field reserved.
// Only a name longer than 65535 bytes is too large for the format.
//
// One thread at a time.

#include "device/ArchiveResult.h"
#include "foundation/Value.h"

#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <sys/types.h>
#include <vector>

namespace device {

class ZipWriter {
public:
    // Why an archive failed: None while it has not; CannotRead for a source file or folder that could not be
    // opened or read; NoRoom, CannotWrite for the archive's own writes, flush and rename; TooLarge for an entry
    // the format cannot hold; Stopped when the caller's predicate asked it to stop.
    using Failure = ArchiveFailure;

    // Starts the archive's temporary file; isOpen() tells whether it could be made.
    explicit ZipWriter(std::string path);
    ~ZipWriter();
    ZipWriter(const ZipWriter&) = delete;
    ZipWriter& operator=(const ZipWriter&) = delete;

    // Whether the archive can still be written: its temporary file was made and nothing has failed.
    bool isOpen() const { return m_fd >= 0; }
    // Why the archive failed (its first reason); None while it has not.
    Failure failure() const { return m_failure; }
    // Asked on the writer's thread between pieces of the work; when it answers true, the entry being added (or
    // finish()) fails with Failure::Stopped and the temporary file is removed. None (the default) never stops.
    void setShouldStop(std::function<bool()> shouldStop);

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
        std::uint64_t compressedSize = 0;
        std::uint64_t size = 0;
        std::uint32_t externalAttributes = 0;
        std::uint64_t localHeaderOffset = 0;
        bool localZip64 = false; // the local header holds the Zip64 extra field
    };

    // A record of the entry's name, flags, time and attributes; the data fill in the rest.
    static Record recordFor(const std::string& name, std::uint32_t mode, std::time_t modified);
    // Writes the entry's local header and its data from the source, then puts the header right. `expectedSize`
    // is what the source should hold: from 4 GiB on, the local header's Zip64 field is reserved.
    bool addEntry(Record record, Source& source, std::uint64_t expectedSize);
    // Writes the source deflated, or, when that is not smaller, as it is; fills in the record's method,
    // checksum and sizes.
    bool writeData(Record& record, Source& source);
    bool writeDeflated(Record& record, Source& source);
    bool writeStored(Record& record, Source& source);
    // Reads the source's next piece into m_piece: how many bytes, or -1 (and the failure noted) when the caller
    // asks to stop or the read fails.
    ssize_t readPiece(Source& source);
    // Cuts the file back to `position` and reads the source again from its start.
    bool restartAt(std::uint64_t position, Source& source);
    bool write(const void* bytes, std::size_t length);
    bool write(const ns::Data& bytes);
    bool writeAt(std::uint64_t position, const ns::Data& bytes);
    // The result of a step on the file: when it failed, its failure is noted from errno (NoRoom or CannotWrite).
    bool fileStep(bool succeeded);
    // Notes the archive's failure (the first reason stays) and answers false.
    bool fail(Failure failure);
    // Notes the failure, as fail() does, removes the temporary file and answers false.
    bool giveUp(Failure failure);
    bool stopAsked() const { return m_shouldStop && m_shouldStop(); }
    // Closes and removes the temporary file: the archive has failed.
    void abandon();

    std::string m_path;
    std::string m_temporaryPath;
    int m_fd = -1;
    std::uint64_t m_length = 0; // bytes written so far, where the next one goes
    std::vector<Record> m_records;
    // An entry's data as read, and as deflated, a piece at a time: made once for all the entries.
    std::vector<std::uint8_t> m_piece;
    std::vector<std::uint8_t> m_deflated;
    class Deflater;
    std::unique_ptr<Deflater> m_deflater;
    Failure m_failure = Failure::None;
    std::function<bool()> m_shouldStop;
};

} // namespace device
