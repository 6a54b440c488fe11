/*
 * Checks the MD5 and SHA-1 helpers against fixed known answers, and checks hexString and
 * dataFromHexString in both directions. It also checks the file digest functions. These read a
 * file in chunks of a chosen size and must agree with digesting the same bytes in memory. A file
 * that cannot be read gives no value and logs one line naming its path.
 */
#include "foundation/Digest.h"
#include "foundation/FileIO.h"
#include "foundation/Log.h"
#include "support/TempContainer.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Digest, StandardTestVectors)
{
    struct Case {
        std::string text;
        const char* md5;
        const char* sha1;
    };
    const Case cases[] = {
        { "", "d41d8cd98f00b204e9800998ecf8427e", "da39a3ee5e6b4b0d3255bfef95601890afd80709" },
        { "abc", "900150983cd24fb0d6963f7d28e17f72", "a9993e364706816aba3e25717850c26c9cd0d89d" },
        { "message digest", "f96b697d7cb7938d525a2f31aaf161d0", "c12252ceda8be8994d5fa0290a47231c1d16aae3" },
        { "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq", "8215ef0796a20bcaaae116d3876c664a",
            "84983e441c3bd26ebaae4aa1f95129e5e54670f1" },
        { std::string(1000000, 'a'), "7707d6ae4e027c70eea2a935c2296f21", "34aa973cd4c4daa4f61eeb2bdbad27316534016f" },
    };
    for (const auto& c : cases) {
        const std::string label = c.text.substr(0, 20);
        EXPECT_EQ(ns::md5Hex(c.text), c.md5) << label;
        EXPECT_EQ(ns::sha1Hex(c.text), c.sha1) << label;
        // The text and byte overloads must agree, and digest() returns raw bytes whose hex matches
        // the hex helpers.
        const ns::Data bytes(c.text.begin(), c.text.end());
        EXPECT_EQ(ns::md5Hex(bytes), c.md5) << label;
        EXPECT_EQ(ns::hexString(ns::digest(ns::DigestAlgorithm::SHA1, bytes)), c.sha1) << label;
    }
    // An MD5 is 16 bytes even when there is no input.
    EXPECT_EQ(ns::digest(ns::DigestAlgorithm::MD5, {}).size(), 16u);
}

TEST(Digest, TextIsDigestedPastAZeroByte)
{
    using namespace std::string_literals;
    // The s suffix builds a seven-byte std::string that holds the zero byte; a plain literal would
    // stop at it and digest only "abc".
    EXPECT_NE(ns::md5Hex("abc\0def"s), ns::md5Hex("abc"));
    EXPECT_NE(ns::sha1Hex("abc\0def"s), ns::sha1Hex("abc"));
}

TEST(Digest, HexadecimalTextBothWays)
{
    EXPECT_EQ(ns::hexString(ns::Data { 0x00, 0xAB, 0x10 }), "00ab10");
    EXPECT_EQ(ns::hexString(ns::Data {}), "");
    EXPECT_EQ(ns::dataFromHexString("00ab10"), (ns::Data { 0x00, 0xAB, 0x10 }));
    // Output is lowercase, but either case is read.
    EXPECT_EQ(ns::dataFromHexString("FFfe"), (ns::Data { 0xFF, 0xFE }));
    EXPECT_EQ(ns::dataFromHexString(""), ns::Data {});
    // Refused: odd length, non-hex characters, signs, whitespace and a 0x prefix.
    for (const char* bad : { "0", "abc", "0g", "+1", " 01", "0x01" })
        EXPECT_FALSE(ns::dataFromHexString(bad)) << bad;
}

class FileDigest : public testing::Test {
protected:
    std::string write(const std::string& name, const ns::Data& bytes)
    {
        const std::string path = m_container.scratch() + "/" + name;
        EXPECT_TRUE(ns::writeFileAtomically(path, bytes));
        return path;
    }

    testing_support::TempContainer m_container;
};

TEST_F(FileDigest, StreamedEqualsOneShotForEveryChunkSize)
{
    // Two megabytes and an odd tail, so no chunk size below divides it evenly.
    ns::Data bytes((2u << 20) + 333);
    // A fixed seed and a multiply-add step give the same pseudo-random bytes on every run; each
    // byte is the top byte of the 32-bit state.
    std::uint32_t state = 12345;
    for (auto& b : bytes) {
        state = state * 1103515245u + 12345u;
        b = static_cast<std::uint8_t>(state >> 24);
    }
    const std::string path = write("big.bin", bytes);
    const std::string md5 = ns::md5Hex(bytes);
    const std::string sha1 = ns::sha1Hex(bytes);
    // Chunk sizes run from 0 and 1 up to 8 MiB, which is more than the whole file, so reading it
    // all in one go is checked too.
    for (const std::size_t chunk : { std::size_t(0), std::size_t(1), std::size_t(7), std::size_t(1024),
             std::size_t(65536), std::size_t(8u << 20) }) {
        EXPECT_EQ(ns::fileSHA1Hex(path, chunk), sha1) << chunk;
        EXPECT_EQ(ns::fileMD5Hex(path, chunk), md5) << chunk;
    }
    // Without a chunk size the default is used, and it must give the same answer.
    EXPECT_EQ(ns::fileDigestHex(ns::DigestAlgorithm::SHA1, path), sha1);
}

TEST_F(FileDigest, EmptyFileIsTheDigestOfNoBytes)
{
    const std::string path = write("empty.bin", {});
    EXPECT_EQ(ns::fileSHA1Hex(path), "da39a3ee5e6b4b0d3255bfef95601890afd80709");
    EXPECT_EQ(ns::fileMD5Hex(path), "d41d8cd98f00b204e9800998ecf8427e");
}

TEST_F(FileDigest, MissingOrUnreadableFileAnswersNothingWithOneLogLine)
{
    // The second path is the scratch folder itself, a directory, which must fail just as a missing
    // file does.
    for (const std::string& path : { m_container.scratch() + "/missing.bin", m_container.scratch() }) {
        ns::LogCapture capture;
        EXPECT_FALSE(ns::fileSHA1Hex(path)) << path;
        EXPECT_FALSE(ns::fileMD5Hex(path, 1)) << path;
        // Two failed calls give one log line each; a fresh capture for each path keeps the counts
        // apart.
        EXPECT_EQ(capture.lines().size(), 2u) << path;
        EXPECT_TRUE(capture.contains(path));
    }
}

} // namespace
