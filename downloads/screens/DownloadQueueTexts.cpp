/*
 * Pure computations for a download-queue row: the title trimmed by code points, the downloaded
 * fraction, a remaining-time estimate capped at kQueueNoEstimateSeconds, the size text, and where
 * the percentage label stands along the bar.
 */
#include "downloads/screens/DownloadQueueTexts.h"

#include "core/DecodeHTMLEntities.h"
#include "foundation/Format.h"
#include "foundation/Text.h"

#include <algorithm>

namespace {

constexpr std::size_t kQueueTitleCharacters = 10;
// The label that follows the bar's fill.
constexpr float kQueueLabelLead = 5;
constexpr float kQueueLabelWidth = 42;
constexpr double kQueueLabelHeight = 10;

} // namespace

std::string queueTitleText(const std::string& appName)
{
    std::string title = DecodeHTMLEntities(appName);
    // A 12-code-point name becomes its first 10 code points plus "...".
    if (ns::codePointCount(title) > kQueueTitleCharacters)
        title = ns::substringToIndex(title, kQueueTitleCharacters) + "...";
    return title;
}

float queueDownloadedFraction(std::uint64_t downloadSize, std::uint64_t totalSize)
{
    // A zero total gives 0 rather than a division by zero.
    if (totalSize == 0)
        return 0;
    const float fraction = static_cast<float>(static_cast<double>(downloadSize) / static_cast<double>(totalSize));
    return std::min(fraction, 1.0f);
}

std::uint64_t queueRemainingSeconds(float remainingBytes, float downloadSpeed)
{
    // This check also turns NaN and negative byte counts into 0.
    if (!(remainingBytes > 0))
        return 0;
    if (downloadSpeed == 0)
        return kQueueNoEstimateSeconds;
    // 2,000,000 bytes at 500 gives 4 seconds.
    const float seconds = remainingBytes / downloadSpeed / 1000.0f;
    if (!(seconds > 0))
        return 0;
    // The cap is checked before the cast, so a huge or infinite float never reaches the integer
    // conversion.
    if (seconds >= static_cast<float>(kQueueNoEstimateSeconds))
        return kQueueNoEstimateSeconds;
    return static_cast<std::uint64_t>(seconds);
}

std::uint64_t queueRemainingSeconds(std::uint64_t totalSize, std::uint64_t downloadSize, float downloadSpeed)
{
    const std::uint64_t remaining = totalSize > downloadSize ? totalSize - downloadSize : 0;
    return queueRemainingSeconds(static_cast<float>(remaining), downloadSpeed);
}

std::string queueMegabytesText(std::uint64_t totalSize)
{
    // 1,572,864 bytes reads "1.50M".
    return ns::format("%.2fM", static_cast<double>(totalSize) / 1024 / 1024);
}

QueueProgressLabel queueProgressLabel(std::optional<float> fraction, float barWidth, double labelY)
{
    if (!fraction)
        return { "0.00%", ui::Rect(kQueueBarX, labelY, kQueueLabelWidth, kQueueLabelHeight) };
    const float lastX = kQueueBarX + barWidth - kQueueLabelWidth;
    // For fraction 0.5 on a 195-point bar: 0.5*195+68-5 = 160.5, under lastX 68+195-42 = 221, and
    // the text is "50.00%". Fraction 1 gives 258, which is held at 221.
    const float x = std::min(*fraction * barWidth + kQueueBarX - kQueueLabelLead, lastX);
    return { ns::format("%.2f%%", *fraction * 100.0f), ui::Rect(x, labelY, kQueueLabelWidth, kQueueLabelHeight) };
}
