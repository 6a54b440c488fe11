/*
 * The tests check the two text digests of AppFilePathHelper and the file SHA-1 functions against
 * fixed lowercase hex values. Text digests cover only the bytes before the first zero byte. File
 * digests come out the same for every chunk size, including 0. A missing path or a folder yields
 * std::nullopt. Text cases are parameterised and named through their name field.
 */
#include "core/AppFilePathHelper.h"
#include "core/FileSHA1Hash.h"

#include "foundation/FileIO.h"
#include "foundation/PathText.h"
#include "support/TempContainer.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <ostream>
#include <string>

namespace {

using namespace std::string_literals;

constexpr const char* kEmptySHA1 = "da39a3ee5e6b4b0d3255bfef95601890afd80709";

// text is a std::string so that an embedded zero byte reaches the helper instead of ending the
// literal early.
struct TextDigestCase {
    std::string text;
    const char* md5;
    const char* sha1;
    const char* name;
};

// Makes gtest print only the case name instead of the raw bytes, which may hold zeros or UTF-8.
void PrintTo(const TextDigestCase& c, std::ostream* out)
{
    *out << c.name;
}

class TextDigestTest : public testing::TestWithParam<TextDigestCase> {};

TEST_P(TextDigestTest, LowercaseHexOfTheBytesBeforeTheFirstZero)
{
    const TextDigestCase& c = GetParam();
    EXPECT_EQ(AppFilePathHelper::md5(c.text), c.md5);
    EXPECT_EQ(AppFilePathHelper::sha1(c.text), c.sha1);
}

// The name generator turns each case's name into the test name, so names must be unique and valid
// identifiers. The s-suffixed literals keep the zero bytes inside the string.
INSTANTIATE_TEST_SUITE_P(Texts, TextDigestTest,
    testing::Values(TextDigestCase { "", "d41d8cd98f00b204e9800998ecf8427e", kEmptySHA1, "Empty" },
        TextDigestCase { "abc", "900150983cd24fb0d6963f7d28e17f72", "a9993e364706816aba3e25717850c26c9cd0d89d", "Abc" },
        // Only "abc" counts: the zero ends the text.
        TextDigestCase { "abc\0def"s, "900150983cd24fb0d6963f7d28e17f72", "a9993e364706816aba3e25717850c26c9cd0d89d",
            "ZeroInside" },
        TextDigestCase { "\0abc"s, "d41d8cd98f00b204e9800998ecf8427e", kEmptySHA1, "ZeroFirst" },
        // UTF-8 bytes of the text.
        TextDigestCase { "星澜视界", "99838b83382cef62ff12f9eae5ae416f", "82b6283b391b2c77c6702d51d30a80ac349bcd10",
            "Chinese" }),
    [](const testing::TestParamInfo<TextDigestCase>& info) { return std::string(info.param.name); });

class FileSHA1Test : public testing::Test {
protected:
    std::string write(const std::string& name, const std::string& bytes)
    {
        const std::string path = ns::stringByAppendingPathComponent(m_container.scratch(), name);
        EXPECT_TRUE(ns::writeFileAtomically(path, std::string_view(bytes)));
        return path;
    }

    // 3328 bytes: more than three chunks of 1024, not a whole number of them, every byte value present.
    static std::string manyChunks()
    {
        std::string bytes;
        // 13 rounds of the 256 byte values give 13 × 256 = 3328 bytes.
        for (int round = 0; round < 13; ++round) {
            for (int value = 0; value < 256; ++value)
                bytes.push_back(static_cast<char>(value));
        }
        return bytes;
    }

    testing_support::TempContainer m_container;
};

TEST_F(FileSHA1Test, EmptyFileIsTheDigestOfNoBytes)
{
    EXPECT_EQ(FileSHA1HashCreateWithPath(write("empty", "")), kEmptySHA1);
}

TEST_F(FileSHA1Test, FileLongerThanAChunkGivesTheSameDigestForEveryChunkSize)
{
    const std::string path = write("package", manyChunks());
    constexpr const char* kExpected = "2caf4a053c8bc21f1631bc564ff9b0a64706bbad";
    EXPECT_EQ(FileSHA1HashCreateWithPath(path), kExpected);
    // The chunk sizes fall below, at and above both 1024 and the 3328-byte length. Size 0 is
    // accepted and gives the same digest.
    for (const std::size_t chunk : { std::size_t { 0 }, std::size_t { 1 }, std::size_t { 7 }, std::size_t { 1024 },
             std::size_t { 3328 }, std::size_t { 65536 } })
        EXPECT_EQ(FileSHA1HashCreateWithPathAndChunkSize(path, chunk), kExpected) << "chunk size " << chunk;
}

TEST_F(FileSHA1Test, MissingFileOrFolderGivesNothing)
{
    EXPECT_EQ(FileSHA1HashCreateWithPath(ns::stringByAppendingPathComponent(m_container.scratch(), "missing")),
        std::nullopt);
    // A folder path gives nothing, just as a missing file does.
    EXPECT_EQ(FileSHA1HashCreateWithPathAndChunkSize(m_container.scratch(), 0), std::nullopt);
}

} // namespace
