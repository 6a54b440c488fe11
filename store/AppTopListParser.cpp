#include "store/AppTopListParser.h"

#include "models/AppUpdateInfo.h"
#include "store/VersionCompare.h"

ns::Value AppTopListParser::getTopAppObjArray(
    std::span<const std::uint8_t> bytes, std::int64_t category, std::int64_t subCategory, std::int64_t rankType)
{
    return readList(bytes, { category, subCategory, rankType }).value(true);
}

StoreItemReading::List AppTopListParser::readList(
    std::span<const std::uint8_t> bytes, const StoreItemReading::TracCodes& codes)
{
    using R = StoreItemReading;
    return R::readAppList(bytes, codes, [](StoreReplyView item, AppUpdateInfo& record) {
        R::readNumber32(item, "ID", record.appId);
        R::readText(item, "Ti", record.appName);
        R::readText(item, "Cv", record.version);
        R::readText(item, "BID", record.identifier);
        R::readText(item, "Si", record.iconUrl);
        R::readText(item, "Ud", record.updateDate);
        R::readText(item, "ShDate", record.shareDate);
        R::readText(item, "RLink", record.refrenceLink);
        R::readText(item, "HttpAgent", record.httpAgent);
        R::readNumberDouble(item, "Cr", record.currentVersionRateStar);
        R::readDecimal32(item, "DlCount", record.downloadCount);
    });
}

int AppTopListParser::compareVersions(std::string_view a, std::string_view b) { return ::compareVersions(a, b); }
