#pragma once
// An application item shown as an advert in an advert list; it can also stand for a topic (adType 1 or 2),
// and turns into one with convert2Topic. Stored like any item (only the base's fields have columns).
// Threads: as AppUpdateInfo.

#include "models/AppUpdateInfo.h"

#include <cstdint>
#include <string>

class TopicObject;

class AdRecommand : public AppUpdateInfo {
public:
    std::string smallAdPic;
    std::string largeAdPic;
    // Web page address of the advert.
    std::string webPath;
    std::string topicUrlPad;
    std::string topicUrlPhone;
    // As the service sends it: 0 an application, 1 or 2 a topic or web page.
    std::uint32_t adType = 0;
    // Number of applications in the advertised topic.
    std::uint64_t appCount = 0;

    // A new record, every field zero or empty (the base's init).
    ns::Ref<AdRecommand> init();
    // A new topic with this advert's title (appName), id (appId), page addresses, description (recommand),
    // application count and icon; its other fields empty.
    ns::Ref<TopicObject> convert2Topic() const;
};
