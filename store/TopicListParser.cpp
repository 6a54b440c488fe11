#include "store/TopicListParser.h"

#include "models/TopicObject.h"
#include "store/StoreReply.h"

#include <cstdint>

namespace {

std::uint64_t widened(std::int32_t value) { return static_cast<std::uint64_t>(static_cast<std::int64_t>(value)); }

ns::Ref<TopicObject> topicOf(const ns::Value& item)
{
    auto topic = ns::alloc<TopicObject>()->init();
    topic->title = item["TopicTitle"].asText();
    topic->appCount = widened(StoreReply::int32Value(item["AppCount"]));
    topic->adImgUrl = item["IconUrl"].asText();
    topic->iconUrl = item["SmallIconUrl"].asText();
    topic->descriptionText = item["Desc"].asText();
    topic->topicID = widened(StoreReply::int32Value(item["TopicId"]));
    topic->urlPad = item["UrlPad"].asText();
    topic->urlPhone = item["UrlPhone"].asText();
    topic->createTime = item["CreateTime"].asText();
    return topic;
}

} // namespace

ns::Value TopicListParser::getTopicListDic(const ns::Data& body)
{
    const ns::Value reply = StoreReply::decode(body);
    if (!reply.isDictionary())
        return ns::Value();
    ns::Array ordinary;
    ns::Array advertised;
    std::int32_t ordinaryCount = 0;
    std::int32_t advertisedCount = 0;
    if (const ns::Array* items = StoreReply::items(reply)) {
        for (const ns::Value& item : *items) {
            if (!item.isDictionary())
                break;
            ns::Ref<TopicObject> topic = topicOf(item);
            const ns::Value& isAds = item["IsAds"];
            if (!isAds.isNumber()) {
                ordinary.emplace_back(std::move(topic));
                continue;
            }
            const bool isAdvertised = isAds.doubleValue() != 0;
            topic->rank = isAdvertised ? ++advertisedCount : ++ordinaryCount;
            (isAdvertised ? advertised : ordinary).emplace_back(std::move(topic));
        }
    }
    ns::Value result;
    result.set(kListKey, ns::Value(std::move(ordinary)));
    result.set(kAdKey, ns::Value(std::move(advertised)));
    return result;
}
