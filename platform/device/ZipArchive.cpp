#include "device/ZipArchive.h"

#include "foundation/LittleEndian.h"

#include <zlib.h>

#include <algorithm>
#include <initializer_list>

namespace device {

namespace {

// The fixed part of a record, or nothing when it does not lie in the archive or its signature is not the
// record's.
template <class Record>
std::optional<std::vector<std::uint8_t>> fixedPart(const ZipArchive& archive, std::uint64_t position)
{
    auto bytes = archive.bytesAt(position, Record::kLength);
    if (!bytes || ns::readLittleEndian32(bytes->data()) != Record::kSignature)
        return std::nullopt;
    return bytes;
}

std::uint64_t readLittleEndian64(const std::uint8_t* bytes)
{
    return ns::readLittleEndian32(bytes) | (std::uint64_t { ns::readLittleEndian32(bytes + 4) } << 32);
}

// A header's field that may defer to the Zip64 extra field, and the largest value that may stand there.
struct Zip64Field {
    std::uint64_t& value;
    std::uint64_t limit;
};

// Takes each field that holds kZip64Field from the Zip64 extra field among the header's extra fields (one
// 64-bit value each, in the order given). Without such a field, or when the extra fields do not lie in the
// archive, the marks stand as the values. False when the Zip64 field runs past the extra fields, is too short
// for the marked fields, or gives a value above its field's limit.
bool takeZip64Fields(const ZipArchive& archive, std::uint64_t extraPosition, std::uint16_t extraLength,
    std::initializer_list<Zip64Field> fields)
{
    std::vector<Zip64Field> marked;
    for (const Zip64Field& field : fields) {
        if (field.value == zip::kZip64Field)
            marked.push_back(field);
    }
    const auto extra = marked.empty() ? std::nullopt : archive.bytesAt(extraPosition, extraLength);
    if (!extra)
        return true;
    constexpr std::size_t kBlockHeaderLength = 4; // its id, then the length of its data
    for (std::size_t at = 0; extra->size() - at >= kBlockHeaderLength;) {
        const std::uint8_t* block = extra->data() + at;
        const std::size_t length = ns::readLittleEndian16(block + 2);
        const bool whole = length <= extra->size() - at - kBlockHeaderLength;
        if (ns::readLittleEndian16(block) == zip::kZip64ExtraId) {
            if (!whole || length < 8 * marked.size())
                return false;
            for (std::size_t index = 0; index < marked.size(); ++index)
                marked[index].value = readLittleEndian64(block + kBlockHeaderLength + 8 * index);
            return std::all_of(
                marked.begin(), marked.end(), [](const Zip64Field& field) { return field.value <= field.limit; });
        }
        if (!whole)
            break;
        at += kBlockHeaderLength + length;
    }
    return true;
}

// The shared fields of a local or central header, read at their offsets from the flags field.
ZipEntryFields entryFields(std::uint64_t position, const std::uint8_t* flags)
{
    return { position, ns::readLittleEndian16(flags), ns::readLittleEndian16(flags + 2),
        ns::readLittleEndian32(flags + 8), ns::readLittleEndian32(flags + 12), ns::readLittleEndian32(flags + 16),
        ns::readLittleEndian16(flags + 20), ns::readLittleEndian16(flags + 22) };
}

// Checks the contents of one entry as they pass to the caller's sink: no more than the entry's size, and at
// the end exactly that size with the entry's checksum.
class ContentCheck {
public:
    ContentCheck(const ZipCentralHeader& entry, const ZipArchive::ContentSink& sink)
        : m_entry(entry)
        , m_sink(sink)
    {
    }

    bool take(const std::uint8_t* bytes, std::size_t length)
    {
        if (length == 0)
            return true;
        if (length > m_entry.size - m_length)
            return false;
        m_length += length;
        m_crc = crc32(m_crc, bytes, static_cast<uInt>(length));
        return m_sink(bytes, length);
    }

    bool isComplete() const { return m_length == m_entry.size && m_crc == m_entry.crc32; }

private:
    const ZipCentralHeader& m_entry;
    const ZipArchive::ContentSink& m_sink;
    std::uint64_t m_length = 0;
    uLong m_crc = crc32(0, nullptr, 0);
};

// A raw deflate stream (no zlib header), ended when it goes out of scope.
class Inflater {
public:
    Inflater() { m_ready = inflateInit2(&m_stream, -MAX_WBITS) == Z_OK; }
    ~Inflater()
    {
        if (m_ready)
            inflateEnd(&m_stream);
    }
    Inflater(const Inflater&) = delete;
    Inflater& operator=(const Inflater&) = delete;

