/*
 * Reads one catalogue detail map into a new AppDetailInfo. Local helpers read the screenshot
 * lists, the also-bought apps and the screenshot advert. getAppDetailInfo always returns the
 * record: a reply that is not a map leaves it as init made it, and each list field is replaced
 * only when its helper found something.
 */
#include "store/AppDetailParser.h"

#include "models/AdRecommand.h"
#include "models/AppDetailInfo.h"
#include "models/TracCategory.h"
#include "store/StoreItemReading.h"
#include "store/StoreReply.h"
#include "store/StoreReplyView.h"

#include <algorithm>
#include <climits>

namespace {

using R = StoreItemReading;

// Collects the "ImageUrl" texts in list order; an element without a text address adds nothing, so
// the result may be shorter than the list.
std::vector<std::string> screenshotsOf(StoreReplyView list)
{
    std::vector<std::string> addresses;
    for (const StoreReplyView item : list.items()) {
        // An element without an address adds nothing: there is no picture to show for it.
        if (const StoreReplyView address = item["ImageUrl"]; address.isText())
            addresses.emplace_back(address.text());
    }
    return addresses;
}

std::vector<ns::Ref<AppUpdateInfo>> alsoBoughtOf(StoreReplyView list)
{
    std::vector<ns::Ref<AppUpdateInfo>> apps;
    for (const StoreReplyView item : list.items()) {
        // A non-map element is skipped and reading goes on with the next one.
        if (!item.isMap())
            continue;
        auto app = ns::alloc<AppUpdateInfo>()->init();
        // The category is set before any field is read, so every record carries the also-bought
        // category even when its fields are missing.
        app->categoryID = TracCategoryAlsoBought;
        R::readNumber32(item["ID"], app->appId);
        R::readText(item["Title"], app->appName);
        R::readText(item["IconLink"], app->iconUrl);
        apps.push_back(std::move(app));
    }
    return apps;
}

ns::Ref<AdRecommand> screenshotAdvertOf(StoreReplyView map)
{
    auto advert = ns::alloc<AdRecommand>()->init();
    R::readNumber32(map["ID"], advert->appId);
    R::readText(map["Ti"], advert->appName);
    R::readText(map["CG"], advert->category);
    R::readText(map["Si"], advert->iconUrl);
    R::readText(map["Ud"], advert->updateDate);
    R::readText(map["Cv"], advert->version);
    R::readText(map["BID"], advert->identifier);
    R::readText(map["Udd"], advert->updateInfo);
    R::readText(map["Link"], advert->webPath);
    R::readText(map["AdPic"], advert->largeAdPic);
    R::readText(map["Ver"], advert->cmpVersion);
    if (const StoreReplyView size = map["Sz"]; size.isText())
        advert->setAppSize(std::string(size.text()));
    R::readText(map["Sha"], advert->ipaSha);
    R::readText(map["MOS"], advert->requiredVersion);
    R::readText(map["Dl"], advert->downloadUrl);
    // The category marks the advert as the screenshot advert of a detail page.
    advert->categoryID = TracCategoryScreenshotAd;
    R::readCDNType(map["Type"], advert->isCDN);
    return advert;
}

} // namespace

ns::Ref<AppDetailInfo> AppDetailParser::getAppDetailInfo(std::span<const std::uint8_t> bytes, std::int64_t rankType)
{
    auto detail = ns::alloc<AppDetailInfo>()->init();
    const StoreReply reply(bytes);
    const StoreReplyView map = reply.object();
    if (!map.isMap())
        return detail;
    R::readNumber32(map["AppId"], detail->appId);
    R::readText(map["Title"], detail->appName);
    R::readText(map["Category"], detail->category);
    R::readText(map["IconLink"], detail->iconUrl);
    R::readText(map["Description1"], detail->description1);
    R::readText(map["Description2"], detail->description2);
    R::readText(map["DescCn"], detail->descriptionTranslated);
    R::readText(map["UpdateDate"], detail->updateDate);
    R::readText(map["UpdateDateDesp"], detail->updateInfo);
    R::readText(map["CurrentVersion"], detail->version);
    R::readText(map["MVersion"], detail->cmpVersion);
    R::readText(map["Link"], detail->appleLink);
    if (const StoreReplyView size = map["Size"]; size.isText())
        detail->setAppSize(std::string(size.text()));
    R::readText(map["BID"], detail->identifier);
    R::readText(map["Sha"], detail->ipaSha);
    R::readText(map["Author"], detail->author);
    R::readText(map["DeviceRequirement"], detail->deviceRequirement);
    R::readText(map["Lan"], detail->supportLanguage);
    R::readText(map["RLink"], detail->refrenceLink);
    R::readText(map["HttpAgent"], detail->httpAgent);
    R::readNumberDouble(map["CurrentVersionRateStar"], detail->currentVersionRateStar);
    R::readNumber32(map["Device"], detail->device);
    R::readNumber32(map["AuthorId"], detail->authorId);
    R::readDecimalSize(map["TotalByte"], detail->totalSize);
    R::readDecimal32(map["DownloadCount"], detail->downloadCount);
    // Assigned only when not empty, so an empty or missing list keeps whatever init put in the
    // record.
    if (auto shots = screenshotsOf(map["IpadScreenshot"]); !shots.empty())
        detail->iPadScreenshotArray = std::move(shots);
    if (auto shots = screenshotsOf(map["IphoneScreenshot"]); !shots.empty())
        detail->iPhoneScreenshotArray = std::move(shots);
    if (auto apps = alsoBoughtOf(map["AlsoBoughts"]); !apps.empty())
        detail->sameApps = std::move(apps);
    // An empty "DownUrl" text leaves downloadUrl and isCDN as they were.
    if (const std::string_view cdnAddress = map["DownUrl"].text(); !cdnAddress.empty()) {
        detail->downloadUrl = cdnAddress;
        detail->isCDN = true;
    }
    // Checked after "DownUrl" so it overwrites it: when both come, downloadUrl is the "DownUrlF"
    // address and isCDN is NO.
    if (const std::string_view diskAddress = map["DownUrlF"].text(); !diskAddress.empty()) {
        detail->downloadUrl = diskAddress;
        detail->isCDN = false;
    }
    if (const StoreReplyView advert = map["AdApp"]; advert.isMap())
        detail->screenshotAdAppInfo = screenshotAdvertOf(advert);
    // The 64-bit rank type is clamped into 32 bits: 7 stays 7, 5000000000 becomes 2147483647 and
    // -5000000000 becomes -2147483648.
    detail->rankType = static_cast<std::int32_t>(std::clamp<std::int64_t>(rankType, INT32_MIN, INT32_MAX));
    return detail;
}
