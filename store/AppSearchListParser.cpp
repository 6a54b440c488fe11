/*
 * Reads the search-list reply into AppUpdateInfo records through StoreItemReading's list walk. A
 * per-item reader fills the app fields from short keys and stamps the tracking codes. It then
 * overwrites the download fields from the variant chosen for this system. getSearchAppObjArray is
 * the value form of readList.
 */
#include "store/AppSearchListParser.h"

#include "models/AppUpdateInfo.h"
#include "models/TracCategory.h"
#include "store/VersionCompare.h"

ns::Value AppSearchListParser::getSearchAppObjArray(
    std::span<const std::uint8_t> bytes, std::int64_t category, std::int64_t subCategory, std::int64_t rankType)
{
    return readList(bytes, { category, subCategory, rankType }).value(true);
}

StoreItemReading::List AppSearchListParser::readList(
    std::span<const std::uint8_t> bytes, const StoreItemReading::TracCodes& codes)
{
    using R = StoreItemReading;
    // Read once per list rather than per item; the reader captures it by reference, and it
    // outlives readList as a local of this call.
    const std::string systemVersion = R::systemVersion();
    return R::readList(bytes, [&](StoreReplyView item) -> ns::Value {
        auto record = ns::alloc<AppUpdateInfo>()->init();
        R::readNumber32(item["ID"], record->appId);
        R::readText(item["Ti"], record->appName);
        R::readText(item["Cv"], record->version);
        R::readText(item["BID"], record->identifier);
        // Applied only when "Sz" is a text, so a size of another kind leaves the record's own size
        // untouched rather than clearing it.
        if (const StoreReplyView size = item["Sz"]; size.isText())
            record->setAppSize(std::string(size.text()));
        R::readText(item["Si"], record->iconUrl);
        R::readText(item["Ud"], record->updateDate);
        // A first compare version; a chosen variant's "Ver" later replaces it.
        R::readText(item["Nv"], record->cmpVersion);
        R::readText(item["RLink"], record->refrenceLink);
        R::readText(item["HttpAgent"], record->httpAgent);
        R::readNumberDouble(item["Cr"], record->currentVersionRateStar);
        R::readDecimal32(item["DlCount"], record->downloadCount);
        // The advert category is written after this, so for an advert it stays whatever the codes
        // set.
        R::setTracCodes(*record, codes);
        if (const StoreReplyView isAd = item["IsAd"]; isAd.isText()) {
            record->isAd = isAd.boolValue();
            record->categoryID = TracCategorySearchAd;
        }
        if (item["Urls"].isMap()) {
            // Preset so that a failed choice leaves a version no system meets.
            record->requiredVersion = kNoFittingVersion;
            if (const StoreReplyView variant = R::chosenVariant(item, systemVersion); !variant.isMissing()) {
                // A chosen variant without "MOS" fits every system.
                record->requiredVersion = variant["MOS"].text();
                R::readText(variant["Dl"], record->downloadUrl);
                R::readText(variant["Ver"], record->cmpVersion);
                R::readText(variant["Sha"], record->ipaSha);
                R::readDecimalSize(variant["TotalByte"], record->totalSize);
                R::readCDNType(variant["Type"], record->isCDN);
            }
        }
        return ns::Value(record);
    });
}

// Forwards to the global comparison; the :: prefix keeps the call from resolving to this member.
int AppSearchListParser::compareVersions(std::string_view a, std::string_view b) { return ::compareVersions(a, b); }
