/*
 * Turns the body of the cached recommendation request into a count and a record list. The base
 * class fetches the reply and publishes the result; readReply marks any reply it cannot read.
 */
#include "store/RecommandRequestHandler.h"

#include "foundation/MessagePack.h"
#include "models/TracCategory.h"
#include "store/AppRecommandParser.h"

#include <span>

std::shared_ptr<RecommandRequestHandler> RecommandRequestHandler::initWithURL(const std::string& url)
{
    if (!CatalogueRequestHandler::initWithURL(url))
        return nullptr;
    return self<RecommandRequestHandler>();
}

CatalogueRequestHandler::Reading RecommandRequestHandler::readReply(const ns::Data& body) const
{
    // Each early return answers this empty dictionary marked unreadable.
    Reading reading { ns::Dictionary {}, true };
    // No count byte: nothing to read.
    if (body.empty())
        return reading;
    const std::span<const std::uint8_t> bytes(body);
    std::size_t countBytes = 0;
    // Only byte 0 goes to the decoder, so the count must fit in one byte: 0x07 decodes as 7.
    // countBytes stays 0 when nothing decodes.
    ns::Value count = ns::MessagePack::decode(bytes.subspan(0, 1), &countBytes);
    StoreItemReading::List list
        = AppRecommandParser::readList(bytes.subspan(1), { TracCategoryRecommendList, 0, tracRankType });
    // The count and the list must both read, or the empty, unreadable dictionary is returned.
    if (countBytes == 0 || !list.hasItems())
        return reading;
    reading.result = ns::Dictionary { { "RecommandCount", std::move(count) },
        { "recommandArray", ns::Value(std::move(list.records)) } };
    reading.unreadable = false;
    return reading;
}
