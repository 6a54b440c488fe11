#include "downloads/PackageInfoReader.h"

#include "foundation/Format.h"
#include "foundation/LittleEndian.h"
#include "foundation/Log.h"
#include "foundation/PropertyList.h"
#include "foundation/Text.h"
#include "foundation/Value.h"

#include <zlib.h>

#include <algorithm>
#include <fstream>
#include <string_view>
#include <vector>

namespace {

constexpr std::uint32_t kEndRecordSignature = 0x06054b50;
constexpr std::uint32_t kCentralHeaderSignature = 0x02014b50;
constexpr std::uint32_t kLocalHeaderSignature = 0x04034b50;
constexpr std::uint64_t kEndRecordLength = 22;
constexpr std::uint64_t kLongestEndComment = 0xFFFF;
constexpr std::uint64_t kCentralHeaderLength = 46;
constexpr std::uint64_t kLocalHeaderLength = 30;
// A central directory larger than this is not a package's.
constexpr std::uint64_t kLongestCentralDirectory = 64ull * 1024 * 1024;
constexpr std::uint16_t kMethodStored = 0;
constexpr std::uint16_t kMethodDeflated = 8;

// One entry of the central directory, as far as reading it goes.
struct EntryPlace {
    std::uint16_t method = 0;
    std::uint64_t compressedSize = 0;
    std::uint64_t size = 0;
    std::uint64_t localHeaderOffset = 0;
};

class ArchiveFile {
public:
    explicit ArchiveFile(const std::string& path)
        : m_stream(path, std::ios::binary)
    {
        if (m_stream) {
            m_stream.seekg(0, std::ios::end);
            const auto end = m_stream.tellg();
            m_size = end > 0 ? static_cast<std::uint64_t>(end) : 0;
        }
    }

    bool isOpen() const { return static_cast<bool>(m_stream); }
    std::uint64_t size() const { return m_size; }

    // The bytes [offset, offset + length), or nothing when they do not all lie in the file.
    std::optional<std::vector<std::uint8_t>> bytesAt(std::uint64_t offset, std::uint64_t length)
    {
        if (offset > m_size || length > m_size - offset)
            return std::nullopt;
        std::vector<std::uint8_t> bytes(static_cast<std::size_t>(length));
        m_stream.clear();
        m_stream.seekg(static_cast<std::streamoff>(offset));
        if (!m_stream.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(length)))
            return std::nullopt;
        return bytes;
    }

private:
    std::ifstream m_stream;
    std::uint64_t m_size = 0;
};

// "Payload/<name>.app/Info.plist", and nothing deeper.
bool isApplicationInfo(std::string_view name)
{
    const std::vector<std::string> parts = ns::split(name, "/");
    return parts.size() == 3 && parts[0] == "Payload" && parts[1].size() > 4 && parts[1].ends_with(".app")
        && parts[2] == "Info.plist";
}

// The central directory's place from the end record: {offset, length}.
std::optional<std::pair<std::uint64_t, std::uint64_t>> centralDirectory(ArchiveFile& file)
{
    if (file.size() < kEndRecordLength)
        return std::nullopt;
    const std::uint64_t tailLength = std::min(file.size(), kEndRecordLength + kLongestEndComment);
    const auto tail = file.bytesAt(file.size() - tailLength, tailLength);
    if (!tail)
        return std::nullopt;
    for (std::uint64_t at = tailLength - kEndRecordLength + 1; at-- > 0;) {
        const std::uint8_t* record = tail->data() + at;
        if (ns::readLittleEndian32(record) != kEndRecordSignature)
            continue;
        const std::uint64_t length = ns::readLittleEndian32(record + 12);
        const std::uint64_t offset = ns::readLittleEndian32(record + 16);
        if (length > kLongestCentralDirectory || offset == 0xFFFFFFFF)
            return std::nullopt;
        return std::make_pair(offset, length);
    }
    return std::nullopt;
}

