#pragma once
// One app of an app-list feed: what the app lists and the app grid show for it. Plain data filled by
// AppTopListJsonParser; texts are unset when the feed did not carry them. Any thread, one at a time.

#include "foundation/Object.h"

#include <cstdint>
#include <optional>
#include <string>

class AppObject : public ns::Object {
public:
    std::int32_t AppID = 0; // id in the public app store
    std::optional<std::string> CurrentVersion;
    std::optional<std::string> IconLink; // large icon address
    std::optional<std::string> smallIconUrl;
    double Price = 0;
    std::optional<std::string> Title; // may carry HTML entities
    double CurrentVersionRateStar = 0;
    std::optional<std::string> Size; // size text as shown
    std::optional<std::string> CategoryName;
    double OldPrice = 0; // 0 when there is no earlier price
    std::optional<std::string> UpdateDate; // also the version key of the icon cache
    std::int32_t DownloadCount = 0;
    std::int32_t Rank = 0; // position in the list, set by the list that shows the record
    std::optional<std::string> AppLink; // store address to open for downloading; may be empty
};

