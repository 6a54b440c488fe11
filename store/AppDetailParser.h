#pragma once
// The detail reading of the store catalogue: one map read into a new AppDetailInfo, which is always given
// (an empty record, state 0 and id 0, when the reply is not a MessagePack map).
//   "AppId" (number) appId; "Title" appName; "Category"; "IconLink" iconUrl; "Description1", "Description2";
//   "DescCn" descriptionTranslated; "UpdateDate"; "UpdateDateDesp" updateInfo; "CurrentVersion" version;
//   "MVersion" cmpVersion; "Link" appleLink; "Size" appSize; "BID" identifier; "Sha" ipaSha; "Author";
//   "DeviceRequirement"; "Lan" supportLanguage; "RLink", "HttpAgent"; "CurrentVersionRateStar" (number);
//   "Device" (number); "AuthorId" (number); "TotalByte" (decimal text) totalSize; "DownloadCount" (decimal
//   text) downloadCount;
//   "IpadScreenshot", "IphoneScreenshot" {"_items": [{"ImageUrl"}]}: the addresses of the map elements that
//       hold an "ImageUrl" text, in order; set only when not empty;
//   "AlsoBoughts" {"_items": [map]}: per map element a record of category 5011 ("ID" 32-bit appId, "Title",
//       "IconLink"); set only when not empty;
//   "DownUrl" (not empty): downloadUrl with isCDN YES; then "DownUrlF" (not empty): downloadUrl with isCDN
//       NO, so a web-disk address wins when both come;
//   "AdApp" (map): the screenshot advert, an AdRecommand of category 5013 ("ID", "Ti", "CG", "Si", "Ud",
//       "Cv", "BID", "Udd", "Link" as an app advert's, "AdPic" largeAdPic, "Ver", "Sz", "Sha", "MOS", "Dl",
//       "Type" isCDN YES for 1).
// The record's rankType is the one given; its categoryID stays 0. Stateless; any thread.

#include "foundation/Value.h"

#include <cstdint>
#include <span>

class AppDetailInfo;

class AppDetailParser {
public:
    static ns::Ref<AppDetailInfo> getAppDetailInfo(std::span<const std::uint8_t> bytes, std::int64_t rankType);
};
