/*
 * Reads catalogue replies as the advert list, tagged with the ad-list category, sub-category 0 and
 * this handler's tracRankType.
 */
#include "store/AdRecommandRequestHandler.h"

#include "models/TracCategory.h"
#include "store/AdRecommandParser.h"

std::shared_ptr<AdRecommandRequestHandler> AdRecommandRequestHandler::initWithURL(const std::string& url)
{
    if (!CatalogueRequestHandler::initWithURL(url))
        return nullptr;
    return self<AdRecommandRequestHandler>();
}

CatalogueRequestHandler::Reading AdRecommandRequestHandler::readReply(const ns::Data& body) const
{
    StoreItemReading::List list = AdRecommandParser::readList(body, { TracCategoryAdList, 0, tracRankType });
    // A list without items gives an empty array flagged true; otherwise the records move into the
    // result, flagged false.
    if (!list.hasItems())
        return { ns::Array {}, true };
    return { ns::Value(std::move(list.records)), false };
}
