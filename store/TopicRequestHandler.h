#pragma once
// The apps of a topic of the store catalogue (GET, cached; see CatalogueRequestHandler.h), published in
// "resultTopicArray": the records of the search list (AppSearchListParser.h) with the topic's tracking code
// (topicCode), 0 and tracRankType, or an empty array when the request fails or the reply cannot be read (no
// body, or a list object that is not a map with "_items").
//
// Main thread.

#include "store/CatalogueRequestHandler.h"

class TopicRequestHandler : public CatalogueRequestHandler {
public:
    static constexpr const char* kResultKey = "resultTopicArray";

    std::int64_t topicID = 0;

    std::shared_ptr<TopicRequestHandler> initWithURL(const std::string& url);
    const char* resultKey() const override { return kResultKey; }
    ns::Value resultTopicArray() const { return result(); }

    // The tracking code of a topic's apps: the digits of 5008 followed by those of the topic id, read as a
    // 64-bit number (topic 7 gives 50087, topic 123456 gives 5008123456); clamped at the 64-bit limit.
    static std::int64_t topicCode(std::int64_t topicID);

protected:
    bool usesResponseCache() const override { return true; }
    ns::Value emptyResult() const override { return ns::Array {}; }
    Reading readReply(const ns::Data& body) const override;
};
