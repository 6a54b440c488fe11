#pragma once
// The short-key reading of the store catalogue (ranked lists and the other apps of an author): a map whose
// "_items" holds one map per app, read into AppUpdateInfo records ready for the download engine.
//   item:    "ID" (number, 32-bit) appId; "Ti" appName; "Cv" version; "BID" identifier; "Si" iconUrl;
//            "Ud" updateDate; "ShDate" shareDate; "RLink" refrenceLink; "HttpAgent" httpAgent;
//            "Cr" (number) currentVersionRateStar; "DlCount" (decimal text) downloadCount;
//            "Urls" {"_items": variants}
//   variant: "Ver" cmpVersion; "Sha" ipaSha; "MOS" requiredVersion; "Sz" appSize; "TotalByte" (decimal
//            text) totalSize; "Dl" downloadUrl; "Type" (decimal text) isCDN, YES for 1
// An item gives a record only when a variant is chosen (StoreItemReading::chosenVariant); each record
// carries the three tracking codes. A list object that is not a map gives an empty list; a map without
// "_items" gives no list (null); an item that is not a map ends the list.
// Stateless; any thread.

#include "store/StoreItemReading.h"

#include <cstdint>
#include <span>
#include <string_view>

class AppTopListParser {
public:
    // The records (an array of ns::Ref<AppUpdateInfo>), an empty array, or null; see above.
    static ns::Value getTopAppObjArray(
        std::span<const std::uint8_t> bytes, std::int64_t category, std::int64_t subCategory, std::int64_t rankType);
    // The same reading with its shape, for the request handlers.
    static StoreItemReading::List readList(std::span<const std::uint8_t> bytes, const StoreItemReading::TracCodes& codes);

    // The version comparison of the system (-1, 0, 1).
    static int compareVersions(std::string_view a, std::string_view b);
};
