#include "support/SamplePackage.h"

#include "foundation/PropertyList.h"
#include "foundation/Value.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>

namespace testing_support {

namespace {

void put16(std::string& bytes, std::uint16_t value)
{
    bytes += static_cast<char>(value & 0xFF);
    bytes += static_cast<char>(value >> 8);
}

void put32(std::string& bytes, std::uint32_t value)
{
    put16(bytes, static_cast<std::uint16_t>(value & 0xFFFF));
    put16(bytes, static_cast<std::uint16_t>(value >> 16));
}

std::string rawDeflate(const std::string& data)
{
    z_stream stream {};
    EXPECT_EQ(deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY), Z_OK);
    std::string out(deflateBound(&stream, static_cast<uLong>(data.size())), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    EXPECT_EQ(deflate(&stream, Z_FINISH), Z_STREAM_END);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

} // namespace

std::string samplePackage(const std::string& identifier, const std::string& version, bool marked)
{
    const auto info = ns::PropertyList::write(ns::Value(ns::Dictionary { { "CFBundleIdentifier", ns::Value(identifier) },
                                                  { "CFBundleDisplayName", ns::Value("笔记") },
                                                  { "CFBundleShortVersionString", ns::Value(version) } }),
        ns::PropertyList::Format::Binary);
    const std::string plain(info->begin(), info->end());
    const std::string data = rawDeflate(plain);
    const std::string name = "Payload/Notes.app/Info.plist";
    const std::uint16_t method = marked ? 7 : 8;
    const std::uint32_t crc = static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(plain.data()), static_cast<uInt>(plain.size())));
    std::string bytes;
    const auto fields = [&](std::string& out) {
        put16(out, method);
        put32(out, 0); // time and date
        put32(out, crc);
        put32(out, static_cast<std::uint32_t>(data.size()));
        put32(out, static_cast<std::uint32_t>(plain.size()));
        put16(out, static_cast<std::uint16_t>(name.size()));
        put16(out, 0);
    };
    put32(bytes, 0x04034b50);
    put16(bytes, 20);
    put16(bytes, 0);
    fields(bytes);
    bytes += name + data;
    const std::uint32_t directoryOffset = static_cast<std::uint32_t>(bytes.size());
    std::string directory;
    put32(directory, 0x02014b50);
    put16(directory, 20);
    put16(directory, 20);
    put16(directory, 0);
    fields(directory);
    put16(directory, 0); // comment
    put16(directory, 0); // disk
    put16(directory, 0); // internal attributes
    put32(directory, 0); // external attributes
    put32(directory, 0); // local header
    directory += name;
    bytes += directory;
    const std::string comment = marked ? "ZVSM" : "";
    put32(bytes, 0x06054b50);
    put32(bytes, 0);
    put16(bytes, 1);
    put16(bytes, 1);
    put32(bytes, static_cast<std::uint32_t>(directory.size()));
    put32(bytes, directoryOffset);
    put16(bytes, static_cast<std::uint16_t>(comment.size()));
    return bytes + comment;
}

} // namespace testing_support