std::optional<EntryPlace> findApplicationInfo(ArchiveFile& file)
{
    const auto directory = centralDirectory(file);
    if (!directory)
        return std::nullopt;
    const auto bytes = file.bytesAt(directory->first, directory->second);
    if (!bytes)
        return std::nullopt;
    std::uint64_t at = 0;
    while (bytes->size() - at >= kCentralHeaderLength) {
        const std::uint8_t* header = bytes->data() + at;
        if (ns::readLittleEndian32(header) != kCentralHeaderSignature)
            return std::nullopt;
        const std::uint64_t nameLength = ns::readLittleEndian16(header + 28);
        const std::uint64_t trailing = nameLength + ns::readLittleEndian16(header + 30) + ns::readLittleEndian16(header + 32);
        if (bytes->size() - at - kCentralHeaderLength < trailing)
            return std::nullopt;
        const std::string_view name(reinterpret_cast<const char*>(header + kCentralHeaderLength), nameLength);
        if (isApplicationInfo(name))
            return EntryPlace { ns::readLittleEndian16(header + 10), ns::readLittleEndian32(header + 20), ns::readLittleEndian32(header + 24), ns::readLittleEndian32(header + 42) };
        at += kCentralHeaderLength + trailing;
    }
    return std::nullopt;
}

std::optional<ns::Data> inflated(const std::vector<std::uint8_t>& compressed, std::uint64_t size)
{
    ns::Data out(static_cast<std::size_t>(size));
    z_stream stream {};
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK)
        return std::nullopt;
    stream.next_in = const_cast<Bytef*>(compressed.data());
    stream.avail_in = static_cast<uInt>(compressed.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    const int result = inflate(&stream, Z_FINISH);
    const bool whole = result == Z_STREAM_END && stream.total_out == size;
    inflateEnd(&stream);
    if (!whole)
        return std::nullopt;
    return out;
}

std::optional<ns::Data> entryBytes(ArchiveFile& file, const EntryPlace& entry)
{
    if (entry.size > PackageInfoReader::kMaximumInfoBytes || entry.compressedSize > PackageInfoReader::kMaximumInfoBytes)
        return std::nullopt;
    const auto local = file.bytesAt(entry.localHeaderOffset, kLocalHeaderLength);
    if (!local || ns::readLittleEndian32(local->data()) != kLocalHeaderSignature)
        return std::nullopt;
    const std::uint64_t dataOffset = entry.localHeaderOffset + kLocalHeaderLength + ns::readLittleEndian16(local->data() + 26) + ns::readLittleEndian16(local->data() + 28);
    auto data = file.bytesAt(dataOffset, entry.compressedSize);
    if (!data)
        return std::nullopt;
    if (entry.method == kMethodStored)
        return entry.size == data->size() ? std::optional<ns::Data>(std::move(*data)) : std::nullopt;
    if (entry.method == kMethodDeflated)
        return inflated(*data, entry.size);
    return std::nullopt;
}

std::string firstText(const ns::Value& info, std::initializer_list<const char*> keys)
{
    for (const char* key : keys) {
        const ns::Value* value = info.find(key);
        if (value && value->isText() && !ns::trim(value->stringValue()).empty())
            return ns::trim(value->stringValue());
    }
    return {};
}

} // namespace

std::optional<PackageInfoReader::PackageInfo> PackageInfoReader::read(const std::string& path)
{
    ArchiveFile file(path);
    const auto entry = file.isOpen() ? findApplicationInfo(file) : std::nullopt;
    const auto bytes = entry ? entryBytes(file, *entry) : std::nullopt;
    const ns::Value info = bytes ? ns::PropertyList::dictionaryWithContentsOfData(*bytes) : ns::Value();
    if (!info.isDictionary()) {
        ns::log(ns::format("PackageInfoReader: %@ holds no readable application information", path));
        return std::nullopt;
    }
    PackageInfo package { firstText(info, { "CFBundleIdentifier" }), firstText(info, { "CFBundleDisplayName", "CFBundleName" }),
        firstText(info, { "CFBundleShortVersionString", "CFBundleVersion" }) };
    if (package.identifier.empty() || package.version.empty()) {
        ns::log(ns::format("PackageInfoReader: %@ names no bundle identifier or version", path));
        return std::nullopt;
    }
    return package;
}
