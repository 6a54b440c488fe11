/*
 * Reads advert lists of catalogue replies into AdRecommand records, deciding each item by its
 * decimal "Type". readList hands every item to StoreItemReading::readList through a callback that
 * returns a record, or an empty Value to skip the item. getAdRecommandObjArray passes its three
 * numbers as the tracking codes and takes the list's value with false. App adverts also need a
 * package variant, chosen against the system version.
 */
#include "store/AdRecommandParser.h"

#include "foundation/Text.h"
#include "models/AdRecommand.h"
#include "store/VersionCompare.h"

ns::Value AdRecommandParser::getAdRecommandObjArray(
    std::span<const std::uint8_t> bytes, std::int64_t category, std::int64_t subCategory, std::int64_t rankType)
{
    // The numbers become the tracking codes in this order: category, sub-category, rank type.
    return readList(bytes, { category, subCategory, rankType }).value(false);
}

StoreItemReading::List AdRecommandParser::readList(
    std::span<const std::uint8_t> bytes, const StoreItemReading::TracCodes& codes)
{
    using R = StoreItemReading;
    // Read once per call, so every item's variant is chosen against the same version.
    const std::string systemVersion = R::systemVersion();
    return R::readList(bytes, [&](StoreReplyView item) -> ns::Value {
        const StoreReplyView typeText = item["Type"];
        if (!typeText.isText())
            return ns::Value();
        // The text is read as a decimal; "2", for example, gives 2 and a web-page advert.
        const std::int32_t type = ns::intValue(typeText.text());
        // Topic and web-page adverts need no variant and get no tracking codes; adType keeps the
        // Type, 1 or 2.
        if (type == 1 || type == 2) {
            auto advert = ns::alloc<AdRecommand>()->init();
            R::readNumber32(item["ID"], advert->appId);
            R::readNumber32(item["AppCount"], advert->appCount);
            R::readText(item["Cv"], advert->version);
            R::readText(item["TDesc"], advert->recommand);
            R::readText(item["Ti"], advert->appName);
            R::readText(item["Link"], advert->webPath);
            R::readText(item["SmallImgUrl"], advert->iconUrl);
            R::readText(item["SmallAdPic"], advert->smallAdPic);
            R::readText(item["LargeAdPic"], advert->largeAdPic);
            R::readText(item["TopicPad"], advert->topicUrlPad);
            R::readText(item["TopicPhone"], advert->topicUrlPhone);
            advert->adType = static_cast<std::uint32_t>(type);
            return ns::Value(advert);
        }
        // Any Type other than 0, 1 or 2, such as "7", skips the item.
        if (type != 0)
            return ns::Value();
        // An app advert without a chosen variant is skipped, because its version, size and
        // download address come only from that variant.
        const StoreReplyView variant = R::chosenVariant(item, systemVersion);
        if (variant.isMissing())
            return ns::Value();
        auto advert = ns::alloc<AdRecommand>()->init();
        R::readNumber32(item["ID"], advert->appId);
        R::readText(item["Ti"], advert->appName);
        R::readText(item["CG"], advert->category);
        R::readText(item["Si"], advert->iconUrl);
        R::readText(item["Ud"], advert->updateDate);
        R::readText(item["Cv"], advert->version);
        R::readText(item["BID"], advert->identifier);
        R::readText(item["Udd"], advert->updateInfo);
        R::readText(item["Link"], advert->webPath);
        R::readText(item["SmallAdPic"], advert->smallAdPic);
        R::readText(item["LargeAdPic"], advert->largeAdPic);
        R::readText(item["RLink"], advert->refrenceLink);
        R::readText(item["HttpAgent"], advert->httpAgent);
        R::readNumberDouble(item["Cr"], advert->currentVersionRateStar);
        R::readText(variant["Ver"], advert->cmpVersion);
        // A non-text "Sz" leaves the size as init set it.
        if (const StoreReplyView size = variant["Sz"]; size.isText())
            advert->setAppSize(std::string(size.text()));
        R::readText(variant["Sha"], advert->ipaSha);
        R::readText(variant["MOS"], advert->requiredVersion);
        R::readText(variant["Dl"], advert->downloadUrl);
        R::readCDNType(variant["Type"], advert->isCDN);
        advert->adType = 0;
        // Only app adverts carry the tracking codes.
        R::setTracCodes(*advert, codes);
        return ns::Value(advert);
    });
}

// The global scope is needed: an unqualified call inside the class would find this member and call
// itself.
int AdRecommandParser::compareVersions(std::string_view a, std::string_view b) { return ::compareVersions(a, b); }
