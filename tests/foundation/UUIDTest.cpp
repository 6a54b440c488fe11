/*
 * Checks that random UUIDs have the version 4 text form and do not repeat, and that text parses
 * back into a UUID in either case, with malformed text refused.
 */
#include "foundation/UUID.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>

namespace {

TEST(UUID, RandomOnesHaveThePlatformFormAndDoNotRepeat)
{
    // Uppercase hex, the digit 4 as the version nibble, and 8, 9, A or B as the variant nibble.
    const std::regex form("[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}");
    std::set<std::string> seen;
    for (int i = 0; i < 5000; ++i) {
        const std::string text = ns::UUID::random().UUIDString();
        ASSERT_TRUE(std::regex_match(text, form)) << text;
        seen.insert(text);
    }
    EXPECT_EQ(seen.size(), 5000u);
}

TEST(UUID, ReadsItsTextFormBackInEitherCase)
{
    const ns::UUID id = ns::UUID::random();
    EXPECT_EQ(ns::UUID::fromString(id.UUIDString()), id);
    // Lowercase input parses, prints back in uppercase, and keeps its bytes in text order.
    const auto lower = ns::UUID::fromString("0a1b2c3d-4e5f-4a6b-8c7d-9e0f1a2b3c4d");
    ASSERT_TRUE(lower);
    EXPECT_EQ(lower->UUIDString(), "0A1B2C3D-4E5F-4A6B-8C7D-9E0F1A2B3C4D");
    EXPECT_EQ(lower->bytes()[0], 0x0A);
    EXPECT_EQ(lower->bytes()[15], 0x4D);

    using namespace std::string_literals;
    // Refused: empty text, one digit short, one digit too many, a missing hyphen, a non-hex digit,
    // and an embedded nul, which the s suffix keeps in the string.
    for (const std::string& bad : { ""s, "0A1B2C3D-4E5F-4A6B-8C7D-9E0F1A2B3C4"s, "0A1B2C3D-4E5F-4A6B-8C7D-9E0F1A2B3C4D0"s,
             "0A1B2C3D4E5F-4A6B-8C7D-9E0F1A2B3C4D0"s, "0A1B2C3D-4E5F-4A6B-8C7D-9E0F1A2B3C4G"s,
             "0A1B2C3D-4E5F-4A6B-8C7D-9E0F1A2B3C4\0"s })
        EXPECT_FALSE(ns::UUID::fromString(bad)) << bad;
}

} // namespace
