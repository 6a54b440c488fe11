/*
 * Builds adverts on the base item's init alone. convert2Topic copies the fields an advert shares
 * with a topic into a new one; the advert's pictures, web path and type are not carried over.
 */
#include "models/AdRecommand.h"

#include "models/TopicObject.h"

ns::Ref<AdRecommand> AdRecommand::init()
{
    AppUpdateInfo::init();
    return self<AdRecommand>();
}

ns::Ref<TopicObject> AdRecommand::convert2Topic() const
{
    auto topic = ns::alloc<TopicObject>()->init();
    topic->title = appName;
    topic->topicID = appId;
    topic->urlPad = topicUrlPad;
    topic->urlPhone = topicUrlPhone;
    topic->descriptionText = recommand;
    topic->appCount = appCount;
    topic->iconUrl = iconUrl;
    return topic;
}
