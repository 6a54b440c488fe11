#pragma once
// One topic of the app store: a collection of applications with its title, pictures and page addresses.
// Every field is zero or empty until set. A plain record: used on the thread that holds it.

#include "foundation/Object.h"

#include <cstdint>
#include <string>

class TopicObject : public ns::Object {
public:
    std::uint64_t topicID = 0;
    std::uint64_t appCount = 0;
    std::string title;
    // The topic's description ("description" is taken by the object's own "%@" text).
    std::string descriptionText;
    std::string iconUrl;
    std::string adImgUrl;
    std::string createTime;
    std::string urlPad;
    std::string urlPhone;
    // 1-based position in its list.
    std::int32_t rank = 0;

    ns::Ref<TopicObject> init() { return self<TopicObject>(); }
    std::string description() const override;
};
