#pragma once
// The platforms the sharing client offers, in the order of its full sheet.

#include <optional>
#include <string_view>

namespace sdk {

enum class SharePlatform : int {
    Microblog = 0,
    WXSession,      // the messaging app: chat
    WXTimeline,     // the messaging app: timeline
    WXFavorite,     // the messaging app: favourites
    SocialNetwork,
    SecondSocialNetwork,
    SecondMessagingSession,
    SecondMessagingFeed,
    Instagram,      // photo sharing
    Line,           // the third messaging app
    Email,
    SMS,
};

inline constexpr int kSharePlatformCount = 12;

// A short stable name ("microblog", "wxsession", ... "sms"), used by the records and the tests.
std::string_view sharePlatformName(SharePlatform platform);
std::optional<SharePlatform> sharePlatformFromName(std::string_view name);
// The name a person knows the platform by, as the sheet shows it ("微博", "微信好友", ... "短信").
std::string_view sharePlatformTitle(SharePlatform platform);

} // namespace sdk
