#pragma once
// The search-list reading of the store catalogue (search results and the apps of a topic): a map whose
// "_items" holds one map per app, read into AppUpdateInfo records. Every map item gives a record.
//   item:    "ID" (number) appId; "Ti" appName; "Cv" version; "BID" identifier; "Sz" appSize; "Si" iconUrl;
//            "Ud" updateDate; "Nv" cmpVersion; "RLink", "HttpAgent"; "Cr" (number) currentVersionRateStar;
//            "DlCount" (decimal text) downloadCount; "IsAd" (text) isAd, its truth value, and whatever its
//            value the record's categoryID becomes 5005 (search advert); "Urls" {"_items": variants}
//   variant: "MOS" requiredVersion, "Dl" downloadUrl, "Ver" cmpVersion, "Sha" ipaSha, "TotalByte" totalSize,
//            "Type" isCDN, as in the short-key list (AppTopListParser.h)
// When "Urls" is a map, requiredVersion is first "9999" (nothing fits), which a chosen variant replaces;
// an item without a fitting variant stays in the list, with "9999" and no download address.
// A list object that is not a map gives an empty list; a map without "_items" gives no list (null); an
// item that is not a map ends the list. Stateless; any thread.

#include "store/StoreItemReading.h"

#include <cstdint>
#include <span>
#include <string_view>

class AppSearchListParser {
public:
    static constexpr const char* kNoFittingVersion = "9999";

    static ns::Value getSearchAppObjArray(
        std::span<const std::uint8_t> bytes, std::int64_t category, std::int64_t subCategory, std::int64_t rankType);
    static StoreItemReading::List readList(std::span<const std::uint8_t> bytes, const StoreItemReading::TracCodes& codes);

    static int compareVersions(std::string_view a, std::string_view b);
};
