/*
 * Maps each SharePlatform to a stable name and a displayed title through one table indexed by the
 * enum's value. It maps a name back to its platform by searching that table.
 */
#include "sdk/SharePlatform.h"

#include <array>

namespace sdk {

namespace {

struct PlatformNames {
    std::string_view name;
    std::string_view title;
};

// Row i holds the names of the platform whose value is i, so the rows must follow the enum's
// order. Too many rows fail to compile; too few leave the last rows empty.
constexpr std::array<PlatformNames, kSharePlatformCount> kNames = { {
    { "microblog", "微博" },
    { "wxsession", "微信好友" },
    { "wxtimeline", "微信朋友圈" },
    { "wxfavorite", "微信收藏" },
    { "socialnetwork", "社交网络" },
    { "secondsocialnetwork", "兴趣社区" },
    { "secondmessaging", "聊天好友" },
    { "secondmessagingfeed", "好友动态" },
    { "instagram", "Instagram" },
    { "line", "LINE" },
    { "email", "邮件" },
    { "sms", "短信" },
} };

const PlatformNames* namesOf(SharePlatform platform)
{
    const auto index = static_cast<std::size_t>(platform);
    // Values outside the table give null; -1, for example, converts to a huge size_t and fails
    // this check.
    return index < kNames.size() ? &kNames[index] : nullptr;
}

} // namespace

std::string_view sharePlatformName(SharePlatform platform)
{
    const PlatformNames* names = namesOf(platform);
    // An out-of-range platform gets an empty view.
    return names ? names->name : std::string_view();
}

std::string_view sharePlatformTitle(SharePlatform platform)
{
    const PlatformNames* names = namesOf(platform);
    return names ? names->title : std::string_view();
}

std::optional<SharePlatform> sharePlatformFromName(std::string_view name)
{
    // A linear, case-sensitive search: "sms" gives SharePlatform::SMS, while "SMS" finds nothing.
    for (std::size_t index = 0; index < kNames.size(); ++index) {
        if (kNames[index].name == name)
            return static_cast<SharePlatform>(index);
    }
    return std::nullopt;
}

} // namespace sdk
