#include "support/SamplePackage.h"

#include "foundation/PropertyList.h"
#include "foundation/Value.h"
#include "support/TestArchive.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>

namespace testing_support {

namespace {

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
    const auto crc = static_cast<std::uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(plain.data()), static_cast<uInt>(plain.size())));
    const test_archive::Entry entry { "Payload/Notes.app/Info.plist", static_cast<std::uint16_t>(marked ? 7 : 8),
        rawDeflate(plain), "", "", static_cast<std::uint32_t>(plain.size()), crc };
    return test_archive::build({ entry }, marked ? "ZVSM" : "").bytes;
}

} // namespace testing_support