    bool isReady() const { return m_ready; }
    bool hasEnded() const { return m_ended; }

    // Inflates the whole piece into `check`, with all the output it yields; false on a broken stream, or on
    // data after its end.
    bool inflatePiece(const std::uint8_t* bytes, std::size_t length, std::vector<std::uint8_t>& out, ContentCheck& check)
    {
        m_stream.next_in = const_cast<Bytef*>(bytes);
        m_stream.avail_in = static_cast<uInt>(length);
        while (!m_ended) {
            m_stream.next_out = out.data();
            m_stream.avail_out = static_cast<uInt>(out.size());
            const int result = inflate(&m_stream, Z_NO_FLUSH);
            // No progress: the piece is used up and no output is pending.
            if (result == Z_BUF_ERROR)
                return m_stream.avail_in == 0;
            if (result != Z_OK && result != Z_STREAM_END)
                return false;
            m_ended = result == Z_STREAM_END;
            if (!check.take(out.data(), out.size() - m_stream.avail_out))
                return false;
            // A full output buffer may leave output pending even when the piece is used up.
            if (m_stream.avail_in == 0 && m_stream.avail_out > 0)
                return true;
        }
        return m_stream.avail_in == 0;
    }

private:
    z_stream m_stream {};
    bool m_ready = false;
    bool m_ended = false;
};

ZipEndRecord endRecordFrom(std::uint64_t position, const std::uint8_t* bytes)
{
    return { position, ns::readLittleEndian16(bytes + 10), ns::readLittleEndian32(bytes + 12),
        ns::readLittleEndian32(bytes + 16), ns::readLittleEndian16(bytes + ZipEndRecord::kCommentLengthOffset) };
}

} // namespace

ZipArchive::ZipArchive(std::uint64_t size, ReadAt readAt)
    : m_size(size)
    , m_readAt(std::move(readAt))
{
}

std::optional<std::vector<std::uint8_t>> ZipArchive::bytesAt(std::uint64_t position, std::uint64_t length) const
{
    if (position > m_size || length > m_size - position)
        return std::nullopt;
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(length));
    if (length > 0 && !m_readAt(position, bytes.data(), bytes.size()))
        return std::nullopt;
    return bytes;
}

std::optional<std::uint32_t> ZipArchive::signatureAt(std::uint64_t position) const
{
    const auto bytes = bytesAt(position, 4);
    return bytes ? std::optional<std::uint32_t>(ns::readLittleEndian32(bytes->data())) : std::nullopt;
}

std::optional<ZipLocalHeader> ZipArchive::localHeaderAt(std::uint64_t position) const
{
    const auto bytes = fixedPart<ZipLocalHeader>(*this, position);
    if (!bytes)
        return std::nullopt;
    ZipLocalHeader header { entryFields(position, bytes->data() + ZipLocalHeader::kFlagsOffset) };
    if (!takeZip64Fields(*this, header.extraPosition(), header.extraLength,
            { { header.size, UINT64_MAX }, { header.compressedSize, m_size } }))
        return std::nullopt;
    return header;
}

std::optional<ZipCentralHeader> ZipArchive::centralHeaderAt(std::uint64_t position) const
{
    const auto bytes = fixedPart<ZipCentralHeader>(*this, position);
    if (!bytes)
        return std::nullopt;
    const std::uint8_t* at = bytes->data();
    ZipCentralHeader header { entryFields(position, at + ZipCentralHeader::kFlagsOffset),
        ns::readLittleEndian16(at + 32), ns::readLittleEndian32(at + 42) };
    if (!takeZip64Fields(*this, header.extraPosition(), header.extraLength,
            { { header.size, UINT64_MAX }, { header.compressedSize, m_size }, { header.localHeaderOffset, m_size } }))
        return std::nullopt;
    return header;
}

std::optional<ZipEndRecord> ZipArchive::endRecordAt(std::uint64_t position) const
{
    const auto bytes = fixedPart<ZipEndRecord>(*this, position);
    return bytes ? std::optional<ZipEndRecord>(endRecordFrom(position, bytes->data())) : std::nullopt;
}

std::optional<Zip64EndRecord> ZipArchive::zip64EndRecordAt(std::uint64_t position) const
{
    const auto bytes = fixedPart<Zip64EndRecord>(*this, position);
    if (!bytes)
        return std::nullopt;
    const std::uint8_t* at = bytes->data();
    const Zip64EndRecord record { position, readLittleEndian64(at + 4), readLittleEndian64(at + 32),
        readLittleEndian64(at + 40), readLittleEndian64(at + 48) };
    // The fixed part lies in the archive, so the subtraction cannot wrap.
    const std::uint64_t room = m_size - position - Zip64EndRecord::kSizeFieldEnd;
    if (record.recordSize < Zip64EndRecord::kLength - Zip64EndRecord::kSizeFieldEnd || record.recordSize > room)
        return std::nullopt;
    return record;
}

