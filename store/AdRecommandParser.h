#pragma once
// The advert reading of the store catalogue: a map whose "_items" holds one map per advert, read into
// AdRecommand records. An item's "Type" (a decimal text; an item without a text "Type" is skipped) chooses:
//   1 or 2, a topic or web-page advert: "ID" (number) appId, the topic id; "AppCount" (number) appCount;
//      "Cv" version; "TDesc" recommand; "Ti" appName; "Link" webPath; "SmallImgUrl" iconUrl; "SmallAdPic";
//      "LargeAdPic"; "TopicPad" topicUrlPad; "TopicPhone" topicUrlPhone; adType the Type; no tracking codes;
//   0, an app advert, given only when a package variant is chosen: "ID" (number) appId; "Ti" appName;
//      "CG" category; "Si" iconUrl; "Ud" updateDate; "Cv" version; "BID" identifier; "Udd" updateInfo;
//      "Link" webPath; "SmallAdPic"; "LargeAdPic"; "RLink"; "HttpAgent"; "Cr" (number) rating; from the
//      variant "Ver" cmpVersion, "Sz" appSize, "Sha" ipaSha, "MOS" requiredVersion, "Dl" downloadUrl,
//      "Type" isCDN (YES for 1); adType 0 and the three tracking codes;
//   any other value: no record.
// A list object that is not a map gives no list (null); a map without "_items" an empty list; an item
// that is not a map ends the list. Stateless; any thread.

#include "store/StoreItemReading.h"

#include <cstdint>
#include <span>
#include <string_view>

class AdRecommandParser {
public:
    static ns::Value getAdRecommandObjArray(
        std::span<const std::uint8_t> bytes, std::int64_t category, std::int64_t subCategory, std::int64_t rankType);
    static StoreItemReading::List readList(std::span<const std::uint8_t> bytes, const StoreItemReading::TracCodes& codes);

    static int compareVersions(std::string_view a, std::string_view b);
};
