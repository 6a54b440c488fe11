// Sample files: deterministic bytes of any length, whole or from a byte range.

#include "ServicesFixture.h"

#include "localservices/SampleFileService.h"

using localservices::SampleFileService;

class SampleFileTest : public ServicesFixture {
};

TEST(SampleFileBytes, PiecesAgreeWithTheByteRuleAtAnyOffset)
{
    // The offsets lie on both sides of 256, where the pattern repeats, and one lies just below
    // 2^32, so its 700 bytes cross that boundary.
    for (std::uint64_t offset : {0ull, 1ull, 255ull, 256ull, 1000ull, (1ull << 32) - 3}) {
        const std::string piece = SampleFileService::bytes(offset, 700);
        ASSERT_EQ(piece.size(), 700u);
        for (std::size_t i = 0; i < piece.size(); ++i)
            ASSERT_EQ(std::uint8_t(piece[i]), std::uint8_t(((offset + i) * 131 + 7) % 256)) << offset << "+" << i;
    }
    // A zero length gives an empty string at any offset.
    EXPECT_TRUE(SampleFileService::bytes(5, 0).empty());
}

TEST_F(SampleFileTest, WholeFileAndRangesAnswerTheRightBytes)
{
    struct Case {
        std::string name;
        std::string range; // empty: no Range header
        int status;
        std::uint64_t first;
        std::uint64_t count;
        std::string contentRange;
    };
    const std::vector<Case> cases = {
        {"1000.bin", "", 200, 0, 1000, ""},
        {"0.bin", "", 200, 0, 0, ""},
        {"1000.bin", "bytes=990-", 206, 990, 10, "bytes 990-999/1000"},
        {"1000.bin", "bytes=0-", 206, 0, 1000, "bytes 0-999/1000"},
        {"1000.bin", "bytes=999-", 206, 999, 1, "bytes 999-999/1000"},
        {"1000.bin", "bytes=10-19", 206, 10, 10, "bytes 10-19/1000"},
        {"1000.bin", "bytes=990-5000", 206, 990, 10, "bytes 990-999/1000"},
        {"1000.bin", "bytes=-5", 206, 995, 5, "bytes 995-999/1000"},
        {"1000.bin", "bytes=1000-", 416, 0, 0, "bytes */1000"},
        {"1000.bin", "bytes=5000-", 416, 0, 0, "bytes */1000"},
        {"1000.bin", "bytes=0-1,5-6", 200, 0, 1000, ""},
        {"300000000.bin", "bytes=299999990-", 206, 299999990, 10, "bytes 299999990-299999999/300000000"},
        {"4294967296.bin", "bytes=4294967290-", 206, 4294967290ull, 6, "bytes 4294967290-4294967295/4294967296"},
    };
    for (const auto& c : cases) {
        std::map<std::string, std::string> headers;
        if (!c.range.empty())
            headers["Range"] = c.range;
        const Reply reply = get("/files/sample/" + c.name, headers);
        ASSERT_EQ(reply.status, c.status) << c.name << " " << c.range;
        EXPECT_EQ(reply.header("Content-Range").value_or(""), c.contentRange) << c.name << " " << c.range;
        // A 416 reply has no body or length to check.
        if (c.status == 416)
            continue;
        EXPECT_EQ(reply.header("Content-Length"), std::to_string(c.count)) << c.name << " " << c.range;
        // The body is compared with bytes() itself, so the service and the byte rule must agree.
        EXPECT_EQ(reply.body, SampleFileService::bytes(c.first, c.count)) << c.name << " " << c.range;
    }
}

TEST_F(SampleFileTest, OtherNamesAnswer404)
{
    // Only a plain decimal size followed by .bin is a name. Signs, escapes, extra suffixes, other
    // text, numbers beyond 2^32 and subfolders all give 404, while 4294967296.bin above answers.
    for (const char* name : {"abc.bin", "12", ".bin", "-1.bin", "+1.bin", "%201.bin", "1.bin.bin", "1x.bin",
             "99999999999999999999.bin", "4294967297.bin", "sub/1.bin"}) {
        EXPECT_EQ(get(std::string("/files/sample/") + name).status, 404) << name;
    }
}
