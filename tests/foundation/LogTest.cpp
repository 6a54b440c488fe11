#include "foundation/Log.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(LogTest, ControlCharactersAreEscapedSoOneCallIsOneLine)
{
    struct Case {
        std::string text;
        std::string logged;
    };
    const Case cases[] = {
        { "version 1.0\nUserDefaults: forged line", "version 1.0\\nUserDefaults: forged line" },
        { "a\r\nb\tc", "a\\r\\nb\\tc" },
        { "\x1b[2Jcleared", "\\x1b[2Jcleared" },
        { std::string("nul\0here", 8), "nul\\x00here" },
        { "del\x7f bell\x07 unit\x1f", "del\\x7f bell\\x07 unit\\x1f" },
        { "星澜视界 C:\\path \xff", "星澜视界 C:\\path \xff" },
    };
    for (const auto& c : cases) {
        ns::LogCapture capture;
        ns::log(c.text);
        EXPECT_EQ(capture.lines(), std::vector<std::string> { c.logged }) << c.logged;
    }
}

TEST(LogTest, TheWrittenOutLineHoldsNoLineBreakButItsOwn)
{
    testing::internal::CaptureStderr();
    ns::log("first\nsecond\rthird");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "first\\nsecond\\rthird\n");
}

} // namespace
