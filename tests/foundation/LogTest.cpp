/*
 * Checks that the logger escapes control bytes so that each call yields exactly one line, and that
 * lines go to a capture, a file or standard error. A LogCapture in scope takes the lines ahead of
 * any sink. Otherwise logToFile and logToStandardError switch where the written line goes.
 */
#include "foundation/Log.h"

#include "foundation/FileIO.h"
#include "support/TempContainer.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(LogTest, ControlCharactersAreEscapedSoOneCallIsOneLine)
{
    struct Case {
        std::string text;
        std::string logged;
    };
    // Bytes below 0x20, and 0x7f, become escapes: \n, \r and \t by letter, the rest as \x with two
    // lowercase hex digits. Bytes from 0x80 up and a lone backslash pass unchanged, so UTF-8 text
    // keeps its form.
    const Case cases[] = {
        { "version 1.0\nUserDefaults: forged line", "version 1.0\\nUserDefaults: forged line" },
        { "a\r\nb\tc", "a\\r\\nb\\tc" },
        { "\x1b[2Jcleared", "\\x1b[2Jcleared" },
        { std::string("nul\0here", 8), "nul\\x00here" },
        { "del\x7f bell\x07 unit\x1f", "del\\x7f bell\\x07 unit\\x1f" },
        { "星澜视界 C:\\path \xff", "星澜视界 C:\\path \xff" },
    };
    for (const auto& c : cases) {
        // A fresh capture per case, so lines() holds only this case's single line.
        ns::LogCapture capture;
        ns::log(c.text);
        EXPECT_EQ(capture.lines(), std::vector<std::string> { c.logged }) << c.logged;
    }
}

TEST(LogTest, TheWrittenOutLineHoldsNoLineBreakButItsOwn)
{
    testing::internal::CaptureStderr();
    ns::log("first\nsecond\rthird");
    // The escaped text plus the one newline the logger appends, which is the only real line break
    // written.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "first\\nsecond\\rthird\n");
}

// The file sink, for one test: standard error again when the test ends, whatever it left.
class LogFileTest : public testing::Test {
protected:
    // Runs after each test body, so a file sink chosen in one test never receives the lines of
    // later tests.
    ~LogFileTest() override { ns::logToStandardError(); }

    std::string fileText(const std::string& path) const
    {
        const auto bytes = ns::readFile(path);
        // A missing or unreadable file gives a marker that no logged line can equal, so the
        // comparisons fail visibly.
        return bytes ? std::string(bytes->begin(), bytes->end()) : std::string("(no file)");
    }

    testing_support::TempContainer m_container;
    // Initialised after m_container because it is declared after it, and scratch() needs the
    // container to exist.
    const std::string m_path = m_container.scratch() + "/app.log";
};

TEST_F(LogFileTest, LinesGoToTheFileNamedInsteadOfStandardErrorUntilStandardErrorIsAskedFor)
{
    ASSERT_TRUE(ns::writeFileAtomically(m_path, std::string_view("a line of an earlier run\n")));
    testing::internal::CaptureStderr();
    // The first naming of the file truncates it, so the earlier run's line is gone.
    ASSERT_TRUE(ns::logToFile(m_path));
    ns::log("DownloadManager: a transfer of item 7 failed:\nCouldn't connect");
    EXPECT_EQ(fileText(m_path), "DownloadManager: a transfer of item 7 failed:\\nCouldn't connect\n") << "started afresh, escaped";
    // Naming the same file again (the options are applied twice at start) keeps what it holds.
    ASSERT_TRUE(ns::logToFile(m_path));
    ns::log("image reply is not an image");
    ns::logToStandardError();
    ns::log("advert banner: no network");
    // Only the line logged after switching back reached standard error; the two file lines never
    // did.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "advert banner: no network\n");
    EXPECT_EQ(fileText(m_path), "DownloadManager: a transfer of item 7 failed:\\nCouldn't connect\nimage reply is not an image\n");
}

TEST_F(LogFileTest, AFileThatCannotBeWrittenLeavesTheSinkAsItWas)
{
    ASSERT_TRUE(ns::logToFile(m_path));
    // The folder does not exist, so opening fails and false is returned while the earlier file
    // stays the sink.
    EXPECT_FALSE(ns::logToFile(m_container.scratch() + "/no such folder/app.log"));
    ns::log("still here");
    EXPECT_EQ(fileText(m_path), "still here\n");
}

TEST_F(LogFileTest, ACaptureStillTakesTheLinesFirst)
{
    ASSERT_TRUE(ns::logToFile(m_path));
    {
        ns::LogCapture capture;
        ns::log("captured");
        EXPECT_TRUE(capture.contains("captured"));
    }
    // Empty rather than "(no file)": logToFile created the file, but the captured line never
    // reached it.
    EXPECT_EQ(fileText(m_path), "");
}

} // namespace
