/*
 * Reads the topic list with the catalogue base's request and reply handling. Tags each record with
 * the topic's tracking code. Every list without items becomes the base's empty array.
 */
#include "store/TopicRequestHandler.h"

#include "foundation/Text.h"
#include "models/TracCategory.h"
#include "store/AppSearchListParser.h"

#include <string>

std::shared_ptr<TopicRequestHandler> TopicRequestHandler::initWithURL(const std::string& url)
{
    if (!CatalogueRequestHandler::initWithURL(url))
        return nullptr;
    return self<TopicRequestHandler>();
}

std::int64_t TopicRequestHandler::topicCode(std::int64_t topicID)
{
    return ns::longLongValue(std::to_string(static_cast<int>(TracCategoryTopic)) + std::to_string(topicID));
}

CatalogueRequestHandler::Reading TopicRequestHandler::readReply(const ns::Data& body) const
{
    // The second member of a Reading is set only for a list without items, so such a list gives
    // the same result as an unreadable reply.
    StoreItemReading::List list = AppSearchListParser::readList(body, { topicCode(topicID), 0, tracRankType });
    if (!list.hasItems())
        return { ns::Array {}, true };
    return { ns::Value(std::move(list.records)), false };
}
