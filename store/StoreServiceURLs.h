#pragma once
// The addresses of the two store calls, on the app-store service's base address (the setting
// kAppStoreServiceAddressKey; an empty setting means the local services). Plain http as configured; an
// https base works through the same client. Any thread.

#include <string>

inline constexpr const char* kAppStoreServiceAddressKey = "AppStoreServiceAddress";
inline constexpr const char* kItunesIDServicePath = "/dromlet1.1/getitunesid.aspx";
inline constexpr const char* kUpdateInfoServicePath = "/dromlet1.1/getappdownload.aspx";

// The id lookup's address: the base followed by kItunesIDServicePath.
std::string itunesIDServiceURL();
// The update request's address: the base followed by kUpdateInfoServicePath.
std::string updateInfoServiceURL();
