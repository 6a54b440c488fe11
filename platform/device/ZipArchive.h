#pragma once
// The records of a ZIP archive, read where a caller asks for them without unpacking anything: the end record
// (found by searching back from the end, past an archive comment of up to 65535 bytes), the entries of the
// central directory it describes, and the local headers and data those entries point to; and an entry's
// contents, streamed in pieces and checked against the entry's size and checksum. The same record layouts
// serve whoever writes an archive (ZipWriter).
//
// The bytes are read through a callback, so the archive may lie in a file or in memory. Every read is bounded
// by the archive's size given at construction, and positions are 64-bit, so that no length read from the
// archive can wrap a position back into it: a record that does not lie whole inside the archive answers
// nothing. 64-bit (ZIP64) records are followed where the classic fields defer to them: a size or offset field
// holding kZip64Field is read from the header's Zip64 extended-information extra field (the fields so marked, in
// their order: size, compressed size, local header offset), and the end record's count, size and offset from the
// ZIP64 end record that the locator just before it places. A header whose Zip64 field is too short for the fields
// it marks, or gives a compressed size or offset beyond the archive (no entry's data can lie there), is no
// record; a header without a Zip64 field keeps its marks as values, as a record without a locator does.
//
// Any thread; an instance is used by one thread at a time.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace device {

namespace zip {

constexpr std::uint16_t kMethodStored = 0;
constexpr std::uint16_t kMethodDeflated = 8;
// The general-purpose flag that says the entry's name (and comment) is UTF-8.
constexpr std::uint16_t kUTF8NameFlag = 0x0800;
// A size or offset field whose real value is in the 64-bit extension.
constexpr std::uint32_t kZip64Field = 0xFFFFFFFF;
// The end record's entry count field when the count is in the ZIP64 end record.
constexpr std::uint16_t kZip64EntryCount = 0xFFFF;
// The header id of the Zip64 extended-information extra field.
constexpr std::uint16_t kZip64ExtraId = 0x0001;

} // namespace zip

// The fields a local header and a central directory entry share, which both lay out in the same order from
// the general-purpose flags on. The sizes are those the Zip64 extra field gives where the header defers to it.
struct ZipEntryFields {
    std::uint64_t position = 0;
    std::uint16_t flags = 0;
    std::uint16_t method = 0;
    std::uint32_t crc32 = 0;
    std::uint64_t compressedSize = 0;
    std::uint64_t size = 0;
    std::uint16_t nameLength = 0;
    std::uint16_t extraLength = 0;
};

// The header before an entry's data.
struct ZipLocalHeader : ZipEntryFields {
    static constexpr std::uint32_t kSignature = 0x04034b50;
    static constexpr std::uint64_t kLength = 30; // before the name
    static constexpr std::uint64_t kFlagsOffset = 6;
    static constexpr std::uint64_t kMethodOffset = 8;

    std::uint64_t methodPosition() const { return position + kMethodOffset; }
    std::uint64_t extraPosition() const { return position + kLength + nameLength; }
    std::uint64_t dataPosition() const { return extraPosition() + extraLength; }
    // Just past the data, as far as this header's compressed size says.
    std::uint64_t end() const { return dataPosition() + compressedSize; }
};

// An entry of the central directory.
struct ZipCentralHeader : ZipEntryFields {
    static constexpr std::uint32_t kSignature = 0x02014b50;
    static constexpr std::uint64_t kLength = 46; // before the name
    static constexpr std::uint64_t kFlagsOffset = 8;
    static constexpr std::uint64_t kMethodOffset = 10;

    std::uint16_t commentLength = 0;
    std::uint64_t localHeaderOffset = 0;

    std::uint64_t methodPosition() const { return position + kMethodOffset; }
    std::uint64_t namePosition() const { return position + kLength; }
    std::uint64_t extraPosition() const { return namePosition() + nameLength; }
    // Just past the entry's name, extra field and comment: where the next entry starts.
    std::uint64_t end() const { return namePosition() + nameLength + extraLength + commentLength; }
};

// The end of central directory record. Found by findEndRecord, its count, size and offset are those of the
// ZIP64 end record where the archive has one.
struct ZipEndRecord {
    static constexpr std::uint32_t kSignature = 0x06054b50;
    static constexpr std::uint64_t kLength = 22; // before the archive comment
    static constexpr std::uint64_t kCommentLengthOffset = 20;
    static constexpr std::uint64_t kLongestComment = 0xFFFF;

    std::uint64_t position = 0;
    std::uint64_t entryCount = 0;
    std::uint64_t directorySize = 0;
    std::uint64_t directoryOffset = 0;
    std::uint16_t commentLength = 0;

    std::uint64_t commentLengthPosition() const { return position + kCommentLengthOffset; }
    std::uint64_t commentPosition() const { return position + kLength; }
};

