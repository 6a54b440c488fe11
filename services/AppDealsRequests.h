#pragma once
// The app-deals service's requests, built in one place for the screens that call it (settings, account,
// followed apps, downloaded apps, genres, user statistics). Each builder answers an unsent framework request
// with the caller as its (weakly held) delegate; the caller sends it, through its AppDealsRequestKeeper.
//
// Two kinds:
// - JSON read: GET, the framework's JSON response;
// - form post: POST "application/x-www-form-urlencoded;charset=utf-8" with "Accept-Charset: utf-8", a UTF-8
//   body, never answered from or stored in the URL cache, the reply kept as bytes (a data response).
// Values put into a query or a form are percent-escaped as components, so an id or a device identifier can
// never add a field of its own.
//
// A screen that sends several kinds tells the replies apart by the tag in the request's user info (tagOf).
// The service's base address is the setting "AppDealsServiceAddress" (empty: the local services).
// Main thread only.

#include "foundation/Object.h"
#include "foundation/Value.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace fw {
class URLRequest;
class URLRequestDelegate;
}

struct AppDealsRequests {
    static constexpr const char* kServiceAddressKey = "AppDealsServiceAddress";

    static constexpr const char* kLimitedPath = "/free/categories/limited";
    static constexpr const char* kSalesPath = "/free/categories/sales";
    static constexpr const char* kFreePath = "/free/categories/free";
    static constexpr const char* kFollowsPath = "/free/follows";
    static constexpr const char* kDownloadsPath = "/free/downloads";
    static constexpr const char* kNoticePath = "/free/users/notice";

    static constexpr const char* kFollowsReadTag = "appfavoriteselect";
    static constexpr const char* kUnfollowTag = "appfavoriteedit";
    static constexpr const char* kDownloadTag = "appdownload";
    static constexpr const char* kNoticeTag = "appnotice";

    static constexpr const char* kFormContentType = "application/x-www-form-urlencoded;charset=utf-8";
    // How long a genre list read from the network may answer later reads from the URL cache.
    static constexpr double kCategoriesExpiry = 86400;

    // The reply keys of the lists.
    static constexpr const char* kCategoryListKey = "category";
    static constexpr const char* kApplicationListKey = "applications";

    // The genre list of a catalogue page: 1 limited-time free, 2 price cuts, 3 and 4 free, any other limited.
    static std::string categoryPath(std::int32_t page);

    // GET the genre list of the page; cached under the MD5 of its address, always loaded from the network.
    static ns::Ref<fw::URLRequest> categoriesRead(std::int32_t page, const ns::Ref<fw::URLRequestDelegate>& delegate);
    // GET the apps the device follows.
    static ns::Ref<fw::URLRequest> followsRead(const std::string& udid, const ns::Ref<fw::URLRequestDelegate>& delegate);
    // POST that the device no longer follows the app.
    static ns::Ref<fw::URLRequest> unfollowPost(const std::string& applicationId, const std::string& udid,
        const ns::Ref<fw::URLRequestDelegate>& delegate);
    // POST a download of the app; the reply is the app's link.
    static ns::Ref<fw::URLRequest> downloadPost(const std::string& applicationId, const ns::Ref<fw::URLRequestDelegate>& delegate);
    // POST a notice switch: type "recommend" or "follow", value "yes" or "no".
    static ns::Ref<fw::URLRequest> noticePost(const std::string& udid, const std::string& type, const std::string& value,
        const ns::Ref<fw::URLRequestDelegate>& delegate);

    // The tag in the request's user info; empty when none.
    static std::string tagOf(const ns::Ref<fw::URLRequest>& request);
    // The dictionaries of the list under the key of a JSON reply; nothing when the reply's root is not an
    // object or the key does not hold an array. Entries that are not objects are skipped.
    static std::vector<ns::Value> listInReply(const ns::Ref<fw::URLRequest>& request, std::string_view key);
    // A form post's reply body as text (the bytes as they came); empty when there is none.
    static std::string textInReply(const ns::Ref<fw::URLRequest>& request);

private:
    static std::string addressOf(std::string_view path);
    static ns::Ref<fw::URLRequest> jsonRead(const std::string& address, const ns::Ref<fw::URLRequestDelegate>& delegate);
    static ns::Ref<fw::URLRequest> formPost(std::string_view path, const std::string& body, const char* tag,
        const ns::Ref<fw::URLRequestDelegate>& delegate);
};
