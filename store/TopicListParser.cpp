/*
 * Turns a topic-list reply into TopicObject records in two arrays, using StoreReply and
 * StoreReplyView without building a full value tree. Each "_items" map fills one topic. Its
 * "IsAds" number decides the array and the rank, and a separate counter runs for each array.
 */
#include "store/TopicListParser.h"

#include "models/TopicObject.h"
#include "store/StoreReply.h"
#include "store/StoreReplyView.h"

#include <cstdint>

namespace {

// Sign-extends before going unsigned, so -1 becomes all ones rather than 2^32 - 1.
std::uint64_t widened(std::int32_t value) { return static_cast<std::uint64_t>(static_cast<std::int64_t>(value)); }

ns::Ref<TopicObject> topicOf(StoreReplyView item)
{
    auto topic = ns::alloc<TopicObject>()->init();
    topic->title = item["TopicTitle"].text();
    // int32Value clamps and reads decimal text, so "12" gives 12 and a missing key gives 0.
    topic->appCount = widened(item["AppCount"].int32Value());
    topic->adImgUrl = item["IconUrl"].text();
    topic->iconUrl = item["SmallIconUrl"].text();
    topic->descriptionText = item["Desc"].text();
    topic->topicID = widened(item["TopicId"].int32Value());
    topic->urlPad = item["UrlPad"].text();
    topic->urlPhone = item["UrlPhone"].text();
    topic->createTime = item["CreateTime"].text();
    return topic;
}

} // namespace

ns::Value TopicListParser::getTopicListDic(const ns::Data& body)
{
    const StoreReply reply(body);
    // Only a body that is not a map gives null. A map without "_items" still gives two empty
    // arrays.
    if (!reply.object().isMap())
        return ns::Value();
    ns::Array ordinary;
    ns::Array advertised;
    std::int32_t ordinaryCount = 0;
    std::int32_t advertisedCount = 0;
    for (const StoreReplyView item : reply.object().items()) {
        // The walk stops at the first non-map element, and the topics after it are dropped.
        if (!item.isMap())
            break;
        ns::Ref<TopicObject> topic = topicOf(item);
        const StoreReplyView isAds = item["IsAds"];
        // A topic without a numeric "IsAds" keeps rank 0 and does not advance either counter.
        if (!isAds.isNumber()) {
            ordinary.emplace_back(std::move(topic));
            continue;
        }
        // Compared as a double, so 0.5 counts as advertised and only exact zero is ordinary.
        const bool isAdvertised = isAds.doubleValue() != 0;
        // Pre-increment ranks each array from 1. For example, flags 0, 1, 0 give ordinary ranks 1
        // and 2 and advertised rank 1.
        topic->rank = isAdvertised ? ++advertisedCount : ++ordinaryCount;
        (isAdvertised ? advertised : ordinary).emplace_back(std::move(topic));
    }
    ns::Value result;
    result.set(kListKey, ns::Value(std::move(ordinary)));
    result.set(kAdKey, ns::Value(std::move(advertised)));
    return result;
}