// The ZIP64 end of central directory record, between the central directory and its locator.
struct Zip64EndRecord {
    static constexpr std::uint32_t kSignature = 0x06064b50;
    static constexpr std::uint64_t kLength = 56; // its fixed part, before any extensible data
    // The record's size field counts the bytes after itself: all but the signature and the field.
    static constexpr std::uint64_t kSizeFieldEnd = 12;

    std::uint64_t position = 0;
    std::uint64_t recordSize = 0;
    std::uint64_t entryCount = 0;
    std::uint64_t directorySize = 0;
    std::uint64_t directoryOffset = 0;

    std::uint64_t end() const { return position + kSizeFieldEnd + recordSize; }
};

// The ZIP64 end of central directory locator, right before the end record: where the ZIP64 end record is.
struct Zip64EndLocator {
    static constexpr std::uint32_t kSignature = 0x07064b50;
    static constexpr std::uint64_t kLength = 20;

    std::uint64_t position = 0;
    std::uint64_t endRecordOffset = 0;

    std::uint64_t end() const { return position + kLength; }
};

// A central directory entry with its name.
struct ZipEntry {
    ZipCentralHeader header;
    std::string name;
};

class ZipArchive {
public:
    // Reads `length` bytes at `position`, which lie inside the archive; false when they cannot all be read.
    using ReadAt = std::function<bool(std::uint64_t position, std::uint8_t* buffer, std::size_t length)>;
    // Answers whether the walk goes on to the next entry.
    using EntryVisitor = std::function<bool(const ZipEntry& entry)>;
    // Takes the next piece of an entry's contents; answers whether to go on.
    using ContentSink = std::function<bool(const std::uint8_t* bytes, std::size_t length)>;
    // The most bytes of an archive, and of an entry's contents, that readContents holds at once.
    static constexpr std::size_t kContentPieceLength = 64 * 1024;

    ZipArchive(std::uint64_t size, ReadAt readAt);

    std::uint64_t size() const { return m_size; }

    // The bytes [position, position + length), or nothing when they do not all lie in the archive.
    std::optional<std::vector<std::uint8_t>> bytesAt(std::uint64_t position, std::uint64_t length) const;
    // The 4-byte signature at the position, read as a little-endian number.
    std::optional<std::uint32_t> signatureAt(std::uint64_t position) const;

    // The record at the position: nothing when its signature is not there or its fixed part runs past the end.
    std::optional<ZipLocalHeader> localHeaderAt(std::uint64_t position) const;
    std::optional<ZipCentralHeader> centralHeaderAt(std::uint64_t position) const;
    std::optional<ZipEndRecord> endRecordAt(std::uint64_t position) const;
    // The ZIP64 end record also when its size field reaches past its fixed part: nothing when it does not lie
    // whole in the archive.
    std::optional<Zip64EndRecord> zip64EndRecordAt(std::uint64_t position) const;
    std::optional<Zip64EndLocator> zip64EndLocatorAt(std::uint64_t position) const;

    // The last end record whose fixed part lies inside the archive's final kLength + kLongestComment bytes.
    // Its comment length is returned as it stands: it need not reach the end of the archive. When a locator
    // lies right before it and places a ZIP64 end record, the count, size and offset are that record's.
    std::optional<ZipEndRecord> findEndRecord() const;

    // Calls `visit` with each entry of the central directory the end record places, in order, until it
    // answers false; the entry count is not consulted, and fewer than ZipCentralHeader::kLength bytes left
    // in the directory end the walk. False when the directory does not lie in the archive, or an entry reached
    // is not a central header or its name, extra field or comment runs past the directory's end.
    bool forEachEntry(const ZipEndRecord& endRecord, const EntryVisitor& visit) const;

    // The entry's data as the archive holds it (compressed when its method says so): the central directory's
    // compressed size of bytes after the entry's local header. Nothing when the local header is not at the
    // entry's offset or the data runs past the end.
    std::optional<std::vector<std::uint8_t>> storedData(const ZipCentralHeader& entry) const;

    // Streams the entry's contents to `sink` in pieces of at most kContentPieceLength bytes: its data as they
    // stand when stored, inflated when deflated, never more than the entry's size. False when the method is
    // another, the local header is not at the entry's offset, the data run past the end of the archive (or a
    // deflated stream past its data, or ends before them), the contents are not the entry's size or their
    // CRC-32 is not its checksum, or the sink answers false; the pieces given before stay given.
    bool readContents(const ZipCentralHeader& entry, const ContentSink& sink) const;

private:
    // The end record with the ZIP64 end record's count, size and offset, where a locator before it places one.
    ZipEndRecord withZip64Fields(ZipEndRecord endRecord) const;

    std::uint64_t m_size;
    ReadAt m_readAt;
};

} // namespace device
