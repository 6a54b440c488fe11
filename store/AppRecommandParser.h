#pragma once
// The recommendation reading of the store catalogue: a map whose "_items" holds one map per recommended
// app, read into AppUpdateInfo records.
//   item:    "AppId" (number) appId; "Title" appName; "Recommand" recommand; "IconLink" iconUrl;
//            "BundleId" identifier; "Category" category; "UpdateDate" updateDate; "CurrentVersion" version;
//            "RLink", "HttpAgent"; "RateStar" (decimal text) currentVersionRateStar; "DlCount" (decimal
//            text) downloadCount; "PinAt" (number) rank, a negative one kept as 0; "IsPin" (number) isPin;
//            "Urls" {"_items": variants}
//   variant: "Ver", "Sz", "Sha", "MOS", "TotalByte", "Dl", "Type" as in the short-key list
//            (AppTopListParser.h)
// An item gives a record only when a variant is chosen; each record carries the three tracking codes.
// A list object that is not a map gives an empty list; a map without "_items" gives no list (null); an
// item that is not a map ends the list. Stateless; any thread.

#include "store/StoreItemReading.h"

#include <cstdint>
#include <span>
#include <string_view>

class AppRecommandParser {
public:
    static ns::Value getAppRecommandArray(
        std::span<const std::uint8_t> bytes, std::int64_t category, std::int64_t subCategory, std::int64_t rankType);
    static StoreItemReading::List readList(std::span<const std::uint8_t> bytes, const StoreItemReading::TracCodes& codes);

    static int compareVersions(std::string_view a, std::string_view b);
};