std::optional<Zip64EndLocator> ZipArchive::zip64EndLocatorAt(std::uint64_t position) const
{
    const auto bytes = fixedPart<Zip64EndLocator>(*this, position);
    return bytes ? std::optional<Zip64EndLocator>({ position, readLittleEndian64(bytes->data() + 8) }) : std::nullopt;
}

std::optional<ZipEndRecord> ZipArchive::findEndRecord() const
{
    if (m_size < ZipEndRecord::kLength)
        return std::nullopt;
    const std::uint64_t tailLength = std::min(m_size, ZipEndRecord::kLength + ZipEndRecord::kLongestComment);
    const std::uint64_t tailPosition = m_size - tailLength;
    const auto tail = bytesAt(tailPosition, tailLength);
    if (!tail)
        return std::nullopt;
    for (std::uint64_t at = tailLength - ZipEndRecord::kLength + 1; at-- > 0;) {
        const std::uint8_t* record = tail->data() + at;
        if (ns::readLittleEndian32(record) == ZipEndRecord::kSignature)
            return withZip64Fields(endRecordFrom(tailPosition + at, record));
    }
    return std::nullopt;
}

ZipEndRecord ZipArchive::withZip64Fields(ZipEndRecord endRecord) const
{
    if (endRecord.position < Zip64EndLocator::kLength)
        return endRecord;
    const auto locator = zip64EndLocatorAt(endRecord.position - Zip64EndLocator::kLength);
    const auto zip64 = locator ? zip64EndRecordAt(locator->endRecordOffset) : std::nullopt;
    if (zip64) {
        endRecord.entryCount = zip64->entryCount;
        endRecord.directorySize = zip64->directorySize;
        endRecord.directoryOffset = zip64->directoryOffset;
    }
    return endRecord;
}

bool ZipArchive::forEachEntry(const ZipEndRecord& endRecord, const EntryVisitor& visit) const
{
    if (endRecord.directoryOffset > m_size || endRecord.directorySize > m_size - endRecord.directoryOffset)
        return false;
    const std::uint64_t directoryEnd = endRecord.directoryOffset + endRecord.directorySize;
    for (std::uint64_t at = endRecord.directoryOffset; directoryEnd - at >= ZipCentralHeader::kLength;) {
        const auto header = centralHeaderAt(at);
        if (!header || header->end() > directoryEnd)
            return false;
        const auto name = bytesAt(header->namePosition(), header->nameLength);
        if (!name)
            return false;
        if (!visit(ZipEntry { *header, std::string(name->begin(), name->end()) }))
            return true;
        at = header->end();
    }
    return true;
}

std::optional<std::vector<std::uint8_t>> ZipArchive::storedData(const ZipCentralHeader& entry) const
{
    const auto local = localHeaderAt(entry.localHeaderOffset);
    return local ? bytesAt(local->dataPosition(), entry.compressedSize) : std::nullopt;
}

bool ZipArchive::readContents(const ZipCentralHeader& entry, const ContentSink& sink) const
{
    const bool stored = entry.method == zip::kMethodStored;
    if (!stored && entry.method != zip::kMethodDeflated)
        return false;
    if (stored && entry.compressedSize != entry.size)
        return false;
    const auto local = localHeaderAt(entry.localHeaderOffset);
    if (!local)
        return false;
    const std::uint64_t start = local->dataPosition();
    if (start > m_size || entry.compressedSize > m_size - start)
        return false;

    ContentCheck check(entry, sink);
    // Only deflated data need the stream and its buffer, and a small entry no more than its length read at once.
    std::optional<Inflater> inflater;
    if (!stored && !inflater.emplace().isReady())
        return false;
    std::vector<std::uint8_t> piece(
        static_cast<std::size_t>(std::min<std::uint64_t>(kContentPieceLength, entry.compressedSize)));
    std::vector<std::uint8_t> inflated(stored ? 0 : kContentPieceLength);
    for (std::uint64_t done = 0; done < entry.compressedSize;) {
        const auto length = static_cast<std::size_t>(std::min<std::uint64_t>(piece.size(), entry.compressedSize - done));
        if (!m_readAt(start + done, piece.data(), length))
            return false;
        const bool taken = stored ? check.take(piece.data(), length)
                                  : inflater->inflatePiece(piece.data(), length, inflated, check);
        if (!taken)
            return false;
        done += length;
    }
    return (stored || inflater->hasEnded()) && check.isComplete();
}

} // namespace device
