// The rules a download-queue row shows by: the remaining time, the percentage label along the bar and the
// title cut to its first characters.

#include "downloads/screens/DownloadQueueTexts.h"
#include "downloads/screens/DownloadingCellViewiPhone.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>

namespace queue_texts_tests {

// Each case is passed through queueRemainingSeconds and then getTimeFormat, so the expected text
// is what the row shows. Per the formula noted below, seconds are bytes left / speed / 1000 with
// the fraction dropped. For example, 3599000 bytes at speed 1 gives 3599 s, shown as "00:59:59",
// and 1999 bytes gives 1.999, shown as "00:00:01". A speed of zero with bytes left, or any result
// past the cap, shows "99:59:59". Having nothing left, or having stored more than the total, shows
// zeros whatever the speed.
TEST(DownloadQueueTexts, RemainingTimeReadsAsTheRowShowsIt)
{
    struct Case {
        const char* what;
        std::uint64_t total;
        std::uint64_t downloaded;
        float speed;
        const char* text;
    };
    const Case cases[] = {
        { "stopped with bytes left", 1000, 0, 0, "99:59:59" },
        { "stopped with nothing left", 1000, 1000, 0, "00:00:00" },
        { "just under an hour", 3599000, 0, 1, "00:59:59" },
        { "fraction of a second dropped", 1999, 0, 1, "00:00:01" },
        { "past 100 hours", 400000000, 0, 1, "99:59:59" },
        { "stored size past the total", 1000, 5000, 10, "00:00:00" },
        { "stored size past the total, stopped", 1000, 5000, 0, "00:00:00" },
        { "far too slow to count", std::numeric_limits<std::uint64_t>::max(), 0, 0.0001f, "99:59:59" },
    };
    // SCOPED_TRACE tags any failure with the case's description, since the values alone do not say
    // which rule broke.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(DownloadingCellViewiPhone::getTimeFormat(queueRemainingSeconds(c.total, c.downloaded, c.speed)), c.text);
    }
}

// 359999 s is exactly 99:59:59. From 360000 on, which would need a three-digit hour, the text
// stays pinned at "99:59:59", up to the largest 64-bit value.
TEST(DownloadQueueTexts, TimeFormatStopsAtOneHundredHours)
{
    const std::pair<std::uint64_t, const char*> cases[] = {
        { 0, "00:00:00" },
        { 3599, "00:59:59" },
        { 3600, "01:00:00" },
        { 359999, "99:59:59" },
        { 360000, "99:59:59" },
        { 360001, "99:59:59" },
        { std::numeric_limits<std::uint64_t>::max(), "99:59:59" },
    };
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(DownloadingCellViewiPhone::getTimeFormat(seconds), text) << seconds;
}

TEST(DownloadQueueTexts, LiveEstimateFromTheShareLeft)
{
    // (1 - p) x total / speed / 1000: nothing left at p = 1 whatever the speed.
    EXPECT_EQ(queueRemainingSeconds(0.0f, 0.0f), 0u);
    // 0.75 × 1048576 = 786432 bytes left, then / 10 / 1000 = 78.64, which truncates to 78.
    EXPECT_EQ(queueRemainingSeconds(0.75f * 1048576.0f, 10.0f), 78u);
    // Any share left at zero speed has no estimate.
    EXPECT_EQ(queueRemainingSeconds(1.0f, 0.0f), kQueueNoEstimateSeconds);
    // A negative speed gives 0 rather than kQueueNoEstimateSeconds.
    EXPECT_EQ(queueRemainingSeconds(1000.0f, -1.0f), 0u);
}

// The label's x is 63 + fraction × bar width, capped at the bar's end: 221 for 195 and 199 for
// 173, 22 apart like the widths. For example, 0.5 × 195 = 97.5 gives 160.5, while 0.99 × 195 + 63
// = 256.05 is cut to 221. An unknown fraction reads "0.00%" but sits at 68, not 63.
TEST(DownloadQueueTexts, PercentageLabelFollowsTheBarAndStopsAtItsEnd)
{
    // The full bar, and the bar of a list that edits (22 points shorter).
    struct Case {
        std::optional<float> fraction;
        float barWidth;
        const char* text;
        double x;
    };
    const Case cases[] = {
        { std::nullopt, 195, "0.00%", 68 }, // total not known yet: at the bar's left edge
        { 0.0f, 195, "0.00%", 63 },
        { 0.5f, 195, "50.00%", 160.5 },
        { 0.79f, 195, "79.00%", 217.05 },
        { 0.99f, 195, "99.00%", 221 },
        { 1.0f, 195, "100.00%", 221 },
        { std::nullopt, 173, "0.00%", 68 },
        { 0.5f, 173, "50.00%", 149.5 },
        { 0.79f, 173, "79.00%", 199 },
        { 1.0f, 173, "100.00%", 199 },
    };
    for (const Case& c : cases) {
        // The 29 passed here comes back as the frame's y. Width 42 and height 10 stay fixed
        // whatever the text.
        const QueueProgressLabel label = queueProgressLabel(c.fraction, c.barWidth, 29);
        SCOPED_TRACE(std::string(c.text) + " of " + std::to_string(c.barWidth));
        EXPECT_EQ(label.text, c.text);
        EXPECT_NEAR(label.frame.x(), c.x, 0.001);
        EXPECT_EQ(label.frame.y(), 29);
        EXPECT_EQ(label.frame.width(), 42);
        EXPECT_EQ(label.frame.height(), 10);
    }
    // The fraction is downloaded / total, clamped to 1 when more is stored than the total, and 0
    // when the total is zero.
    EXPECT_EQ(queueDownloadedFraction(500, 1000), 0.5f);
    EXPECT_EQ(queueDownloadedFraction(5000, 1000), 1.0f);
    EXPECT_EQ(queueDownloadedFraction(5000, 0), 0.0f);
}

// Titles keep at most ten characters, counted as characters and not bytes, so ten CJK characters
// pass whole. An eleventh triggers a cut to ten plus "...". "Tom &amp; Jerry" decodes to eleven
// characters, so it becomes "Tom & Jerr...".
TEST(DownloadQueueTexts, TitleIsCutByCharacters)
{
    const std::pair<const char*, const char*> cases[] = {
        { "1234567890", "1234567890" },
        { "12345678901", "1234567890..." },
        { "星际穿越第一季全集", "星际穿越第一季全集" },
        { "一二三四五六七八九十", "一二三四五六七八九十" },
        { "一二三四五六七八九十百", "一二三四五六七八九十..." },
        // Entities are decoded before counting.
        { "Tom &amp; Jerry", "Tom & Jerr..." },
        { "", "" },
    };
    for (const auto& [name, shown] : cases)
        EXPECT_EQ(queueTitleText(name), shown) << name;
}

} // namespace queue_texts_tests
