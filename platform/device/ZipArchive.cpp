#include "device/ZipArchive.h"

#include "foundation/LittleEndian.h"

#include <algorithm>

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

// The shared fields of a local or central header, read at their offsets from the method field.
ZipEntryFields entryFields(std::uint64_t position, const std::uint8_t* method)
{
    return { position, ns::readLittleEndian16(method), ns::readLittleEndian32(method + 10),
        ns::readLittleEndian32(method + 14), ns::readLittleEndian16(method + 18), ns::readLittleEndian16(method + 20) };
}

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
    return ZipLocalHeader { entryFields(position, bytes->data() + ZipLocalHeader::kMethodOffset) };
}

std::optional<ZipCentralHeader> ZipArchive::centralHeaderAt(std::uint64_t position) const
{
    const auto bytes = fixedPart<ZipCentralHeader>(*this, position);
    if (!bytes)
        return std::nullopt;
    const std::uint8_t* at = bytes->data();
    return ZipCentralHeader { entryFields(position, at + ZipCentralHeader::kMethodOffset),
        ns::readLittleEndian16(at + 32), ns::readLittleEndian32(at + 42) };
}

std::optional<ZipEndRecord> ZipArchive::endRecordAt(std::uint64_t position) const
{
    const auto bytes = fixedPart<ZipEndRecord>(*this, position);
    return bytes ? std::optional<ZipEndRecord>(endRecordFrom(position, bytes->data())) : std::nullopt;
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
            return endRecordFrom(tailPosition + at, record);
    }
    return std::nullopt;
}

bool ZipArchive::forEachEntry(const ZipEndRecord& endRecord, const EntryVisitor& visit) const
{
    const std::uint64_t directoryEnd = std::uint64_t { endRecord.directoryOffset } + endRecord.directorySize;
    if (directoryEnd > m_size)
        return false;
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

} // namespace device
