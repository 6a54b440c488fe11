#pragma once
// The addresses of the store calls, on the app-store service's base address (the setting
// kAppStoreServiceAddressKey; an empty setting means the local services). Plain http as configured; an
// https base works through the same client. Any thread.

#include <cstdint>
#include <string>
#include <string_view>

inline constexpr const char* kAppStoreServiceAddressKey = "AppStoreServiceAddress";
inline constexpr const char* kItunesIDServicePath = "/dromlet1.1/getitunesid.aspx";
inline constexpr const char* kUpdateInfoServicePath = "/dromlet1.1/getappdownload.aspx";
// The store catalogue's request kinds (TopListRequestHandler and the others beside it). Query values are
// escaped as components.
inline constexpr const char* kTopListServicePath = "/dromlet1.1/gettoplist.aspx";         // ?category=&page=
inline constexpr const char* kAppDetailServicePath = "/dromlet1.1/getappdetail.aspx";     // ?id=
inline constexpr const char* kRecommandServicePath = "/dromlet1.1/getrecommand.aspx";     // ?category=
inline constexpr const char* kAdRecommandServicePath = "/dromlet1.1/getadrecommand.aspx"; // ?category=
inline constexpr const char* kSearchServicePath = "/dromlet1.1/searchapps.aspx";          // ?key=&page=
inline constexpr const char* kTopicAppsServicePath = "/dromlet1.1/gettopicapps.aspx";     // ?id=
inline constexpr const char* kSameAuthorServicePath = "/dromlet1.1/getsameauthor.aspx";   // POST body
// Calls whose addresses their callers choose: the paths the local services answer them on.
inline constexpr const char* kAppCategoryServicePath = "/dromlet1.1/getappcategory.aspx";
inline constexpr const char* kGameCategoryServicePath = "/dromlet1.1/getgamecategory.aspx";
inline constexpr const char* kSearchKeyServicePath = "/dromlet1.1/getsearchkey.aspx";
inline constexpr const char* kTopicListServicePath = "/dromlet1.1/gettopiclist.aspx";
inline constexpr const char* kA17ServicePath = "/dromlet1.1/a17.aspx";

// The base followed by the path (which begins with "/").
std::string storeServiceURL(std::string_view path);

// The id lookup's address: the base followed by kItunesIDServicePath.
std::string itunesIDServiceURL();
// The update request's address: the base followed by kUpdateInfoServicePath.
std::string updateInfoServiceURL();

std::string topListServiceURL(std::int64_t category, std::int64_t page);
std::string appDetailServiceURL(std::int64_t appId);
std::string recommandServiceURL(std::int64_t category);
std::string adRecommandServiceURL(std::int64_t category);
std::string searchServiceURL(std::string_view text, std::int64_t page);
std::string topicAppsServiceURL(std::int64_t topicId);
std::string sameAuthorServiceURL();
