#include "store/AppRecommandParser.h"

#include "downloads/VersionCompare.h"
#include "models/AppUpdateInfo.h"

ns::Value AppRecommandParser::getAppRecommandArray(
    std::span<const std::uint8_t> bytes, std::int64_t category, std::int64_t subCategory, std::int64_t rankType)
{
    return readList(bytes, { category, subCategory, rankType }).value(true);
}

StoreItemReading::List AppRecommandParser::readList(
    std::span<const std::uint8_t> bytes, const StoreItemReading::TracCodes& codes)
{
    using R = StoreItemReading;
    const std::string systemVersion = R::systemVersion();
    return R::readList(bytes, [&](const ns::Value& item) -> ns::Value {
        const ns::Value* variant = R::chosenVariant(item, systemVersion);
        if (!variant)
            return ns::Value();
        auto record = ns::alloc<AppUpdateInfo>()->init();
        R::readNumber32(item, "AppId", record->appId);
        R::readText(item, "Title", record->appName);
        R::readText(item, "Recommand", record->recommand);
        R::readText(item, "IconLink", record->iconUrl);
        R::readText(item, "BundleId", record->identifier);
        R::readText(item, "Category", record->category);
        R::readText(item, "UpdateDate", record->updateDate);
        R::readText(item, "CurrentVersion", record->version);
        R::readText(item, "RLink", record->refrenceLink);
        R::readText(item, "HttpAgent", record->httpAgent);
        R::readDecimalDouble(item, "RateStar", record->currentVersionRateStar);
        R::readDecimal32(item, "DlCount", record->downloadCount);
        if (item["PinAt"].isNumber())
            record->setRank(R::int32Of(item["PinAt"]));
        if (item["IsPin"].isNumber())
            record->isPin = item["IsPin"].boolValue();
        R::readText(*variant, "Ver", record->cmpVersion);
        if ((*variant)["Sz"].isText())
            record->setAppSize((*variant)["Sz"].asText());
        R::readText(*variant, "Sha", record->ipaSha);
        R::readText(*variant, "MOS", record->requiredVersion);
        R::readDecimalSize(*variant, "TotalByte", record->totalSize);
        R::readText(*variant, "Dl", record->downloadUrl);
        R::readCDNType(*variant, record->isCDN);
        R::setTracCodes(*record, codes);
        return ns::Value(record);
    });
}

int AppRecommandParser::compareVersions(std::string_view a, std::string_view b) { return ::compareVersions(a, b); }
