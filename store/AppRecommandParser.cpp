/*
 * Reads the catalogue's recommended-app list into AppUpdateInfo records.
 * StoreItemReading::readAppList creates each record and receives the tracking codes; the callback
 * here only fills the fields of each item. getAppRecommandArray passes its three numbers as the
 * codes and takes the list's value with true, where the advert parser passes false.
 */
#include "store/AppRecommandParser.h"

#include "models/AppUpdateInfo.h"
#include "store/VersionCompare.h"

ns::Value AppRecommandParser::getAppRecommandArray(
    std::span<const std::uint8_t> bytes, std::int64_t category, std::int64_t subCategory, std::int64_t rankType)
{
    return readList(bytes, { category, subCategory, rankType }).value(true);
}

StoreItemReading::List AppRecommandParser::readList(
    std::span<const std::uint8_t> bytes, const StoreItemReading::TracCodes& codes)
{
    using R = StoreItemReading;
    return R::readAppList(bytes, codes, [](StoreReplyView item, AppUpdateInfo& record) {
        R::readNumber32(item["AppId"], record.appId);
        R::readText(item["Title"], record.appName);
        R::readText(item["Recommand"], record.recommand);
        R::readText(item["IconLink"], record.iconUrl);
        R::readText(item["BundleId"], record.identifier);
        R::readText(item["Category"], record.category);
        R::readText(item["UpdateDate"], record.updateDate);
        R::readText(item["CurrentVersion"], record.version);
        R::readText(item["RLink"], record.refrenceLink);
        R::readText(item["HttpAgent"], record.httpAgent);
        // Rating and download count come here as decimal texts, unlike the numeric "Cr" of app
        // adverts.
        R::readDecimalDouble(item["RateStar"], record.currentVersionRateStar);
        R::readDecimal32(item["DlCount"], record.downloadCount);
        // "PinAt" and "IsPin" are used only when they are numbers; otherwise the rank and isPin
        // stay as init set them.
        if (const StoreReplyView pinAt = item["PinAt"]; pinAt.isNumber())
            record.setRank(pinAt.int32Value());
        if (const StoreReplyView isPin = item["IsPin"]; isPin.isNumber())
            record.isPin = isPin.boolValue();
    });
}

// The global scope keeps this call from resolving to the member itself.
int AppRecommandParser::compareVersions(std::string_view a, std::string_view b) { return ::compareVersions(a, b); }
