#pragma once
// The pure rules behind a row of the download queue: the title as shown, the share of the file already
// downloaded, the seconds still to wait, the size text once the total is known, and where the percentage
// label stands along the bar. Any thread.

#include "uikit/Geometry.h"

#include <cstdint>
#include <optional>
#include <string>

// From this many seconds on (100 hours) the remaining time reads as "99:59:59"; a stopped transfer with
// bytes left counts as this long.
inline constexpr std::uint64_t kQueueNoEstimateSeconds = 360000;

// The item's name with its character entities decoded; a name of more than 10 characters (code points)
// shows its first 10 followed by "...".
std::string queueTitleText(const std::string& appName);

// downloadSize / totalSize, computed in double precision then single, at most 1.
float queueDownloadedFraction(std::uint64_t downloadSize, std::uint64_t totalSize);

// The whole seconds left for `remainingBytes` at `downloadSpeed` kilobytes (1000 bytes) a second, in
// single precision: 0 when nothing remains (whatever the speed) or the estimate is negative; at least
// kQueueNoEstimateSeconds at a speed of 0, and never more than that.
std::uint64_t queueRemainingSeconds(float remainingBytes, float downloadSpeed);
// The same from the byte counts. A stored count past the total leaves nothing to wait for (no unsigned
// wrap into a huge estimate).
std::uint64_t queueRemainingSeconds(std::uint64_t totalSize, std::uint64_t downloadSize, float downloadSpeed);

// "%.2fM" of the total in mebibytes: the size text of an item whose size was not known, once the total is.
std::string queueMegabytesText(std::uint64_t totalSize);

// Where a row's bar stands (x 68 in the row's content) and how wide it is while the list does not edit.
inline constexpr float kQueueBarX = 68;
inline constexpr float kQueueBarWidth = 195;

// The percentage label of a row: its text and its frame for the bar's fraction, or for no fraction at all
// (the total is not known yet: "0.00%" at the bar's left edge). The label follows the fill's end, 5 points
// before it, and stops where its right edge meets the bar's (x 221 for the full bar). `labelY` is the label's
// y, `barWidth` the bar's width.
struct QueueProgressLabel {
    std::string text;
    ui::Rect frame;
};
QueueProgressLabel queueProgressLabel(std::optional<float> fraction, float barWidth, double labelY);
