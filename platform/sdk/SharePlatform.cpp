#include "sdk/SharePlatform.h"

#include <array>

namespace sdk {

namespace {
constexpr std::array<std::string_view, kSharePlatformCount> kNames = {"microblog", "wxsession", "wxtimeline",
    "wxfavorite", "socialnetwork", "secondsocialnetwork", "secondmessaging", "secondmessagingfeed", "instagram", "line",
    "email", "sms"};
}

std::string_view sharePlatformName(SharePlatform platform)
{
    const auto index = static_cast<std::size_t>(platform);
    return index < kNames.size() ? kNames[index] : std::string_view();
}

std::optional<SharePlatform> sharePlatformFromName(std::string_view name)
{
    for (std::size_t index = 0; index < kNames.size(); ++index) {
        if (kNames[index] == name)
            return static_cast<SharePlatform>(index);
    }
    return std::nullopt;
}

} // namespace sdk
