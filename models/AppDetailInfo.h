#pragma once
// An application item with the fields of its store detail page: descriptions, screenshots, author, languages,
// device needs, the also-bought applications and the screenshot advert. Stored like any item (only the base's
// fields have columns). Threads: as AppUpdateInfo.

#include "models/AppUpdateInfo.h"

#include <cstdint>
#include <string>
#include <vector>

class AdRecommand;

class AppDetailInfo : public AppUpdateInfo {
public:
    std::string description1;
    std::string description2;
    std::string descriptionTranslated;
    // Screenshot addresses.
    std::vector<std::string> iPhoneScreenshotArray;
    std::vector<std::string> iPadScreenshotArray;
    std::string author;
    std::uint64_t authorId = 0;
    std::string supportLanguage;
    std::string deviceRequirement;
    std::uint64_t device = 0;
    // Also-bought applications (category 5011).
    std::vector<ns::Ref<AppUpdateInfo>> sameApps;
    // The application's store page address.
    std::string appleLink;
    // The screenshot advert (category 5013).
    ns::Ref<AdRecommand> screenshotAdAppInfo;

    // A new record, every field zero or empty (the base's init).
    ns::Ref<AppDetailInfo> init();
};
