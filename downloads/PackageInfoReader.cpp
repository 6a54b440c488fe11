/*
 * Reads an application package's identifier, name and version without unpacking it. PackageFile
 * serves the ZIP reader's positioned reads, findApplicationInfo picks the Info.plist entry from
 * the central directory, and entryBytes copies or inflates it within the size bound. read parses
 * the bytes as a property list and takes the first non-blank text among fallback keys. Every stage
 * passes nothing on when its input is missing, so one log line covers each failure.
 */
#include "downloads/PackageInfoReader.h"

#include "device/ZipArchive.h"
#include "foundation/Format.h"
#include "foundation/Log.h"
#include "foundation/PropertyList.h"
#include "foundation/Text.h"
#include "foundation/Value.h"

#include <zlib.h>

#include <fstream>
#include <string_view>
#include <vector>

namespace {

// A central directory larger than this is not a package's.
constexpr std::uint64_t kLongestCentralDirectory = 64ull * 1024 * 1024;

// The package file, read at positions inside it.
class PackageFile {
public:
    explicit PackageFile(const std::string& path)
        : m_stream(path, std::ios::binary)
    {
        if (m_stream) {
            m_stream.seekg(0, std::ios::end);
            const auto end = m_stream.tellg();
            // tellg answers -1 on failure; that case and an empty file both leave the size 0.
            m_size = end > 0 ? static_cast<std::uint64_t>(end) : 0;
        }
    }

    bool isOpen() const { return static_cast<bool>(m_stream); }
    std::uint64_t size() const { return m_size; }

    bool read(std::uint64_t position, std::uint8_t* buffer, std::size_t length)
    {
        // A read that ran past the end leaves the fail bits set, which would make every later seek
        // and read fail; clearing them keeps each read independent.
        m_stream.clear();
        m_stream.seekg(static_cast<std::streamoff>(position));
        return static_cast<bool>(m_stream.read(reinterpret_cast<char*>(buffer), static_cast<std::streamsize>(length)));
    }

private:
    std::ifstream m_stream;
    std::uint64_t m_size = 0;
};

// "Payload/<name>.app/Info.plist", and nothing deeper.
bool isApplicationInfo(std::string_view name)
{
    const std::vector<std::string> parts = ns::split(name, "/");
    // "Payload/Maps.app/Info.plist" splits into three matching parts; "Payload/.app/Info.plist"
    // fails the length test, and "Payload/A.app/B.app/Info.plist" has four parts.
    return parts.size() == 3 && parts[0] == "Payload" && parts[1].size() > 4 && parts[1].ends_with(".app")
        && parts[2] == "Info.plist";
}

std::optional<device::ZipCentralHeader> findApplicationInfo(const device::ZipArchive& archive)
{
    const auto endRecord = archive.findEndRecord();
    if (!endRecord || endRecord->directorySize > kLongestCentralDirectory)
        return std::nullopt;
    std::optional<device::ZipCentralHeader> found;
    archive.forEachEntry(*endRecord, [&found](const device::ZipEntry& entry) {
        if (isApplicationInfo(entry.name))
            found = entry.header;
        // The callback answers true only while nothing has matched.
        return !found;
    });
    return found;
}

std::optional<ns::Data> inflated(const std::vector<std::uint8_t>& compressed, std::uint64_t size)
{
    ns::Data out(static_cast<std::size_t>(size));
    z_stream stream {};
    // A negative window size selects raw deflate with no zlib header, the form ZIP entries use.
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK)
        return std::nullopt;
    stream.next_in = const_cast<Bytef*>(compressed.data());
    stream.avail_in = static_cast<uInt>(compressed.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    const int result = inflate(&stream, Z_FINISH);
    // The output buffer holds exactly the declared size, so one Z_FINISH call must end the stream;
    // total_out rejects an entry that inflates shorter than its header says.
    const bool whole = result == Z_STREAM_END && stream.total_out == size;
    inflateEnd(&stream);
    if (!whole)
        return std::nullopt;
    return out;
}

std::optional<ns::Data> entryBytes(const device::ZipArchive& archive, const device::ZipCentralHeader& entry)
{
    // Both sizes are checked before any bytes are read, so an oversized header causes no large
    // allocation.
    if (entry.size > PackageInfoReader::kMaximumInfoBytes
        || entry.compressedSize > PackageInfoReader::kMaximumInfoBytes)
        return std::nullopt;
    auto data = archive.storedData(entry);
    if (!data)
        return std::nullopt;
    if (entry.method == device::zip::kMethodStored)
        return entry.size == data->size() ? std::optional<ns::Data>(std::move(*data)) : std::nullopt;
    if (entry.method == device::zip::kMethodDeflated)
        return inflated(*data, entry.size);
    return std::nullopt;
}

std::string firstText(const ns::Value& info, std::initializer_list<const char*> keys)
{
    for (const char* key : keys) {
        const ns::Value* value = info.find(key);
        // A missing, non-text or blank value falls through to the next key: a display name of "  "
        // gives way to CFBundleName. The returned text is trimmed.
        if (value && value->isText() && !ns::trim(value->stringValue()).empty())
            return ns::trim(value->stringValue());
    }
    return {};
}

} // namespace

std::optional<PackageInfoReader::PackageInfo> PackageInfoReader::read(const std::string& path)
{
    PackageFile file(path);
    const device::ZipArchive archive(file.size(),
        [&file](std::uint64_t position, std::uint8_t* buffer, std::size_t length) {
            return file.read(position, buffer, length);
        });
    const auto entry = file.isOpen() ? findApplicationInfo(archive) : std::nullopt;
    const auto bytes = entry ? entryBytes(archive, *entry) : std::nullopt;
    const ns::Value info = bytes ? ns::PropertyList::dictionaryWithContentsOfData(*bytes) : ns::Value();
    if (!info.isDictionary()) {
        ns::log(ns::format("PackageInfoReader: %@ holds no readable application information", path));
        return std::nullopt;
    }
    PackageInfo package { firstText(info, { "CFBundleIdentifier" }), firstText(info, { "CFBundleDisplayName", "CFBundleName" }),
        firstText(info, { "CFBundleShortVersionString", "CFBundleVersion" }) };
    // The name may be empty; only the identifier and the version are required.
    if (package.identifier.empty() || package.version.empty()) {
        ns::log(ns::format("PackageInfoReader: %@ names no bundle identifier or version", path));
        return std::nullopt;
    }
    return package;
}
