#pragma once
// The addresses of the store calls, on the app-store service's base address (the setting
// kAppStoreServiceAddressKey; an empty setting means the local services). Plain http as configured; an
// https base works through the same client. Any thread.

#include <string>
#include <string_view>

inline constexpr const char* kAppStoreServiceAddressKey = "AppStoreServiceAddress";
inline constexpr const char* kItunesIDServicePath = "/dromlet1.1/getitunesid.aspx";
inline constexpr const char* kUpdateInfoServicePath = "/dromlet1.1/getappdownload.aspx";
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
