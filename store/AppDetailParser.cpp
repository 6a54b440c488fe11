#include "store/AppDetailParser.h"

#include "foundation/MessagePack.h"
#include "models/AdRecommand.h"
#include "models/AppDetailInfo.h"
#include "models/TracCategory.h"
#include "store/StoreItemReading.h"
#include "store/StoreReply.h"

#include <algorithm>
#include <climits>

namespace {

using R = StoreItemReading;

std::vector<std::string> screenshotsOf(const ns::Value& list)
{
    std::vector<std::string> addresses;
    if (const ns::Array* items = StoreReply::items(list)) {
        for (const ns::Value& item : *items) {
            // An element without an address adds nothing: there is no picture to show for it.
            if (item.isDictionary() && item["ImageUrl"].isText())
                addresses.push_back(item["ImageUrl"].asText());
        }
    }
    return addresses;
}

std::vector<ns::Ref<AppUpdateInfo>> alsoBoughtOf(const ns::Value& list)
{
    std::vector<ns::Ref<AppUpdateInfo>> apps;
    if (const ns::Array* items = StoreReply::items(list)) {
        for (const ns::Value& item : *items) {
            if (!item.isDictionary())
                continue;
            auto app = ns::alloc<AppUpdateInfo>()->init();
            app->categoryID = TracCategoryAlsoBought;
            R::readNumber32(item, "ID", app->appId);
            R::readText(item, "Title", app->appName);
            R::readText(item, "IconLink", app->iconUrl);
            apps.push_back(std::move(app));
        }
    }
    return apps;
}

ns::Ref<AdRecommand> screenshotAdvertOf(const ns::Value& map)
{
    auto advert = ns::alloc<AdRecommand>()->init();
    R::readNumber32(map, "ID", advert->appId);
    R::readText(map, "Ti", advert->appName);
    R::readText(map, "CG", advert->category);
    R::readText(map, "Si", advert->iconUrl);
    R::readText(map, "Ud", advert->updateDate);
    R::readText(map, "Cv", advert->version);
    R::readText(map, "BID", advert->identifier);
    R::readText(map, "Udd", advert->updateInfo);
    R::readText(map, "Link", advert->webPath);
    R::readText(map, "AdPic", advert->largeAdPic);
    R::readText(map, "Ver", advert->cmpVersion);
    if (map["Sz"].isText())
        advert->setAppSize(map["Sz"].asText());
    R::readText(map, "Sha", advert->ipaSha);
    R::readText(map, "MOS", advert->requiredVersion);
    R::readText(map, "Dl", advert->downloadUrl);
    advert->categoryID = TracCategoryScreenshotAd;
    R::readCDNType(map, advert->isCDN);
    return advert;
}

} // namespace

ns::Ref<AppDetailInfo> AppDetailParser::getAppDetailInfo(std::span<const std::uint8_t> bytes, std::int64_t rankType)
{
    auto detail = ns::alloc<AppDetailInfo>()->init();
    const ns::Value map = ns::MessagePack::decode(bytes);
    if (!map.isDictionary())
        return detail;
    R::readNumber32(map, "AppId", detail->appId);
    R::readText(map, "Title", detail->appName);
    R::readText(map, "Category", detail->category);
    R::readText(map, "IconLink", detail->iconUrl);
    R::readText(map, "Description1", detail->description1);
    R::readText(map, "Description2", detail->description2);
    R::readText(map, "DescCn", detail->descriptionTranslated);
    R::readText(map, "UpdateDate", detail->updateDate);
    R::readText(map, "UpdateDateDesp", detail->updateInfo);
    R::readText(map, "CurrentVersion", detail->version);
    R::readText(map, "MVersion", detail->cmpVersion);
    R::readText(map, "Link", detail->appleLink);
    if (map["Size"].isText())
        detail->setAppSize(map["Size"].asText());
    R::readText(map, "BID", detail->identifier);
    R::readText(map, "Sha", detail->ipaSha);
    R::readText(map, "Author", detail->author);
    R::readText(map, "DeviceRequirement", detail->deviceRequirement);
    R::readText(map, "Lan", detail->supportLanguage);
    R::readText(map, "RLink", detail->refrenceLink);
    R::readText(map, "HttpAgent", detail->httpAgent);
    R::readNumberDouble(map, "CurrentVersionRateStar", detail->currentVersionRateStar);
    R::readNumber32(map, "Device", detail->device);
    R::readNumber32(map, "AuthorId", detail->authorId);
    R::readDecimalSize(map, "TotalByte", detail->totalSize);
    R::readDecimal32(map, "DownloadCount", detail->downloadCount);
    if (auto shots = screenshotsOf(map["IpadScreenshot"]); !shots.empty())
        detail->iPadScreenshotArray = std::move(shots);
    if (auto shots = screenshotsOf(map["IphoneScreenshot"]); !shots.empty())
        detail->iPhoneScreenshotArray = std::move(shots);
    if (auto apps = alsoBoughtOf(map["AlsoBoughts"]); !apps.empty())
        detail->sameApps = std::move(apps);
    const ns::Value& cdnAddress = map["DownUrl"];
    if (cdnAddress.isText() && !cdnAddress.asText().empty()) {
        detail->downloadUrl = cdnAddress.asText();
        detail->isCDN = true;
    }
    const ns::Value& diskAddress = map["DownUrlF"];
    if (diskAddress.isText() && !diskAddress.asText().empty()) {
        detail->downloadUrl = diskAddress.asText();
        detail->isCDN = false;
    }
    if (map["AdApp"].isDictionary())
        detail->screenshotAdAppInfo = screenshotAdvertOf(map["AdApp"]);
    detail->rankType = static_cast<std::int32_t>(std::clamp<std::int64_t>(rankType, INT32_MIN, INT32_MAX));
    return detail;
}
