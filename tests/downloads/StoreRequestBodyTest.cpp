// The bodies of the store's id lookup and update request: little-endian 64-bit counts, ids and lengths,
// the parameter split on every comma with empty pieces kept.

#include "store/StoreRequestBody.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace store_body_test {

ns::Data le64(std::uint64_t value)
{
    ns::Data bytes;
    for (int i = 0; i < 8; ++i)
        bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    return bytes;
}

// The bytes of the pieces, in order.
ns::Data concat(std::initializer_list<ns::Data> pieces)
{
    ns::Data all;
    for (const ns::Data& piece : pieces)
        all.insert(all.end(), piece.begin(), piece.end());
    return all;
}

ns::Data text(const std::string& utf8) { return concat({ le64(utf8.size()), ns::Data(utf8.begin(), utf8.end()) }); }

TEST(StoreRequestBody, IdLookupSendsEveryPieceAsALengthAndItsBytes)
{
    struct Case {
        const char* postData;
        ns::Data expected;
    };
    const Case cases[] = {
        // One identifier without a comma: 8 + 8 + L bytes.
        { "com.zelvano.sample.notes", concat({ le64(1), text("com.zelvano.sample.notes") }) },
        { "a.b,c.d", concat({ le64(2), text("a.b"), text("c.d") }) },
        // Empty pieces count, at either end and in the middle.
        { "a,,b", concat({ le64(3), text("a"), text(""), text("b") }) },
        { ",", concat({ le64(2), text(""), text("") }) },
        // The length is in bytes, not characters.
        { "com.例子.笔记", concat({ le64(1), text("com.例子.笔记") }) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.postData);
        EXPECT_EQ(itunesIDRequestBody(c.postData), c.expected);
    }
    EXPECT_EQ(itunesIDRequestBody("com.zelvano.sample.notes").size(), 8u + 8u + 24u);
}

TEST(StoreRequestBody, UpdateRequestSendsSignExtendedIdsThenTheSystemVersion)
{
    struct Case {
        const char* postData;
        std::vector<std::int64_t> ids;
    };
    const Case cases[] = {
        { "284882215", { 284882215 } },
        // Two ids with an empty piece between them: N = 3 and 0 in the middle.
        { "1,,2", { 1, 0, 2 } },
        // Leading white space and a sign are read; reading stops at the first other character.
        { " 12abc, -5,+7", { 12, -5, 7 } },
        { "abc,", { 0, 0 } },
        // Beyond the 32-bit range the value is clamped to its ends, then widened with its sign.
        { "99999999999,-99999999999,2147483648", { INT32_MAX, INT32_MIN, INT32_MAX } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.postData);
        ns::Data expected = le64(c.ids.size());
        for (std::int64_t id : c.ids)
            expected = concat({ expected, le64(static_cast<std::uint64_t>(id)) });
        expected = concat({ expected, text("6.1.3") });
        EXPECT_EQ(updateInfoRequestBody(c.postData, "6.1.3"), expected);
    }
    // -5 travels as its 64-bit two's complement.
    const ns::Data minusFive = updateInfoRequestBody("-5", "7.0");
    EXPECT_EQ(ns::Data(minusFive.begin() + 8, minusFive.begin() + 16), le64(0xFFFFFFFFFFFFFFFBull));
}

} // namespace store_body_test
