#pragma once
// Time spans as "hh:mm:ss" texts and back, the text extension the player screens can use.
// Any thread.

#include <optional>
#include <string>
#include <string_view>

struct NSStringTimeInterval {
    // "01:02:05" for 3725.9 s, "-00:00:59" for -59 s; nothing beyond plus or minus one day.
    static std::optional<std::string> stringWithTimeInterval(double seconds);
    // "h:m:s" or "m:s" as seconds: the last part, 60 x the one before it and, with three parts or more,
    // 3600 x the first; parts between them are ignored; each part counts by its leading number. A text
    // without ":" counts as its leading number of seconds.
    static double timeIntervalValue(std::string_view text);
};
